// A whole number on any bytes: it never reads past the text, and leads to exactly
// the line that a plain restatement of its rules gives.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/orvalen.hpp"
#include "fuzz/fuzzing.hpp"
#include "tests/core/restated_number.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A copy of exactly the input's bytes, so that a read past them is caught.
  const std::vector<char> bytes(data, data + size);
  const std::string_view text(bytes.data(), bytes.size());
  orvalen::fuzz::require(orvalen::lookup_number(text) == orvalen::restated::lookup_number(text));
  return 0;
}
