// The places as built from the directory's lines at compile time, for search:
// each distinct line once, its place folded, every folded place back to back in
// one array. Internal to the core, as built_directory.hpp is: the library's users
// see it through kPlaces, the bridges through questions.hpp and blocks.hpp.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "built_directory.hpp"
#include "search.hpp"

namespace orvalen::built {

inline constexpr std::string_view kPlaceMark = " - ";

// A line's place: the text after its first " - "; every line has one, as
// places.cpp checks.
constexpr std::string_view place_of(std::string_view line) {
  const std::size_t mark = line.find(kPlaceMark);
  if (mark == std::string_view::npos) {
    return {};
  }
  line.remove_prefix(mark + kPlaceMark.size());
  return line;
}

// A line's code, the digits before its " - ", as one number with its length, so
// that "7" and "007" differ.
constexpr std::size_t code_number(std::string_view line) {
  std::size_t number = 0;
  std::size_t digits = 0;
  for (; digits < line.size() && line[digits] >= '0' && line[digits] <= '9'; ++digits) {
    number = number * 10 + static_cast<std::size_t>(line[digits] - '0');
  }
  return digits * 1000 + number;
}
inline constexpr std::size_t kCodeNumbers = (kMaxKeyLength + 1) * 1000;

// Lines that are equal once folded are one place; the first of them stands for it.
// Such lines share their code, so each line is compared only with the earlier
// lines of its own code, which keeps the work within what a compiler evaluates.
consteval std::array<bool, kLineCount> first_of_their_fold() {
  constexpr std::size_t kNone = kLineCount;
  std::array<std::size_t, kCodeNumbers> last_of_code{};
  last_of_code.fill(kNone);
  std::array<std::size_t, kLineCount> earlier_of_code{};
  std::array<bool, kLineCount> first{};
  for (std::size_t i = 0; i < kLineCount; ++i) {
    const std::size_t code = code_number(kLines[i]);
    earlier_of_code[i] = last_of_code[code];
    last_of_code[code] = i;
    first[i] = true;
    const FoldedText folded(kLines[i]);
    for (std::size_t j = earlier_of_code[i]; j != kNone && first[i]; j = earlier_of_code[j]) {
      first[i] = FoldedText(kLines[j]).text() != folded.text();
    }
  }
  return first;
}

inline constexpr std::array<bool, kLineCount> kFirstOfTheirFold = first_of_their_fold();

consteval std::size_t count_places() {
  std::size_t count = 0;
  for (const bool first : kFirstOfTheirFold) {
    count += first ? 1 : 0;
  }
  return count;
}

// Each place's folded text and its line feed.
consteval std::size_t folded_places_size() {
  std::size_t size = 0;
  for (std::size_t i = 0; i < kLineCount; ++i) {
    size += kFirstOfTheirFold[i] ? FoldedText(place_of(kLines[i])).text().size() + 1 : 0;
  }
  return size;
}

inline constexpr std::size_t kPlaceCount = count_places();

// Kept apart from the lines, so that a user of the index alone holds no copy of
// them.
struct FoldedPlaces {
  std::array<char, folded_places_size()> bytes;
  std::array<std::uint16_t, kPlaceCount + 1> starts;  // and where the last one ends
};

consteval std::array<std::string_view, kPlaceCount> place_lines() {
  std::array<std::string_view, kPlaceCount> lines{};
  std::size_t next = 0;
  for (std::size_t i = 0; i < kLineCount; ++i) {
    if (kFirstOfTheirFold[i]) {
      lines[next++] = kLines[i];
    }
  }
  return lines;
}

// Folds every place into places, line_of(i) being place i's line: at compile time
// from kPlaceLines, and in the library module at run time from the lines that its
// answers hold, so that the module carries no second copy of them.
template <typename LineOf>
constexpr void fold_places_into(FoldedPlaces& places, LineOf line_of) {
  std::size_t end = 0;
  for (std::size_t i = 0; i < kPlaceCount; ++i) {
    places.starts[i] = static_cast<std::uint16_t>(end);
    const FoldedText place(place_of(line_of(i)));
    for (const char c : place.text()) {
      places.bytes[end++] = c;
    }
    places.bytes[end++] = '\n';
  }
  places.starts[kPlaceCount] = static_cast<std::uint16_t>(end);
}

constexpr PlaceIndex index_of(const FoldedPlaces& places) {
  return {std::string_view(places.bytes.data(), places.bytes.size()), places.starts};
}

inline constexpr std::array<std::string_view, kPlaceCount> kPlaceLines = place_lines();

consteval FoldedPlaces fold_places() {
  FoldedPlaces places{};
  fold_places_into(places, [](std::size_t i) { return kPlaceLines[i]; });
  return places;
}

inline constexpr FoldedPlaces kFoldedPlaces = fold_places();
inline constexpr PlaceIndex kPlaceIndex = index_of(kFoldedPlaces);
inline constexpr Places kBuiltPlaces{kPlaceIndex, kPlaceLines};

}  // namespace orvalen::built
