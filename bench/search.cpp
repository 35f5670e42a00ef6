// Find by place, per call: nanoseconds a search for a short text with many
// results, a long one, and texts that find nothing; find, every question at
// once, against the sum of the three calls that it joins (lookup, lookup_number
// and search) for the same text, bar 1.2 times; and proof that neither
// allocates (every operator new is counted; any at all fails the run).
//
// Usage: search_bench [--quick]   (--quick: a few rounds, for CI; not for quoting,
// and no bar fails it)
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

// The median of rounds of calls of call(), in nanoseconds a call.
template <typename Call>
double nanoseconds_per_call(Call call, int rounds, int calls) {
  std::array<double, 31> times{};
  for (int round = 0; round < rounds; ++round) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i) {
      sink = sink + call();
    }
    const std::chrono::duration<double, std::nano> elapsed =
        std::chrono::steady_clock::now() - start;
    times[static_cast<std::size_t>(round)] = elapsed.count() / calls;
  }
  std::sort(times.begin(), times.begin() + rounds);
  return times[static_cast<std::size_t>(rounds / 2)];
}

// find's texts: a code, a region, whole numbers, places, and nothing.
constexpr std::array kFindTexts = {
    Text{"a code", "212"},
    Text{"a region", "ny"},
    Text{"a whole number", "+44 20 7946 0958"},
    Text{"a North American number", "(212) 555-0123"},
    Text{"a number of a shared code", "+7 7172 123456"},
    Text{"a number today's plan alone knows", "+420 221 234 567"},
    Text{"a place", "boston"},
    Text{"two words", "new york"},
    Text{"a region, and places", "ma"},
    Text{"the nearest spelling", "cincinnati"},
    Text{"nothing", "zanzibar"},
};
constexpr double kFindBar = 1.2;
constexpr double kNumberBar = 2.0;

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
    const double search =
        nanoseconds_per_call([&] { return orvalen::search(text.text).size(); }, rounds, calls);
    std::printf("| %s | %zu | %.0f |\n", text.label, orvalen::search(text.text).size(), search);
  }
  std::printf(
      "\n| text | records | ns per find | ns for lookup, lookup_number and search | ratio (bar "
      "%.1f) |\n| --- | ---: | ---: | ---: | ---: |\n",
      kFindBar);
  bool missed = false;
  for (const Text& text : kFindTexts) {
    const double find = nanoseconds_per_call(
        [&] { return orvalen::find(text.text, orvalen::Sources::kDirectoryOnly).size(); }, rounds,
        calls);
    const double joined = nanoseconds_per_call(
        [&] {
          const orvalen::DirectoryEntry* entry = orvalen::lookup(text.text);
          return (entry == nullptr ? 0 : entry->lines.size()) +
                 orvalen::lookup_number(text.text).value_or("").size() +
                 orvalen::search(text.text).size();
        },
        rounds, calls);
    missed = missed || find > kFindBar * joined;
    std::printf("| %s | %zu | %.0f | %.0f | %.2f |\n", text.label,
                orvalen::find(text.text, orvalen::Sources::kDirectoryOnly).size(), find, joined,
                find / joined);
  }
  // Both sources, as orvalen-find asks them: a whole number against
  // lookup_number of it, and every text's cost beside the directory's alone.
  std::printf(
      "\n| text | records, both sources | ns per find of both | ns per lookup_number | ratio "
      "(bar %.1f for a number) |\n| --- | ---: | ---: | ---: | ---: |\n",
      kNumberBar);
  for (const Text& text : kFindTexts) {
    const double both =
        nanoseconds_per_call([&] { return orvalen::find(text.text).size(); }, rounds, calls);
    bool is_number = false;
    for (const orvalen::Record& record : orvalen::find(text.text)) {
      is_number = is_number || record.found_by == orvalen::FoundBy::kNumber;
    }
    if (!is_number) {
      std::printf("| %s | %zu | %.0f | | |\n", text.label, orvalen::find(text.text).size(), both);
      continue;
    }
    const double number = nanoseconds_per_call(
        [&] { return orvalen::lookup_number(text.text).value_or("").size(); }, rounds, calls);
    missed = missed || both > kNumberBar * number;
    std::printf("| %s | %zu | %.0f | %.0f | %.2f |\n", text.label, orvalen::find(text.text).size(),
                both, number, both / number);
  }
  std::printf("\nAllocations during the searches and finds: %zu\n", allocations);
  if (missed && !quick) {
    std::printf(
        "find is over %.1f times the calls that it joins, or a number's over %.1f times "
        "lookup_number's\n",
        kFindBar, kNumberBar);
  }
  return allocations == 0 && (quick || !missed) ? EXIT_SUCCESS : EXIT_FAILURE;
}
