// A whole number's line, for the library's users.
#include "number.hpp"

#include <optional>
#include <string_view>

#include "directory.hpp"
#include "orvalen.hpp"

namespace orvalen {
namespace {

// No calling code of today's plan begins another, so that the code that begins a
// number is found by trying each length.
consteval bool no_code_begins_another() {
  for (std::size_t slot = 0; slot < number::kCodeSlots; ++slot) {
    if (!number::kPlanCodes.has(slot)) {
      continue;
    }
    // The codes that this one begins: one digit more, then two.
    const std::size_t length = slot < 10 ? 1 : slot < 110 ? 2 : 3;
    const std::size_t value = slot - (length == 1 ? 0 : length == 2 ? 10 : 110);
    for (std::size_t longer = length + 1; longer <= number::kMaxCodeLength; ++longer) {
      std::size_t first = value;
      std::size_t count = 1;
      for (std::size_t i = length; i < longer; ++i) {
        first *= 10;
        count *= 10;
      }
      const std::size_t base = longer == 2 ? 10 : 110;
      for (std::size_t v = first; v < first + count; ++v) {
        if (number::kPlanCodes.has(base + v)) {
          return false;
        }
      }
    }
  }
  return true;
}
static_assert(no_code_begins_another(), "a calling code begins another");

}  // namespace

std::optional<std::string_view> lookup_number(std::string_view text) {
  const LineAt at = number_line(text);
  if (!at.found()) {
    return std::nullopt;
  }
  return kDirectory.entries()[at.entry].lines[at.line];
}

}  // namespace orvalen
