// The places as built from the directory's lines at compile time, for search:
// each distinct line once, its place folded, every folded place back to back in
// one array. Internal, as built_directory.hpp is: the library's users see it
// through kPlaces.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "built_directory.hpp"
#include "search.hpp"

namespace orvalen::built {

inline constexpr std::string_view kPlaceMark = " - ";

// A line's place: the text after its first " - ". Every line has one.
constexpr std::string_view place_of(std::string_view line) {
  const std::size_t mark = line.find(kPlaceMark);
  if (mark == std::string_view::npos) {
    throw "a line has no \" - \" before its place";
  }
  return line.substr(mark + kPlaceMark.size());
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

consteval std::size_t folded_places_size() {
  std::size_t size = 0;
  for (std::size_t i = 0; i < kLineCount; ++i) {
    size += kFirstOfTheirFold[i] ? FoldedText(place_of(kLines[i])).text().size() : 0;
  }
  return size;
}

inline constexpr std::size_t kPlaceCount = count_places();

// Every folded place back to back, in directory order.
consteval std::array<char, folded_places_size()> fold_places() {
  std::array<char, folded_places_size()> bytes{};
  std::size_t end = 0;
  for (std::size_t i = 0; i < kLineCount; ++i) {
    if (kFirstOfTheirFold[i]) {
      const FoldedText place(place_of(kLines[i]));
      for (const char c : place.text()) {
        bytes[end++] = c;
      }
    }
  }
  return bytes;
}

inline constexpr auto kFoldedPlaceBytes = fold_places();

consteval std::array<Place, kPlaceCount> build_places() {
  std::array<Place, kPlaceCount> places{};
  const std::string_view all(kFoldedPlaceBytes.data(), kFoldedPlaceBytes.size());
  std::size_t next = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < kLineCount; ++i) {
    if (kFirstOfTheirFold[i]) {
      const std::size_t size = FoldedText(place_of(kLines[i])).text().size();
      places[next++] = {kLines[i], all.substr(start, size)};
      start += size;
    }
  }
  return places;
}

inline constexpr std::array<Place, kPlaceCount> kPlaceTable = build_places();

inline constexpr Places kBuiltPlaces{kPlaceTable};

}  // namespace orvalen::built
