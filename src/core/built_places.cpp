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

// Search reads each place from the blocks as read_place does, a character at a
// time: that must be the place folded, which the lines' dedup and every text is
// (so no place spells out Saint, which a text's fold writes st).
constexpr bool reads_as_folded(std::uint16_t line_start) {
  const std::string_view bytes(blocks::kBlocks.bytes.data(), blocks::kBlocks.bytes.size());
  const std::string_view line = blocks::line_from(line_start);
  const FoldedText folded(built::place_of(line));
  std::size_t at = line_start + place_start(line);
  for (const char c : folded.text()) {
    if (read_place(bytes, at) != c) {
      return false;
    }
  }
  return read_place(bytes, at) == '\r';
}
static_assert(std::all_of(built::kPlaceLineStarts.begin(), built::kPlaceLineStarts.end(),
                          reads_as_folded));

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
