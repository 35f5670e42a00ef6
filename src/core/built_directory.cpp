// Checks, at compile time, every invariant that the tables must keep, and defines
// the built-in directory.
#include "built_directory.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "ascii.hpp"
#include "directory.hpp"

namespace orvalen {
namespace {

// The checks read nearly every name of the built directory, the tables' names
// (which it brings in from data) among them.
using namespace built;  // NOLINT(google-build-using-namespace)

// The longest run of taken slots bounds what any search costs, a miss included.
consteval std::size_t longest_run_of_taken_slots() {
  std::size_t longest = 0;
  std::size_t run = 0;
  for (std::size_t i = 0; i < 2 * kIndexSlots; ++i) {  // twice round: runs wrap
    run = (kIndex[i % kIndexSlots] == kEmptySlot) ? 0 : run + 1;
    longest = std::max(longest, run);
  }
  return longest;
}
static_assert(longest_run_of_taken_slots() <= 8, "the index clusters; change its hash");

// ---- Invariants ----

constexpr bool is_capital(char c) { return c >= 'A' && c <= 'Z'; }

// The iterator form: every standard library has it in constant expressions.
template <typename Range, typename Predicate>
constexpr bool all_of(const Range& range, Predicate predicate) {
  return std::all_of(range.begin(), range.end(), predicate);
}

static_assert(kAreaCodes.size() == 143);
static_assert(kCountryCodes.size() == 98);
static_assert(kRegions.size() == 62);
static_assert(kEntryCount == 303);
static_assert(kLineCount == 397);
static_assert(total_lines(kRegions) == 141);

consteval bool keys_have_their_shapes() {
  const auto is_area_key = [](const CodeRow& row) {
    return row.key.size() == 3 && all_of(row.key, is_digit);
  };
  const auto is_country_key = [](const CodeRow& row) {
    return !row.key.empty() && row.key.size() <= 3 && all_of(row.key, is_digit);
  };
  const auto is_region_key = [](const RegionRow& row) {
    return row.key.size() == 2 && all_of(row.key, is_capital);
  };
  return all_of(kAreaCodes, is_area_key) && all_of(kCountryCodes, is_country_key) &&
         all_of(kRegions, is_region_key);
}
static_assert(keys_have_their_shapes(),
              "area keys: 3 digits; country: 1-3 digits; region: 2 capitals");

// Packing is exact for every key, so find's one comparison decides key equality.
consteval bool packed_keys_are_exact() {
  for (std::size_t i = 0; i < kEntryCount; ++i) {
    if (kPackedKeys[i] == kNoKey || kEntries[i].key.size() > kMaxKeyLength) {
      return false;
    }
  }
  return true;
}
static_assert(packed_keys_are_exact());

template <typename Value>
constexpr bool all_distinct(std::span<const Value> values) {
  for (auto a = values.begin(); a != values.end(); ++a) {
    if (std::find(a + 1, values.end(), *a) != values.end()) {
      return false;
    }
  }
  return true;
}

// Keys pack exactly, so comparing packed keys compares the keys themselves.
static_assert(all_distinct(std::span<const PackedKey>(kPackedKeys)), "two entries share a key");

consteval bool rows_fill_slots_from_the_front() {
  bool ok = true;
  for_each_row([&](const auto& row) {
    for (std::size_t i = line_count(row); i < row.lines.size(); ++i) {
      ok = ok && text_of(row.lines[i]).empty();
    }
  });
  return ok;
}
static_assert(rows_fill_slots_from_the_front(), "a line follows an empty slot");

constexpr bool is_printable_ascii(char c) { return c >= ' ' && c <= '~'; }

consteval bool entries_have_valid_lines() {
  for (const DirectoryEntry& entry : kEntries) {
    if (entry.lines.empty() || entry.lines.size() > kMaxLinesPerEntry) {
      return false;
    }
    for (const std::string_view line : entry.lines) {
      if (line.size() > kMaxLineLength || !all_of(line, is_printable_ascii)) {
        return false;
      }
    }
  }
  return true;
}
static_assert(entries_have_valid_lines(), "1 to 13 lines of printable ASCII, at most 71 long");

constexpr bool starts_with_code(std::string_view line, std::string_view code) {
  return line.starts_with(code) && line.substr(code.size()).starts_with(" - ");
}

consteval bool code_lines_start_with_their_key() {
  for (std::size_t i = 0; i < kAreaCodes.size() + kCountryCodes.size(); ++i) {
    for (const std::string_view line : kEntries[i].lines) {
      if (!starts_with_code(line, kEntries[i].key)) {
        return false;
      }
    }
  }
  return true;
}
static_assert(code_lines_start_with_their_key(), "an area or country line must start with key - ");

consteval bool area_lines_have_no_outer_blanks() {
  for (const CodeRow& row : kAreaCodes) {
    for (std::size_t i = 0; i < line_count(row); ++i) {
      if (row.lines[i].starts_with(' ') || row.lines[i].ends_with(' ')) {
        return false;
      }
    }
  }
  return true;
}
static_assert(area_lines_have_no_outer_blanks());

// Region lines stand in ascending order of area code, each starting with that code.
consteval bool region_lines_are_ordered() {
  for (const RegionRow& row : kRegions) {
    std::string_view previous;
    for (std::size_t i = 0; i < line_count(row); ++i) {
      const std::string_view line = printed_line(row, i);
      const std::string_view code = line.substr(0, 3);
      if (!all_of(code, is_digit) || !starts_with_code(line, code) || code <= previous) {
        return false;
      }
      previous = code;
    }
  }
  return true;
}
static_assert(region_lines_are_ordered());

// The tables' own orders: area codes ascending; American Samoa before the
// countries; the first five states, then the ten provinces, each run alphabetical,
// before the rest of the states from Colorado on.
template <typename Rows>
constexpr bool keys_ascend(const Rows& rows, std::size_t first, std::size_t count) {
  for (std::size_t i = first + 1; i < first + count; ++i) {
    if (!(rows[i - 1].key < rows[i].key)) {
      return false;
    }
  }
  return true;
}
static_assert(keys_ascend(kAreaCodes, 0, kAreaCodes.size()), "area codes must ascend");
static_assert(kCountryCodes.front().key == "684", "American Samoa comes first");
static_assert(keys_ascend(kRegions, 0, 5) && kRegions[4].key == "CA", "AK to CA first");
static_assert(keys_ascend(kRegions, 5, 10) && kRegions[5].key == "AB" && kRegions[14].key == "SK",
              "then the provinces, AB to SK");
static_assert(kRegions[15].key == "CO" && kRegions.back().key == "WI", "then CO to WI");

// An own text names an area code of the directory, yet differs from its first line;
// otherwise it should have been written as a reference.
consteval bool own_texts_differ_from_their_area_line() {
  for (const RegionRow& row : kRegions) {
    for (std::size_t i = 0; i < line_count(row); ++i) {
      const data::RegionLine& line = row.lines[i];
      if (line.own_text && line.text == area_first_line(line.text.substr(0, 3))) {
        return false;
      }
    }
  }
  return true;
}
static_assert(own_texts_differ_from_their_area_line());

consteval bool no_area_line_is_referenced_twice() {
  std::array<std::string_view, total_lines(kRegions)> references{};
  std::size_t count = 0;
  for (const RegionRow& row : kRegions) {
    for (std::size_t i = 0; i < line_count(row); ++i) {
      if (!row.lines[i].own_text) {
        references[count++] = row.lines[i].text;
      }
    }
  }
  return all_distinct(std::span<const std::string_view>(references).first(count));
}
static_assert(no_area_line_is_referenced_twice());

}  // namespace

constinit const Directory kDirectory{kEntries, kPackedKeys, kIndex};

}  // namespace orvalen
