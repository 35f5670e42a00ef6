// Checks, at compile time, what search relies on, and defines the built-in places.
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "built_directory.hpp"
#include "built_places.hpp"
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

static_assert(built::kLineCount <= kMaxSearchResults);
static_assert(built::kFoldedPlaces.bytes.size() <= UINT16_MAX, "places outgrow their starts");
static_assert(built::kPlaceCount <= built::kLineCount);

}  // namespace

constinit const Places kPlaces = built::kBuiltPlaces;

}  // namespace orvalen
