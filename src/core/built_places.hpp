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

// The words after which a place names what it does not serve, up to the next ")"
// or its end.
inline constexpr std::array<std::string_view, 3> kExcludingWords = {"excluding", "excludes",
                                                                    "outside"};

// The lines that an index serves places from: their bytes, each line ended by
// CR; where each line starts in them; and whether a line's place follows its
// code and " - ", as the directory's do, or is the whole line.
struct PlaceLines {
  std::string_view bytes;
  std::span<const std::uint16_t> starts;
  bool places_follow_codes = true;

  [[nodiscard]] constexpr std::string_view line_from(std::size_t start) const {
    std::size_t end = start;
    while (bytes[end] != '\r') {
      ++end;
    }
    return {bytes.data() + start, end - start};
  }
  [[nodiscard]] constexpr std::size_t place_start_of(std::string_view line) const {
    return places_follow_codes ? place_start(line) : 0;
  }
};

inline constexpr PlaceLines kDirectoryPlaceLines{
    std::string_view(blocks::kBlocks.bytes.data(), blocks::kBlocks.bytes.size()), kPlaceLineStarts,
    true};

// Calls visit with the offset in the bytes of each word start that a place
// serves, place by place, in order.
template <typename Visit>
constexpr void for_each_served_word_start(const PlaceLines& places, Visit visit) {
  for (const std::uint16_t line_start : places.starts) {
    const std::string_view line = places.line_from(line_start);
    const std::size_t first = places.place_start_of(line);
    bool excluded = false;
    for (std::size_t at = first; at < line.size(); ++at) {
      const char c = to_small(line[at]);
      if (c == ')') {
        excluded = false;
      }
      if (!is_word_char(c) || (at > first && is_word_char(to_small(line[at - 1])))) {
        continue;
      }
      std::size_t end = at;
      while (end < line.size() && is_word_char(to_small(line[end]))) {
        ++end;
      }
      if (!excluded) {
        visit(line_start + at);
      }
      // Within the line: substr's check could throw, which the module cannot.
      const std::string_view word(line.data() + at, end - at);
      for (const std::string_view excluding : kExcludingWords) {
        bool same = word.size() == excluding.size();
        for (std::size_t i = 0; same && i < word.size(); ++i) {
          same = to_small(word[i]) == excluding[i];
        }
        excluded = excluded || same;
      }
    }
  }
}

consteval std::size_t count_served_word_starts(const PlaceLines& places) {
  std::size_t count = 0;
  for_each_served_word_start(places, [&](std::size_t) { ++count; });
  return count;
}

inline constexpr std::size_t kServedWordStarts = count_served_word_starts(kDirectoryPlaceLines);

// The same letter or digit, in either case, at a and at b: one step, as a
// compiler counts them, for what most of the sort's steps compare. A byte is a
// letter where it is one once bit 5 is set, which makes A to Z small.
constexpr bool same_letter_or_digit(const char* a, const char* b) {
  return ((*a == *b || (*a ^ *b) == 0x20) && (*a | 0x20) >= 'a' && (*a | 0x20) <= 'z') ||
         (*a == *b && *a >= '0' && *a <= '9');
}

// How the bytes from a compare with the bytes from b, as search reads places,
// up to the first line end; a line end sorts first.
constexpr bool folds_before(std::string_view lines, std::size_t a, std::size_t b) {
  const char* const bytes = lines.data();
  while (true) {
    while (same_letter_or_digit(bytes + a, bytes + b)) {
      ++a, ++b;
    }
    const auto x = static_cast<unsigned char>(read_place(lines, a));
    const auto y = static_cast<unsigned char>(read_place(lines, b));
    if (x != y || x == '\r') {
      return x < y;
    }
  }
}

// The served word starts, sorted by what follows them, folded: a merge sort,
// whose steps stay within what a compiler evaluates. Run by the compiler, and by
// the library module for JavaScript at its first search (loaded_tables.hpp).
template <std::size_t kStarts>
constexpr std::array<std::uint16_t, kStarts> sorted_word_starts_of(const PlaceLines& places) {
  std::array<std::uint16_t, kStarts> starts{};
  std::size_t next = 0;
  for_each_served_word_start(
      places, [&](std::size_t at) { starts[next++] = static_cast<std::uint16_t>(at); });
  std::array<std::uint16_t, kStarts> merged{};
  for (std::size_t width = 1; width < starts.size(); width *= 2) {
    for (std::size_t left = 0; left < starts.size(); left += 2 * width) {
      const std::size_t middle = std::min(left + width, starts.size());
      const std::size_t right = std::min(left + 2 * width, starts.size());
      std::size_t a = left;
      std::size_t b = middle;
      for (std::size_t out = left; out < right; ++out) {
        const bool take_b =
            a == middle || (b < right && folds_before(places.bytes, starts[b], starts[a]));
        merged[out] = take_b ? starts[b++] : starts[a++];
      }
    }
    starts = merged;
  }
  return starts;
}

constexpr std::array<std::uint16_t, kServedWordStarts> sorted_word_starts() {
  return sorted_word_starts_of<kServedWordStarts>(kDirectoryPlaceLines);
}

inline constexpr std::array<std::uint16_t, kServedWordStarts> kWordStarts = sorted_word_starts();

// The nearest spelling's runs of equal words in the sorted starts.
constexpr std::size_t served_word_size(std::string_view lines, std::size_t at) {
  std::size_t size = 0;
  while (is_word_char(to_small(lines[at + size]))) {
    ++size;
  }
  return size;
}

