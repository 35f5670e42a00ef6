// One entry for each question that the core answers, over any source of units:
// each bridge (the library module for JavaScript, the CPython module) hands over
// its own kind of text and makes one call, and the rules stay here.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <string_view>

#include "built_directory.hpp"
#include "built_places.hpp"
#include "number.hpp"
#include "query.hpp"
#include "search.hpp"
#include "tables.hpp"
#include "utf8.hpp"

namespace orvalen {

// A text as a bridge holds it: next() gives its next UTF-16 unit or code point,
// or 0 once it is over; over() tells whether it is, since a text may hold NUL.
template <typename T>
concept TextUnits = requires(T units, const T& held) {
  { units.next() } -> std::convertible_to<unsigned>;
  { held.over() } -> std::convertible_to<bool>;
};

inline constexpr std::size_t kEntryCount = built::kEntryCount;
inline constexpr std::size_t kPlaceCount = built::kPlaceCount;
inline constexpr std::size_t kLineCount = built::kLineCount;
static_assert(kMaxLinesPerEntry < 16, "a line crosses a bridge as entry * 16 + line");

// Where each place's line starts in the blocks (blocks::line_from reads it).
inline constexpr const auto& kPlaceLineStarts = built::kPlaceLineStarts;

// Find by key: the position of the entry whose key equals the query byte for
// byte, or kEntryCount where none does.
constexpr std::size_t position_of_query(std::string_view query) {
  return find_position(query, tables::kPackedKeys, tables::kIndex);
}

// The position of the entry that the command answers for this text as its one
// argument, or kEntryCount. The units are read only as far as the query needs.
template <TextUnits Units>
constexpr std::size_t position_of(Units units) {
  return position_of_query(QueryFormer::form(Utf8Bytes(units)).text());
}

// Hands each unit's UTF-8 bytes to take, until the units are over or done() says
// that nothing more can change the answer.
template <TextUnits Units, typename Take, typename Done>
constexpr void take_utf8(Units units, Take take, Done done) {
  std::array<char, kMaxUtf8Bytes> bytes{};
  while (!units.over() && !done()) {
    const std::size_t size = utf8_of(units.next(), bytes);
    for (std::size_t i = 0; i < size; ++i) {
      take(bytes[i]);
    }
  }
}

// Find by place: the text folded as search compares it, its units read only until
// it can match nothing.
template <TextUnits Units>
constexpr FoldedText fold(Units units) {
  FoldedText text;
  take_utf8(
      units, [&](char c) { text.push(c); }, [&] { return text.matches_nothing(); });
  return text;
}

// Calls found(position, mark) for each place that the folded text finds, in
// directory order, kPlaces.lines()[position] being its line; true where they are
// the nearest spelling.
template <typename Found>
constexpr bool for_each_place_found(const FoldedText& text, Found found) {
#if defined(ORVALEN_TABLES_AT_LOAD)
  return loaded::places().for_each_found(text, found);
#else
  return built::kPlaceIndex.for_each_found(text, found);
#endif
}

// A whole number: the line that it leads to, its units read only as far as they
// can change it.
template <TextUnits Units>
constexpr LineAt number_line_of(Units units) {
  NumberReader reader;
  take_utf8(
      units, [&](char c) { reader.push(c); }, [&] { return reader.decided(); });
  return reader.line();
}

}  // namespace orvalen
