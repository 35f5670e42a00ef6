// A whole number's line, for the library's users.
#include "number.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "compile_time.hpp"
#include "data/calling_codes.hpp"
#include "directory.hpp"
#include "orvalen.hpp"

namespace orvalen {
namespace {

// No calling code of today's plan begins another, so that the code that begins a
// number is found by trying each length: were one to begin another, some three
// digits would begin with both.
consteval bool no_code_begins_another() {
  for (std::size_t value = 0; value < 1000; ++value) {
    const std::array<char, number::kMaxCodeLength> digits = {
        static_cast<char>('0' + value / 100), static_cast<char>('0' + value / 10 % 10),
        static_cast<char>('0' + value % 10)};
    const std::string_view three(digits.data(), digits.size());
    std::size_t codes = 0;
    for (std::size_t length = 1; length <= three.size(); ++length) {
      codes += number::kPlanCodes.has(number::code_slot(three.substr(0, length))) ? 1U : 0U;
    }
    if (codes > 1) {
      return false;
    }
  }
  return true;
}
static_assert(no_code_begins_another(), "a calling code begins another");

// The generated plan's codes are the ones written out by hand as ranges, which a
// new release of the plan's data must be checked against.
consteval number::CodeSet codes_of_the_ranges() {
  number::CodeSet codes;
  for (const data::CodeRange& range : data::kCallingCodes) {
    if (range.first.empty() || range.first.size() > number::kMaxCodeLength ||
        range.first.size() != range.last.size() || range.first > range.last) {
      table_is_wrong("a range of calling codes is not two codes of one length, in order");
    }
    for (std::size_t slot = number::code_slot(range.first); slot <= number::code_slot(range.last);
         ++slot) {
      codes.add(slot);
    }
  }
  return codes;
}
static_assert(codes_of_the_ranges() == number::kPlanCodes,
              "today's generated plan and the written ranges hold different calling codes");

}  // namespace

std::optional<std::string_view> lookup_number(std::string_view text) {
  const LineAt at = number_line(text);
  if (!at.found()) {
    return std::nullopt;
  }
  return kDirectory.entries()[at.entry].lines[at.line];
}

}  // namespace orvalen
