// Find by place, per call: nanoseconds a search for a short text with many
// results, a long one, and texts that find nothing, and proof that a search
// allocates nothing (every operator new is counted; any at all fails the run).
//
// Usage: search_bench [--quick]   (--quick: a few rounds, for CI; not for quoting)
#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

#include "core/orvalen.hpp"

namespace {

std::size_t allocations = 0;

// Keeps the optimiser from dropping a search whose result goes unread.
volatile std::size_t sink = 0;

struct Text {
  const char* label;
  std::string_view text;
};

constexpr std::array kTexts = {
    Text{"two letters", "ne"},
    Text{"two words", "new york"},
    Text{"a whole place", "western pennsylvania (excluding pittsburgh and surrounding areas)"},
    Text{"the nearest spelling", "cincinnati"},
    Text{"no place, nor a nearest spelling", "zanzibar"},
    Text{"accented", "bost\xC3\xB3n"},
};

double nanoseconds_per_search(std::string_view text, int calls) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < calls; ++i) {
    sink = sink + orvalen::search(text).size();
  }
  const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
  return elapsed.count() / calls;
}

}  // namespace

void* operator new(std::size_t size) {
  ++allocations;
  if (void* memory = std::malloc(size == 0 ? 1 : size)) {
    return memory;
  }
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t /*size*/) noexcept { std::free(memory); }

int main(int argc, char** argv) {
  const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
  const int rounds = quick ? 3 : 31;
  const int calls = quick ? 1000 : 20000;
  std::printf("| text | results | ns per search (median of %d rounds) |\n| --- | ---: | ---: |\n",
              rounds);
  for (const Text& text : kTexts) {
    std::array<double, 31> times{};
    for (int round = 0; round < rounds; ++round) {
      times[static_cast<std::size_t>(round)] = nanoseconds_per_search(text.text, calls);
    }
    std::sort(times.begin(), times.begin() + rounds);
    std::printf("| %s | %zu | %.0f |\n", text.label, orvalen::search(text.text).size(),
                times[static_cast<std::size_t>(rounds / 2)]);
  }
  std::printf("\nAllocations during the searches: %zu\n", allocations);
  return allocations == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
