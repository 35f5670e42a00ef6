// The shapes in which the tables are written. They exist only while the program
// compiles: the directory is built from them at compile time.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace orvalen::data {

// A key and its lines as printed; unused slots stay empty.
template <std::size_t MaxLines>
struct TableRow {
  std::string_view key;
  std::array<std::string_view, MaxLines> lines;
};

// Area-code and country-code entries hold at most two lines: the place, and a
// country that shares the code.
using CodeRow = TableRow<2>;

// A line of a region entry: either the key of an area-code entry, whose first
// line it prints, or a text of the region's own.
struct RegionLine {
  std::string_view text;
  bool own_text = false;

  constexpr RegionLine() = default;
  // A plain string names an area-code entry. Implicit, so that the region table
  // reads as a list of area codes.
  // cppcheck-suppress noExplicitConstructor
  constexpr RegionLine(const char* area_code) : text(area_code) {}  // NOLINT(*-explicit-*)
  constexpr RegionLine(std::string_view own, bool is_own) : text(own), own_text(is_own) {}
};

constexpr RegionLine own(std::string_view text) { return {text, true}; }

struct RegionRow {
  std::string_view key;
  std::array<RegionLine, 13> lines;
};

}  // namespace orvalen::data
