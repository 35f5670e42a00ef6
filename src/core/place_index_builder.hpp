// Building a place index at compile time, over any lines: the served word
// starts, sorted as search reads them, and the nearest spelling's runs. The
// directory's places (built_places.hpp) and today's names (today.hpp) are built
// by the same code. Internal to the core.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "ascii.hpp"
#include "compile_time.hpp"
#include "directory.hpp"
#include "search.hpp"

namespace orvalen::built {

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

// Whether a word of the place that starts at first begins at at: a letter or
// digit after none.
constexpr bool begins_word(std::string_view line, std::size_t first, std::size_t at) {
  return is_word_char(to_small(line[at])) && (at == first || !is_word_char(to_small(line[at - 1])));
}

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
      if (!begins_word(line, first, at)) {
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

// Every word of every place, served or not, begins as begins_place_words says,
// which a searched text's words are held to.
consteval void check_word_beginnings(const PlaceLines& places) {
  for (const std::uint16_t line_start : places.starts) {
    const std::string_view line = places.line_from(line_start);
    const std::size_t first = places.place_start_of(line);
    for (std::size_t at = first; at < line.size(); ++at) {
      if (begins_word(line, first, at) && !begins_place_words(to_small(line[at]))) {
        table_is_wrong("a place's word begins with a digit that begins_place_words does not name");
      }
    }
  }
}

consteval std::size_t count_served_word_starts(const PlaceLines& places) {
  check_word_beginnings(places);
  std::size_t count = 0;
  for_each_served_word_start(places, [&](std::size_t) { ++count; });
  return count;
}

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
// A merge sort, whose steps stay within what a compiler evaluates.
template <std::size_t kSize, typename Before>
constexpr void sort_starts(std::array<std::uint16_t, kSize>& starts, Before before) {
  std::array<std::uint16_t, kSize> merged{};
  for (std::size_t width = 1; width < starts.size(); width *= 2) {
    for (std::size_t left = 0; left < starts.size(); left += 2 * width) {
      const std::size_t middle = std::min(left + width, starts.size());
      const std::size_t right = std::min(left + 2 * width, starts.size());
      std::size_t a = left;
      std::size_t b = middle;
      for (std::size_t out = left; out < right; ++out) {
        const bool take_b = a == middle || (b < right && before(starts[b], starts[a]));
        merged[out] = take_b ? starts[b++] : starts[a++];
      }
    }
    starts = merged;
  }
}

template <std::size_t kStarts>
constexpr std::array<std::uint16_t, kStarts> sorted_word_starts_of(const PlaceLines& places) {
  std::array<std::uint16_t, kStarts> starts{};
  std::size_t next = 0;
  for_each_served_word_start(
      places, [&](std::size_t at) { starts[next++] = static_cast<std::uint16_t>(at); });
  sort_starts(starts,
              [&](std::size_t a, std::size_t b) { return folds_before(places.bytes, a, b); });
  return starts;
}

// The same over lines that are folded already, as search folds a text: each a
// run of words of a to z and 0 to 9, one blank between two, which sort as their
// bytes do (the line's end, CR, first). Cheaper by far than folding each
// comparison, so that more starts sort within what a compiler evaluates.
constexpr bool folded_before(std::string_view lines, std::size_t a, std::size_t b) {
  while (lines[a] == lines[b] && lines[a] != '\r') {
    ++a, ++b;
  }
  return static_cast<unsigned char>(lines[a]) < static_cast<unsigned char>(lines[b]);
}

template <std::size_t kStarts>
constexpr std::array<std::uint16_t, kStarts> served_word_starts_of(const PlaceLines& places) {
  std::array<std::uint16_t, kStarts> starts{};
  std::size_t next = 0;
  for_each_served_word_start(
      places, [&](std::size_t at) { starts[next++] = static_cast<std::uint16_t>(at); });
  return starts;
}

template <std::size_t kStarts>
consteval std::array<std::uint16_t, kStarts> sorted_folded_starts(
    std::string_view lines, std::array<std::uint16_t, kStarts> starts) {
  sort_starts(starts, [&](std::size_t a, std::size_t b) { return folded_before(lines, a, b); });
  return starts;
}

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
consteval std::size_t longest_served_word(std::string_view lines,
                                          std::span<const std::uint16_t> word_starts) {
  std::size_t longest = 0;
  for (const std::uint16_t at : word_starts) {
    longest = std::max(longest, served_word_size(lines, at));
  }
  return longest;
}
template <std::size_t kRuns, std::size_t kLongest>
struct BasicNearRuns {
  std::array<std::uint16_t, kRuns> firsts;
  std::array<std::uint8_t, kRuns> counts;
  std::array<std::uint32_t, kRuns> kinds;
  std::array<std::uint16_t, kLongest + 2> by_length;
};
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
// Each run's first start and count, in the order of the sorted starts; then
// the same runs, shortest words first, as PlaceIndex reads them. Run by the
// compiler, and by the library module at its first search.
template <typename Runs>
constexpr Runs near_runs_of(std::string_view lines, std::span<const std::uint16_t> word_starts) {
  Runs in_order{};
  // Each run's word's length, read once: the grouping below reads it for every
  // length.
  std::array<std::uint8_t, std::tuple_size_v<decltype(in_order.firsts)>> sizes{};
  std::size_t run = 0;
  for (std::size_t i = 0; i < word_starts.size(); ++i) {
    if (i > 0 && same_served_word(lines, word_starts[i - 1], word_starts[i])) {
      ++in_order.counts[run - 1];
      continue;
    }
    sizes[run] = static_cast<std::uint8_t>(served_word_size(lines, word_starts[i]));
    for (std::size_t c = 0; c < sizes[run]; ++c) {
      in_order.kinds[run] |= PlaceIndex::kind_of(to_small(lines[word_starts[i] + c]));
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
      if (sizes[r] == length) {
        runs.firsts[next] = in_order.firsts[r];
        runs.kinds[next] = in_order.kinds[r];
        runs.counts[next++] = in_order.counts[r];
      }
    }
  }
  runs.by_length[longest + 1] = static_cast<std::uint16_t>(next);
  return runs;
}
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
}  // namespace orvalen::built
