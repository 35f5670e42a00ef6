// The directory as built from the three tables at compile time: every line, every
// entry, the packed keys and find's index. Internal to the core: the library's
// users see it through kDirectory, and the bridges through questions.hpp; the
// core's own files build on it (answer_lines.hpp, built_places.hpp,
// questions.hpp), and so do orvalen-find's lines; built_directory.cpp checks
// every invariant of the tables against it.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "compile_time.hpp"
#include "data/area_codes.hpp"
#include "data/country_codes.hpp"
#include "data/regions.hpp"
#include "data/rows.hpp"
#include "directory.hpp"

namespace orvalen::built {

using data::CodeRow;
using data::kAreaCodes;
using data::kCountryCodes;
using data::kRegions;
using data::RegionRow;

// By reference throughout: GCC 12 cannot copy a slot that the table leaves out in
// a constant expression, though it can read it.
constexpr const std::string_view& text_of(const std::string_view& line) { return line; }
constexpr const std::string_view& text_of(const data::RegionLine& line) { return line.text; }

// Rows fill their line slots from the front; the first empty slot ends the list.
template <typename Row>
constexpr std::size_t line_count(const Row& row) {
  std::size_t count = 0;
  while (count < row.lines.size() && !text_of(row.lines[count]).empty()) {
    ++count;
  }
  return count;
}

// The first line of the area-code entry with this key. A region that names a code
// with no entry stops the build here.
constexpr std::string_view area_first_line(std::string_view area_code) {
  for (const CodeRow& row : kAreaCodes) {
    if (row.key == area_code) {
      return row.lines[0];
    }
  }
  table_is_wrong("a region names an area code that has no entry");
  return {};
}

constexpr std::string_view printed_line(const CodeRow& row, std::size_t index) {
  return row.lines[index];
}

constexpr std::string_view printed_line(const RegionRow& row, std::size_t index) {
  const data::RegionLine& line = row.lines[index];
  return line.own_text ? line.text : area_first_line(line.text);
}

// Visits every row in directory order: area codes, country codes, regions.
template <typename Visit>
constexpr void for_each_row(Visit visit) {
  for (const CodeRow& row : kAreaCodes) {
    visit(row);
  }
  for (const CodeRow& row : kCountryCodes) {
    visit(row);
  }
  for (const RegionRow& row : kRegions) {
    visit(row);
  }
}

template <typename Rows>
constexpr std::size_t total_lines(const Rows& rows) {
  std::size_t total = 0;
  for (const auto& row : rows) {
    total += line_count(row);
  }
  return total;
}

inline constexpr std::size_t kEntryCount =
    kAreaCodes.size() + kCountryCodes.size() + kRegions.size();
// The entries of the area codes and the country codes, which come before the regions'.
inline constexpr std::size_t kCodeEntryCount = kAreaCodes.size() + kCountryCodes.size();
inline constexpr std::size_t kLineCount =
    total_lines(kAreaCodes) + total_lines(kCountryCodes) + total_lines(kRegions);

consteval std::array<std::string_view, kLineCount> build_lines() {
  std::array<std::string_view, kLineCount> lines{};
  std::size_t next = 0;
  for_each_row([&](const auto& row) {
    for (std::size_t i = 0; i < line_count(row); ++i) {
      lines[next++] = printed_line(row, i);
    }
  });
  return lines;
}

inline constexpr std::array<std::string_view, kLineCount> kLines = build_lines();

// A line's place: the text after its first " - "; every line has one, as
// built_places.cpp checks.
constexpr std::string_view place_of(std::string_view line) {
  return line.substr(place_start(line));
}

// Where each entry's lines start among the directory's lines, and where the
// last one's end.
consteval std::array<std::uint16_t, kEntryCount + 1> entry_first_lines() {
  std::array<std::uint16_t, kEntryCount + 1> firsts{};
  std::size_t next = 0;
  std::size_t first_line = 0;
  for_each_row([&](const auto& row) {
    firsts[next++] = static_cast<std::uint16_t>(first_line);
    first_line += line_count(row);
  });
  firsts[next] = static_cast<std::uint16_t>(first_line);
  return firsts;
}

inline constexpr std::array<std::uint16_t, kEntryCount + 1> kEntryFirstLines = entry_first_lines();

// A country's lines: every line of the country codes, and an area code's lines
// after its first, which name the country whose calling code is the same three
// digits. Every other line, each of a region's among them, is an area's.
consteval std::array<bool, kLineCount> country_lines() {
  std::array<bool, kLineCount> country{};
  for (std::size_t entry = 0; entry < kCodeEntryCount; ++entry) {
    const std::size_t first = kEntryFirstLines[entry] + (entry < kAreaCodes.size() ? 1U : 0U);
    for (std::size_t line = first; line < kEntryFirstLines[entry + 1]; ++line) {
      country[line] = true;
    }
  }
  return country;
}

inline constexpr std::array<bool, kLineCount> kCountryLines = country_lines();

consteval std::array<DirectoryEntry, kEntryCount> build_entries() {
  std::array<DirectoryEntry, kEntryCount> entries{};
  std::size_t next = 0;
  for_each_row([&](const auto& row) {
    const std::size_t first = kEntryFirstLines[next];
    entries[next] = {row.key, std::span(kLines).subspan(first, kEntryFirstLines[next + 1] - first)};
    ++next;
  });
  return entries;
}

inline constexpr std::array<DirectoryEntry, kEntryCount> kEntries = build_entries();

consteval std::array<PackedKey, kEntryCount> build_packed_keys() {
  std::array<PackedKey, kEntryCount> keys{};
  for (std::size_t i = 0; i < kEntryCount; ++i) {
    keys[i] = pack_key(kEntries[i].key);
  }
  return keys;
}

inline constexpr std::array<PackedKey, kEntryCount> kPackedKeys = build_packed_keys();

// Fewer than a third of the slots are taken, so every key sits near its home slot
// and a search meets an empty slot soon.
static_assert(kEntryCount * 3 < kIndexSlots);

consteval std::array<IndexSlot, kIndexSlots> build_index() {
  std::array<IndexSlot, kIndexSlots> index{};
  fill_index(kPackedKeys, index);
  return index;
}

inline constexpr std::array<IndexSlot, kIndexSlots> kIndex = build_index();

}  // namespace orvalen::built
