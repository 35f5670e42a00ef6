// Find by place on any bytes: it never reads past the text, and finds exactly the
// lines that a plain restatement of its rules finds over the directory's entries,
// marking the same part of each, and calls them the nearest spelling exactly when
// the restatement does.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/orvalen.hpp"
#include "fuzz/fuzzing.hpp"
#include "tests/core/restated_search.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A copy of exactly the input's bytes, so that a read past them is caught.
  const std::vector<char> bytes(data, data + size);
  const std::string_view text(bytes.data(), bytes.size());
  const orvalen::SearchResults results = orvalen::search(text);
  const orvalen::restated::Results expected = orvalen::restated::search_marked(text);
  orvalen::fuzz::require(results.size() == expected.found.size() &&
                         results.nearest_spelling() == expected.nearest);
  for (std::size_t i = 0; i < results.size(); ++i) {
    orvalen::fuzz::require(results[i] == expected.found[i].line &&
                           results.marked(i) == expected.found[i].marked);
  }
  return 0;
}
