#include "found.hpp"

#include <algorithm>
#include <cstddef>
#include <span>
#include <string_view>

#include "core/built_directory.hpp"
#include "core/built_places.hpp"
#include "core/number.hpp"
#include "core/query.hpp"
#include "core/questions.hpp"
#include "core/search.hpp"

namespace orvalen::find {
namespace {

// Where an entry's lines stand among the directory's lines.
constexpr std::size_t first_line_of(std::size_t entry) {
  return static_cast<std::size_t>(built::kEntries[entry].lines.data() - built::kLines.data());
}

}  // namespace

// Search gives each place once, and an entry's lines differ, so only a search
// line or the number's can repeat one found before the places, which may stand
// elsewhere.
FoundLines lines_found(std::string_view text) {
  FoundLines found;
  const auto is_new = [&](std::size_t line, std::size_t earlier_count) {
    const std::span<const FoundLine> earlier = found.lines().first(earlier_count);
    return std::none_of(earlier.begin(), earlier.end(), [&](const FoundLine& seen) {
      return built::kLines[seen.line] == built::kLines[line];
    });
  };
  if (const std::size_t entry = position_of_query(form_query(text).text()); entry < kEntryCount) {
    const std::size_t first = first_line_of(entry);
    for (std::size_t line = first; line < first + built::kEntries[entry].lines.size(); ++line) {
      found.add(line, FoundBy::kCode);
    }
  }
  if (const LineAt at = number_line(text); at.found()) {
    if (const std::size_t line = first_line_of(at.entry) + at.line;
        is_new(line, found.lines().size())) {
      found.add(line, FoundBy::kNumber);
    }
  }
  const std::size_t before_places = found.lines().size();
  built::kPlaceIndex.for_each_found(FoldedText(text), [&](std::size_t place, Mark /*where*/) {
    if (const std::size_t line = built::kPlaceLineIndexes[place]; is_new(line, before_places)) {
      found.add(line, FoundBy::kPlace);
    }
  });
  return found;
}

}  // namespace orvalen::find
