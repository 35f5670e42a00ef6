// Find by place on any bytes: it never reads past the text, and finds exactly the
// lines that a plain restatement of its rules finds over the directory's entries.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz/fuzzing.hpp"
#include "orvalen.hpp"
#include "tests/restated_search.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A copy of exactly the input's bytes, so that a read past them is caught.
  const std::vector<char> bytes(data, data + size);
  const std::string_view text(bytes.data(), bytes.size());
  const orvalen::SearchResults results = orvalen::search(text);
  orvalen::fuzz::require(std::vector<std::string_view>(results.begin(), results.end()) ==
                         orvalen::restated::search(text));
  return 0;
}
