// find for the library's users, over the lines that the build holds; and, at
// compile time, what its records rely on.
#include <algorithm>
#include <cstddef>
#include <string_view>

#include "built_directory.hpp"
#include "built_places.hpp"
#include "orvalen.hpp"
#include "questions.hpp"
#include "records.hpp"

namespace orvalen {
namespace {

// A country's line is a country code's own, or the second of an area code that
// is also a calling code; no area code has a third line.
static_assert(std::all_of(built::kEntries.begin(),
                          built::kEntries.begin() + data::kAreaCodes.size(),
                          [](const DirectoryEntry& entry) { return entry.lines.size() <= 2; }),
              "an area code names more than one country");

// Every line is one of its own bytes' or a later copy of one, as records are
// told apart.
consteval bool lines_are_told_apart_by_their_bytes() {
  for (std::size_t i = 0; i < built::kLineCount; ++i) {
    const std::size_t first = built::kFirstOfTheirBytes[i];
    if (first > i || built::kLines[first] != built::kLines[i] ||
        built::kFirstOfTheirBytes[first] != first) {
      return false;
    }
    for (std::size_t j = 0; j < first; ++j) {
      if (built::kLines[j] == built::kLines[i]) {
        return false;
      }
    }
  }
  return true;
}
static_assert(lines_are_told_apart_by_their_bytes());

}  // namespace

void find_into(Records& records, std::string_view text, Sources sources) {
  switch (sources) {
    case Sources::kDirectoryOnly:
      find_records_into<Sources::kDirectoryOnly>(records, text, built::kLines);
      return;
    case Sources::kTodayOnly:
      find_records_into<Sources::kTodayOnly>(records, text, built::kLines);
      return;
    case Sources::kBoth:
      break;
  }
  find_records_into<Sources::kBoth>(records, text, built::kLines);
}

Records find(std::string_view text, Sources sources) {
  Records records;
  find_into(records, text, sources);
  return records;
}

}  // namespace orvalen
