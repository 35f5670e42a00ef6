// Checks, at compile time, what search relies on, and defines the built-in places.
#include "built_places.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "blocks.hpp"
#include "built_directory.hpp"
#include "search.hpp"

namespace orvalen {
namespace {

using built::kLines;

// Every line has a place after its " - ", which folds whole: no place matches
// nothing, so none is left out of its own search.
constexpr bool folds_whole(std::string_view line) {
  const FoldedText folded(built::place_of(line));
  return !folded.matches_nothing() && folded.text().size() >= kMinSearchLength;
}
static_assert(std::all_of(kLines.begin(), kLines.end(), folds_whole));

// Search compares a text with the lines as the blocks hold them, each character
// made small as it is read: that is the place folded only because no place
// starts with a blank or holds two together, and the only blanks it ends with
// are dropped by every fold.
constexpr bool folds_by_making_small(std::string_view line) {
  const std::string_view place = built::place_of(line);
  const FoldedText folded_place(place);
  const std::string_view folded = folded_place.text();
  if (folded.size() > place.size() ||
      place.substr(folded.size()).find_first_not_of(' ') != std::string_view::npos) {
    return false;
  }
  for (std::size_t i = 0; i < folded.size(); ++i) {
    if (folded[i] != to_small(place[i])) {
      return false;
    }
  }
  return true;
}
static_assert(std::all_of(built::kPlaceLines.begin(), built::kPlaceLines.end(),
                          folds_by_making_small));

// Each place's line is the very line that the blocks hold where search reads it.
consteval bool place_lines_stand_where_search_reads() {
  for (std::size_t i = 0; i < built::kPlaceCount; ++i) {
    if (blocks::line_from(built::kPlaceLineStarts[i]) != built::kPlaceLines[i]) {
      return false;
    }
  }
  return true;
}
static_assert(place_lines_stand_where_search_reads());

static_assert(built::kLineCount <= kMaxSearchResults);
static_assert(built::kPlaceCount <= built::kLineCount);
static_assert(kMaxLineLength <= UINT8_MAX, "marks outgrow their bytes");

}  // namespace

constinit const Places kPlaces = built::kBuiltPlaces;

}  // namespace orvalen