constexpr bool same_served_word(std::string_view lines, std::size_t a, std::size_t b) {
  const std::size_t size = served_word_size(lines, a);
  if (size != served_word_size(lines, b)) {
    return false;
  }
  for (std::size_t i = 0; i < size; ++i) {
    if (to_small(lines[a + i]) != to_small(lines[b + i])) {
      return false;
    }
  }
  return true;
}

consteval std::size_t count_near_runs(std::string_view lines,
                                      std::span<const std::uint16_t> word_starts) {
  std::size_t runs = 0;
  for (std::size_t i = 0; i < word_starts.size(); ++i) {
    runs += (i == 0 || !same_served_word(lines, word_starts[i - 1], word_starts[i])) ? 1U : 0U;
  }
  return runs;
}
inline constexpr std::size_t kNearRunCount =
    count_near_runs(kDirectoryPlaceLines.bytes, kWordStarts);

consteval std::size_t longest_served_word(std::string_view lines,
                                          std::span<const std::uint16_t> word_starts) {
  std::size_t longest = 0;
  for (const std::uint16_t at : word_starts) {
    longest = std::max(longest, served_word_size(lines, at));
  }
  return longest;
}
inline constexpr std::size_t kLongestServedWord =
    longest_served_word(kDirectoryPlaceLines.bytes, kWordStarts);
static_assert(kLongestServedWord <= kMaxLineLength);

template <std::size_t kRuns, std::size_t kLongest>
struct BasicNearRuns {
  std::array<std::uint16_t, kRuns> firsts;
  std::array<std::uint8_t, kRuns> counts;
  std::array<std::uint16_t, kLongest + 2> by_length;
};
using NearRuns = BasicNearRuns<kNearRunCount, kLongestServedWord>;

// The most starts that one run of equal words holds.
consteval std::size_t longest_near_run(std::string_view lines,
                                       std::span<const std::uint16_t> word_starts) {
  std::size_t longest = 0;
  std::size_t run = 0;
  for (std::size_t i = 0; i < word_starts.size(); ++i) {
    run = (i > 0 && same_served_word(lines, word_starts[i - 1], word_starts[i])) ? run + 1 : 1;
    longest = std::max(longest, run);
  }
  return longest;
}
static_assert(longest_near_run(kDirectoryPlaceLines.bytes, kWordStarts) <= UINT8_MAX,
              "a run of equal words outgrows its count");

// Each run's first start and count, in the order of the sorted starts; then
// the same runs, shortest words first, as PlaceIndex reads them. Run by the
// compiler, and by the library module at its first search.
template <typename Runs>
constexpr Runs near_runs_of(std::string_view lines, std::span<const std::uint16_t> word_starts) {
  Runs in_order{};
  std::size_t run = 0;
  for (std::size_t i = 0; i < word_starts.size(); ++i) {
    if (i > 0 && same_served_word(lines, word_starts[i - 1], word_starts[i])) {
      ++in_order.counts[run - 1];
      continue;
    }
    in_order.firsts[run] = static_cast<std::uint16_t>(i);
    in_order.counts[run++] = 1;
  }
  Runs runs{};
  std::size_t next = 0;
  const std::size_t longest = runs.by_length.size() - 2;
  for (std::size_t length = 0; length <= longest; ++length) {
    runs.by_length[length] = static_cast<std::uint16_t>(next);
    for (std::size_t r = 0; r < in_order.firsts.size(); ++r) {
      if (served_word_size(lines, word_starts[in_order.firsts[r]]) == length) {
        runs.firsts[next] = in_order.firsts[r];
        runs.counts[next++] = in_order.counts[r];
      }
    }
  }
  runs.by_length[longest + 1] = static_cast<std::uint16_t>(next);
  return runs;
}
constexpr NearRuns near_runs(std::span<const std::uint16_t, kServedWordStarts> word_starts) {
  return near_runs_of<NearRuns>(kDirectoryPlaceLines.bytes, word_starts);
}
inline constexpr NearRuns kNearRuns = near_runs(kWordStarts);

// Where the sorted starts of each first character begin, as PlaceIndex reads
// them; the starts are sorted, so each character's stand together.
using FirstCharacterStarts = std::array<std::uint16_t, PlaceIndex::kFirstCharacters + 1>;
consteval FirstCharacterStarts first_character_starts(std::string_view lines,
                                                      std::span<const std::uint16_t> word_starts) {
  FirstCharacterStarts starts{};
  std::size_t at = 0;
  for (std::size_t slot = 0; slot < starts.size(); ++slot) {
    starts[slot] = static_cast<std::uint16_t>(at);
    while (at < word_starts.size() &&
           PlaceIndex::first_character_slot(to_small(lines[word_starts[at]])) == slot) {
      ++at;
    }
  }
  if (at != word_starts.size()) {
    table_is_wrong("a served word starts with what is no letter or digit, or out of order");
  }
  return starts;
}
inline constexpr FirstCharacterStarts kFirstCharacterStarts =
    first_character_starts(kDirectoryPlaceLines.bytes, kWordStarts);

inline constexpr PlaceIndex kPlaceIndex{
    std::string_view(blocks::kBlocks.bytes.data(), blocks::kBlocks.bytes.size()),
    kPlaceLineStarts,
    kWordStarts,
    kNearRuns.firsts,
    kNearRuns.counts,
    kNearRuns.by_length,
    kFirstCharacterStarts};
inline constexpr Places kBuiltPlaces{kPlaceIndex, kPlaceLines};

}  // namespace orvalen::built
