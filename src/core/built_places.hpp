// The places as built from the directory's lines at compile time, for search:
// each distinct line once, where its line stands in the blocks, and every word
// start that the places serve, sorted. Internal to the core, as built_directory.hpp is: the
// library's users see it through kPlaces, the bridges through questions.hpp and blocks.hpp.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "blocks.hpp"
#include "built_directory.hpp"
#include "compile_time.hpp"
#include "place_index_builder.hpp"
#include "search.hpp"

namespace orvalen::built {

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

// Lines that are equal once folded, or in bytes, share their code, so each line
// is compared only with the earlier lines of its own code, which keeps the work
// within what a compiler evaluates: for each line, the one before it of the same
// code, or kNoEarlierLine.
inline constexpr std::size_t kNoEarlierLine = kLineCount;

consteval std::array<std::size_t, kLineCount> earlier_lines_of_their_code() {
  std::array<std::size_t, kCodeNumbers> last_of_code{};
  last_of_code.fill(kNoEarlierLine);
  std::array<std::size_t, kLineCount> earlier{};
  for (std::size_t i = 0; i < kLineCount; ++i) {
    const std::size_t code = code_number(kLines[i]);
    earlier[i] = last_of_code[code];
    last_of_code[code] = i;
  }
  return earlier;
}

// Lines that are equal once folded are one place; the first of them stands for it.
consteval std::array<bool, kLineCount> first_of_their_fold() {
  const auto earlier = earlier_lines_of_their_code();
  std::array<bool, kLineCount> first{};
  for (std::size_t i = 0; i < kLineCount; ++i) {
    first[i] = true;
    const FoldedText folded(kLines[i]);
    for (std::size_t j = earlier[i]; j != kNoEarlierLine && first[i]; j = earlier[j]) {
      first[i] = FoldedText(kLines[j]).text() != folded.text();
    }
  }
  return first;
}

inline constexpr std::array<bool, kLineCount> kFirstOfTheirFold = first_of_their_fold();

// The first line whose bytes equal each line's: one that is first of its fold
// stands for itself. Lines are told apart by this, not by where they stand.
consteval std::array<std::uint16_t, kLineCount> first_of_their_bytes() {
  const auto earlier = earlier_lines_of_their_code();
  std::array<std::uint16_t, kLineCount> first{};
  for (std::size_t i = 0; i < kLineCount; ++i) {
    first[i] = static_cast<std::uint16_t>(i);
    for (std::size_t j = earlier[i]; j != kNoEarlierLine && !kFirstOfTheirFold[i] && first[i] == i;
         j = earlier[j]) {
      if (kLines[j] == kLines[i]) {
        first[i] = first[j];
      }
    }
  }
  return first;
}

inline constexpr std::array<std::uint16_t, kLineCount> kFirstOfTheirBytes = first_of_their_bytes();

consteval std::size_t count_places() {
  std::size_t count = 0;
  for (const bool first : kFirstOfTheirFold) {
    count += first ? 1 : 0;
  }
  return count;
}

inline constexpr std::size_t kPlaceCount = count_places();

// Where each place's line stands among the directory's lines: the places are
// the lines that are first of their fold, in order.
consteval std::array<std::uint16_t, kPlaceCount> place_line_indexes() {
  std::array<std::uint16_t, kPlaceCount> indexes{};
  std::size_t next = 0;
  for (std::size_t i = 0; i < kLineCount; ++i) {
    if (kFirstOfTheirFold[i]) {
      indexes[next++] = static_cast<std::uint16_t>(i);
    }
  }
  return indexes;
}

inline constexpr std::array<std::uint16_t, kPlaceCount> kPlaceLineIndexes = place_line_indexes();

// What each place's line is of the directory's lines, laid out by place.
template <typename T, typename Of>
consteval std::array<T, kPlaceCount> by_place(Of of) {
  std::array<T, kPlaceCount> laid_out{};
  for (std::size_t place = 0; place < kPlaceCount; ++place) {
    laid_out[place] = of(kPlaceLineIndexes[place]);
  }
  return laid_out;
}

// Each place's line, as the directory holds it.
inline constexpr std::array<std::string_view, kPlaceCount> kPlaceLines =
    by_place<std::string_view>([](std::size_t line) { return kLines[line]; });

// Where each place's line starts in the blocks, which search reads.
inline constexpr std::array<std::uint16_t, kPlaceCount> kPlaceLineStarts =
    by_place<std::uint16_t>([](std::size_t line) { return blocks::kLineStarts[line]; });

// The directory's index, as place_index_builder.hpp builds one: from the
// places' lines in the blocks, each place after its code.
inline constexpr PlaceLines kDirectoryPlaceLines{
    std::string_view(blocks::kBlocks.bytes.data(), blocks::kBlocks.bytes.size()), kPlaceLineStarts,
    true};

inline constexpr std::size_t kServedWordStarts = count_served_word_starts(kDirectoryPlaceLines);

constexpr std::array<std::uint16_t, kServedWordStarts> sorted_word_starts() {
  return sorted_word_starts_of<kServedWordStarts>(kDirectoryPlaceLines);
}

inline constexpr std::array<std::uint16_t, kServedWordStarts> kWordStarts = sorted_word_starts();

inline constexpr std::size_t kNearRunCount =
    count_near_runs(kDirectoryPlaceLines.bytes, kWordStarts);

inline constexpr std::size_t kLongestServedWord =
    longest_served_word(kDirectoryPlaceLines.bytes, kWordStarts);
static_assert(kLongestServedWord <= kMaxLineLength);

using NearRuns = BasicNearRuns<kNearRunCount, kLongestServedWord>;

static_assert(longest_near_run(kDirectoryPlaceLines.bytes, kWordStarts) <= UINT8_MAX,
              "a run of equal words outgrows its count");

constexpr NearRuns near_runs(std::span<const std::uint16_t, kServedWordStarts> word_starts) {
  return near_runs_of<NearRuns>(kDirectoryPlaceLines.bytes, word_starts);
}
inline constexpr NearRuns kNearRuns = near_runs(kWordStarts);

inline constexpr FirstCharacterStarts kFirstCharacterStarts =
    first_character_starts(kDirectoryPlaceLines.bytes, kWordStarts);

inline constexpr PlaceIndex kPlaceIndex{
    std::string_view(blocks::kBlocks.bytes.data(), blocks::kBlocks.bytes.size()),
    kPlaceLineStarts,
    kWordStarts,
    kNearRuns.firsts,
    kNearRuns.counts,
    kNearRuns.kinds,
    kNearRuns.by_length,
    kFirstCharacterStarts};
inline constexpr Places kBuiltPlaces{kPlaceIndex, kPlaceLines};

}  // namespace orvalen::built
