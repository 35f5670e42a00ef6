// Find by place: the lines of the directory whose place a text starts a word of,
// the other way round from find by key. Everything is constexpr, so a search can
// be proved at compile time; nothing is allocated, and no search does more than a
// fixed amount of work, whatever its text.
//
// The rules, over a text and each place (the text after a line's first " - "),
// both folded to their words, where any character but a letter or a digit ends a
// word:
// - the place matches where the text's words stand at a word start, each one
//   whole but the last, which may end anywhere: "bost" finds Boston, "washington
//   dc" Washington, DC;
// - what a place names after "excluding", "excludes" or "outside", up to the next
//   ")" or its end, is not served: a match that starts there does not count;
// - only where nothing matched, each word of five or more letters may stand
//   within one edit (two from eight letters on) of the whole place word that it
//   meets, the others as before, all in order: the nearest spelling ("san
//   fransisco");
// - lines that are equal once folded count once, as the first of them, and the
//   lines come in directory order.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "ascii.hpp"
#include "directory.hpp"
#include "utf8.hpp"

namespace orvalen {

// A text shorter than this, once folded, finds nothing: one letter starts a word
// in nearly every place.
inline constexpr std::size_t kMinSearchLength = 2;

// No search finds more than the directory's 397 lines.
inline constexpr std::size_t kMaxSearchResults = 397;

// The nearest spelling: only for a word of this many letters or more, and
// within this many edits (two from kTwoEditsLength letters on).
inline constexpr std::size_t kMinNearestLength = 5;
inline constexpr std::size_t kTwoEditsLength = 8;

constexpr bool is_word_char(char c) { return (c >= 'a' && c <= 'z') || is_digit(c); }

// The letter that each of U+00C0 to U+017F folds to: the ASCII letter that its
// canonical decomposition begins with, small, or '.' where it has none (Æ, Ð, ×,
// Ø, ß, Đ, Ħ, ı, Ĳ, Ł, Œ, ſ and the like), which ends a word.
inline constexpr std::string_view kAccentFolds =
    "aaaaaa.ceeeeiiii.nooooo..uuuuy.."
    "aaaaaa.ceeeeiiii.nooooo..uuuuy.y"
    "aaaaaaccccccccdd..eeeeeeeeeegggg"
    "gggghh..iiiiiiiii...jjkk.llllll."
    "...nnnnnn...oooooo..rrrrrrssssss"
    "sstttt..uuuuuuuuuuuuwwyyyzzzzzz.";
inline constexpr unsigned kFirstAccented = 0xC0;
static_assert(kAccentFolds.size() == 0x180 - kFirstAccented);

// What a code point is to search: a to z and 0 to 9 stand for themselves, A to
// Z and the accented letters above for their small ASCII letter, and every other
// character ends a word, as kWordEnd.
inline constexpr char kWordEnd = ' ';
[[gnu::always_inline]] constexpr char search_letter_of(std::uint32_t point) {
  if (point < 0x80U) {
    const char small = to_small(static_cast<char>(point));
    return is_word_char(small) ? small : kWordEnd;
  }
  if (point >= kFirstAccented && point - kFirstAccented < kAccentFolds.size()) {
    const char letter = kAccentFolds[point - kFirstAccented];
    return letter == '.' ? kWordEnd : letter;
  }
  return kWordEnd;
}

// What begins a word of some place, in either source: a letter, or the 8 of
// "800 Service". Each index's builder proves it of every word of its places. A
// text with a word that begins otherwise finds nothing, as each of its words
// must be, start or be within edits of (all letters) a word of the place: it is
// decided there.
constexpr bool begins_place_words(char small) {
  return (small >= 'a' && small <= 'z') || small == '8';
}

// Every place writes Saint as "St." ("St. Kitts & Nevis"), so a word saint is
// folded to st: "saint kitts" finds what "st kitts" does.
inline constexpr std::string_view kSaint = "saint";
inline constexpr std::string_view kSaintAsWritten = "st";

// A text folded as search compares it: its words, the runs of what
// search_letter_of makes a to z or 0 to 9, each followed by one blank but the
// last, the word saint as st. It arrives as UTF-8 bytes, one at a time, so that
// a caller can hand over text of any length in any shape; it holds at most
// kMaxLineLength characters. A longer text, or one that is not UTF-8, is in no
// place: it then matches nothing, and the rest of the text need not be read.
class FoldedText {
 public:
  constexpr FoldedText() = default;
  constexpr explicit FoldedText(std::string_view text) {
    for (const char c : text) {
      if (in_no_place_) {
        break;
      }
      push(c);
    }
  }

  [[gnu::always_inline]] constexpr void push(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80U && !decoder_.unfinished()) {  // ASCII, the most of every text
      take(search_letter_of(byte));
      return;
    }
    decoder_.push(
        byte, [this](std::uint32_t point) { take(search_letter_of(point)); },
        [this] { in_no_place_ = true; });
  }

  // As push, for a text that is searched for: one with a word that begins no
  // place's word matches nothing, whatever follows. (A place is folded by push,
  // so that no place is lost to this.)
  [[gnu::always_inline]] constexpr void push_searched(char c) {
    push(c);
    if (size_ > word_start_ && !begins_place_words(bytes_[word_start_])) {
      in_no_place_ = true;
    }
  }

  // Matches nothing, as it stands.
  [[nodiscard]] constexpr bool matches_nothing() const {
    return in_no_place_ || decoder_.unfinished() || size_ > kMaxLineLength;
  }

  // No byte that follows can change it: it is in no place.
  [[nodiscard]] constexpr bool decided() const { return in_no_place_; }

  [[nodiscard]] constexpr std::string_view text() const { return {bytes_.data(), size_}; }

 private:
  // What the next letter must do first: nothing; put the blank that ended the
  // last word; or spell out the saint that it goes on ("saints", "saintly").
  enum class Pending : std::uint8_t { kNothing, kBlank, kSpellOutSaint };

  [[gnu::always_inline]] constexpr void take(char c) {
    if (c == kWordEnd) {
      pending_ = size_ > 0 ? Pending::kBlank : Pending::kNothing;
      in_no_place_ = in_no_place_ || size_ > kMaxLineLength;  // a word ended can only grow
      return;
    }
    if (pending_ != Pending::kNothing) [[unlikely]] {
      before_the_letter();
    }
    append(c);
    if (c == 't' && size_ - word_start_ == kSaint.size()) [[unlikely]] {
      write_saint_as_st();
    }
  }

  constexpr void before_the_letter() {
    if (pending_ == Pending::kBlank) {
      append(kWordEnd);
      word_start_ = size_;
    } else {
      size_ = word_start_;
      for (const char c : kSaint) {
        bytes_[size_++] = c;
      }
    }
    pending_ = Pending::kNothing;
  }

  // The word just ended by its t is saint: st, until a letter follows.
  constexpr void write_saint_as_st() {
    if (std::string_view(bytes_.data() + word_start_, kSaint.size()) != kSaint) {
      return;
    }
    size_ = word_start_;
    for (const char c : kSaintAsWritten) {
      bytes_[size_++] = c;
    }
    pending_ = Pending::kSpellOutSaint;
  }

  [[gnu::always_inline]] constexpr void append(char c) {
    if (size_ == bytes_.size()) {
      in_no_place_ = true;
      return;
    }
    bytes_[size_++] = c;
  }

  // Room for a saint that ends the text at its longest, spelled out until its t.
  std::array<char, kMaxLineLength + kSaint.size() - kSaintAsWritten.size()> bytes_{};
  std::size_t size_ = 0;
  std::size_t word_start_ = 0;  // where the last word begins
  Utf8Decoder decoder_;
  Pending pending_ = Pending::kNothing;
  bool in_no_place_ = false;
};

// The places as search reads them from the lines, which are ASCII: what
// FoldedText would make of them, a character at a time from at, and '\r' at the
// line's end. The run of other characters between two words reads as one blank;
// one that ends the line, as its end.
[[gnu::always_inline]] constexpr char read_place(std::string_view lines, std::size_t& at) {
  const char c = to_small(lines[at]);
  if (is_word_char(c) || c == '\r') {
    at += c == '\r' ? 0 : 1;
    return c;
  }
  while (lines[at] != '\r' && !is_word_char(to_small(lines[at]))) {
    ++at;
  }
  return lines[at] == '\r' ? '\r' : kWordEnd;
}

// The optimal string alignment distance of a and b (insertions, deletions,
// substitutions and swaps of two neighbours), or limit + 1 where it is more than
// limit. a is at most kMaxLineLength long.
constexpr std::size_t edits_within(std::string_view a, std::string_view b, std::size_t limit) {
  const std::size_t longer = std::max(a.size(), b.size());
  if (longer - std::min(a.size(), b.size()) > limit || b.size() > kMaxLineLength) {
    return limit + 1;
  }
  // Rows i-2, i-1 and i of the table, each cell written before it is read.
  std::array<std::array<std::uint8_t, kMaxLineLength + 1>, 3> rows;  // NOLINT(*-member-init)
  for (std::size_t j = 0; j <= b.size(); ++j) {
    rows[1][j] = static_cast<std::uint8_t>(j);
  }
  for (std::size_t i = 1; i <= a.size(); ++i) {
    auto& row = rows[(i + 1) % 3];
    const auto& above = rows[i % 3];
    const auto& two_above = rows[(i + 2) % 3];
    row[0] = static_cast<std::uint8_t>(i);
    std::size_t best = std::min<std::size_t>(
        i, *std::min_element(above.begin(),
                             above.begin() + static_cast<std::ptrdiff_t>(b.size() + 1)));
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      std::size_t cell =
          std::min({above[j] + std::size_t{1}, row[j - 1] + std::size_t{1}, above[j - 1] + cost});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        cell = std::min(cell, two_above[j - 2] + std::size_t{1});
      }
      row[j] = static_cast<std::uint8_t>(cell);
      best = std::min(best, cell);
    }
    if (best > limit) {  // so is every later row, which builds on this one and the last
      return limit + 1;
    }
  }
  return std::min<std::size_t>(rows[(a.size() + 1) % 3][b.size()], limit + 1);
}

// Where a match lies in its line, for a caller that marks it.
struct Mark {
  std::uint8_t start = 0;
  std::uint8_t size = 0;
};

// The places of the directory's distinct lines, for search. The lines stand in
// one text, each ended by CR (and LF), exact as stored; each place's line starts
// at its line start, and a place is served from each of its word starts, which
// stand sorted by what follows them, folded, so that the starts that a text
// begins lie in one range that a binary search finds. It holds at most
// kMaxPlaces places.
template <std::size_t kMaxPlaces>
class BasicPlaceIndex {
 public:
  // Words begin with a-z or 0-9 alone, which sort 0 to 9, then a to z: the
  // slot of a word's first character among them, or kFirstCharacters for what
  // begins no word.
  static constexpr std::size_t kFirstCharacters = 36;
  // A folded character's kind, as one bit: each letter its own, the digits one.
  // A run of the nearest spelling holds the kinds of its word's characters.
  static constexpr std::uint32_t kind_of(char small) {
    return std::uint32_t{1} << (is_digit(small) ? 26U : static_cast<unsigned>(small - 'a'));
  }

  static constexpr std::size_t first_character_slot(char c) {
    return is_digit(c)              ? static_cast<std::size_t>(c - '0')
           : (c >= 'a' && c <= 'z') ? 10 + static_cast<std::size_t>(c - 'a')
                                    : kFirstCharacters;
  }

  // The nearest spelling's runs of equal words in the sorted starts, ordered by
  // the word's length: near_firsts, where each run starts among the sorted
  // starts; near_counts, how many starts it holds; near_kinds, the kinds of
  // its word's characters (kind_of); near_by_length[n], where the
  // runs of words of n characters start among them, and [n + 1] where they end.
  constexpr BasicPlaceIndex(
      std::string_view lines, std::span<const std::uint16_t> line_starts,
      std::span<const std::uint16_t> word_starts, std::span<const std::uint16_t> near_firsts,
      std::span<const std::uint8_t> near_counts, std::span<const std::uint32_t> near_kinds,
      std::span<const std::uint16_t> near_by_length,
      std::span<const std::uint16_t, kFirstCharacters + 1> first_character_starts)
      : lines_(lines),
        line_starts_(line_starts),
        word_starts_(word_starts),
        near_firsts_(near_firsts),
        near_counts_(near_counts),
        near_kinds_(near_kinds),
        near_by_length_(near_by_length),
        first_character_starts_(first_character_starts) {}

  // What follows a match that for_each_found gave this place: a blank or the
  // line's end where it ends a word, as its place reads it.
  [[nodiscard]] constexpr char after_match(std::size_t place, Mark mark) const {
    return lines_[std::size_t{line_starts_[place]} + mark.start + mark.size];
  }

  // Calls found(place, mark) for each place that the folded text finds, in
  // directory order; true where those were the nearest spelling.
  template <typename Found>
  constexpr bool for_each_found(const FoldedText& text, Found found) const {
    const std::string_view wanted = text.text();
    if (text.matches_nothing() || wanted.size() < kMinSearchLength) {
      return false;
    }
    const Starts beginning = starts_beginning(wanted);
    if (beginning.empty() && !any_word_may_be_misspelt(wanted)) {
      return false;  // neither a start nor the nearest spelling: no room is made
    }
    Hits hits;  // NOLINT(cppcoreguidelines-pro-type-member-init): see Hits
    const Blanks blanks(wanted);
    for (const std::uint16_t at : beginning) {
      hits.add(place_of(at), at, blanks.end_of_match(lines_, at) - at);
    }
    const bool nearest = hits.none();
    if (nearest) {
      add_nearest_spellings(wanted, hits);
    }
    hits.visit(line_starts_, found);
    return nearest && !hits.none();
  }

 private:
  // Where a text's blanks stand, for marking its matches: a letter or digit of
  // the text stands for itself in the line, a blank for a run of other
  // characters.
  class Blanks {
   public:
    constexpr explicit Blanks(std::string_view wanted) : wanted_size_(wanted.size()) {
      for (std::size_t i = 0; i < wanted.size(); ++i) {
        if (wanted[i] == kWordEnd) {
          at_[count_++] = static_cast<std::uint8_t>(i);
        }
      }
    }

    // Where the match from at ends in the lines.
    [[nodiscard]] constexpr std::size_t end_of_match(std::string_view lines, std::size_t at) const {
      std::size_t longer = 0;  // by the runs' characters after their first
      for (std::size_t i = 0; i < count_; ++i) {
        while (!is_word_char(to_small(lines[at + at_[i] + longer + 1]))) {
          ++longer;
        }
      }
      return at + wanted_size_ + longer;
    }

   private:
    std::array<std::uint8_t, kMaxLineLength / 2> at_{};
    std::size_t count_ = 0;
    std::size_t wanted_size_;
  };

  // The places found so far, each with its first match. Only the set of places
  // starts cleared: a place's match is written when the place is first found,
  // and read only for the places found.
  class Hits {
   public:
    constexpr void add(std::size_t place, std::size_t at, std::size_t size) {
      auto& word = found_[place / 64];
      const std::uint64_t bit = std::uint64_t{1} << (place % 64);
      if ((word & bit) == 0 || at < at_[place]) {
        at_[place] = static_cast<std::uint16_t>(at);
        size_[place] = static_cast<std::uint8_t>(size);
      }
      word |= bit;
    }
    [[nodiscard]] constexpr bool none() const {
      return std::all_of(found_.begin(), found_.end(), [](std::uint64_t w) { return w == 0; });
    }
    template <typename Found>
    constexpr void visit(std::span<const std::uint16_t> line_starts, Found found) const {
      for (std::size_t w = 0; w < found_.size(); ++w) {
        for (std::uint64_t bits = found_[w]; bits != 0; bits &= bits - 1) {
          const std::size_t place = w * 64 + static_cast<std::size_t>(std::countr_zero(bits));
          found(place,
                Mark{static_cast<std::uint8_t>(at_[place] - line_starts[place]), size_[place]});
        }
      }
    }

   private:
    std::array<std::uint64_t, (kMaxPlaces + 63) / 64> found_{};
    std::array<std::uint16_t, kMaxPlaces> at_;
    std::array<std::uint8_t, kMaxPlaces> size_;
  };

  // How the place from a word start compares with wanted, as read_place reads
  // it: below 0 where it sorts before, 0 where wanted begins it, above 0 where it
  // sorts after.
  [[nodiscard, gnu::always_inline]] constexpr int compare_from(std::size_t at,
                                                               std::string_view wanted) const {
    for (const char w : wanted) {
      if (w != kWordEnd && to_small(lines_[at]) == w) {  // the same letter or digit, as most are
        ++at;
        continue;
      }
      const char c = read_place(lines_, at);
      if (c != w) {
        return static_cast<unsigned char>(c) < static_cast<unsigned char>(w) ? -1 : 1;
      }
    }
    return 0;
  }

  using Starts = std::span<const std::uint16_t>;

  // The word starts whose text wanted begins: one range of the sorted starts,
  // within those of its first character.
  [[nodiscard]] constexpr Starts starts_beginning(std::string_view wanted) const {
    const std::size_t slot = first_character_slot(wanted.front());
    if (slot == kFirstCharacters) {
      return {};
    }
    const Starts beginning =
        word_starts_.subspan(first_character_starts_[slot],
                             first_character_starts_[slot + 1] - first_character_starts_[slot]);
    const Starts after_first = beginning.subspan(static_cast<std::size_t>(
        std::partition_point(beginning.begin(), beginning.end(),
                             [&](std::uint16_t at) { return compare_from(at, wanted) < 0; }) -
        beginning.begin()));
    return after_first.first(static_cast<std::size_t>(
        std::partition_point(after_first.begin(), after_first.end(),
                             [&](std::uint16_t at) { return compare_from(at, wanted) == 0; }) -
        after_first.begin()));
  }

  [[nodiscard]] constexpr std::size_t place_of(std::size_t at) const {
    return static_cast<std::size_t>(std::upper_bound(line_starts_.begin(), line_starts_.end(), at) -
                                    line_starts_.begin()) -
           1;
  }

  // A word that may stand within edits of the place word it meets: one of
  // kMinNearestLength letters or more; and how many edits it may stand within.
  static constexpr bool may_be_misspelt(std::string_view word) {
    return word.size() >= kMinNearestLength &&
           std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
  }
  static constexpr std::size_t edits_allowed(std::string_view word) {
    return word.size() >= kTwoEditsLength ? 2 : 1;
  }

  // The first word of a text, and what follows its blank.
  struct FirstWord {
    std::string_view word;
    std::string_view rest;
  };
  static constexpr FirstWord first_word_of(std::string_view words) {
    std::size_t end = 0;  // not find, which would bring memchr into the module
    while (end < words.size() && words[end] != kWordEnd) {
      ++end;
    }
    const std::size_t rest = std::min(end + 1, words.size());
    return {{words.data(), end}, {words.data() + rest, words.size() - rest}};
  }

  // may_be_misspelt of some word of the folded text, read in one pass.
  static constexpr bool any_word_may_be_misspelt(std::string_view words) {
    std::size_t size = 0;
    bool letters = true;
    for (const char c : words) {
      if (c == kWordEnd) {
        if (letters && size >= kMinNearestLength) {
          return true;
        }
        size = 0;
        letters = true;
        continue;
      }
      ++size;
      letters = letters && c >= 'a' && c <= 'z';
    }
    return letters && size >= kMinNearestLength;
  }

  // Calls visit(first, count, size) for each run of equal served words within
  // the edits that word allows, each once. Most are ruled out before they are
  // measured: each edit changes the length by at most one, so only the runs of a
  // few lengths are read; and it adds at most one kind of character (a letter,
  // or a digit) and takes away at most one, so a run whose word's kinds differ
  // from wanted's by more is passed over unread, as most are.
  template <typename Visit>
  constexpr void for_each_run_within_edits(std::string_view wanted, Visit visit) const {
    const std::size_t limit = edits_allowed(wanted);
    std::uint32_t wanted_kinds = 0;
    for (const char c : wanted) {
      wanted_kinds |= kind_of(c);
    }
    // More than limit bits (limit is 1 or 2): what is left after the lowest
    // limit are taken away.
    const auto beyond = [limit](std::uint32_t kinds) {
      kinds &= kinds - 1;
      if (limit > 1) {
        kinds &= kinds - 1;
      }
      return kinds != 0;
    };
    std::array<char, kMaxLineLength> word{};
    const std::size_t longest = std::min(wanted.size() + limit, near_by_length_.size() - 2);
    for (std::size_t size = wanted.size() - limit; size <= longest; ++size) {
      for (std::size_t run = near_by_length_[size]; run < near_by_length_[size + 1]; ++run) {
        const std::uint32_t kinds = near_kinds_[run];
        if (beyond(kinds & ~wanted_kinds) || beyond(wanted_kinds & ~kinds)) {
          continue;
        }
        const std::size_t first = near_firsts_[run];
        const std::size_t at = word_starts_[first];
        // One edit leaves a word of three letters or more its first letter or
        // its last: a run whose word keeps neither is not measured.
        if (limit == 1 && to_small(lines_[at]) != wanted.front() &&
            to_small(lines_[at + size - 1]) != wanted.back()) {
          continue;
        }
        for (std::size_t read = 0; read < size; ++read) {
          word[read] = to_small(lines_[at + read]);
        }
        if (edits_within(wanted, {word.data(), size}, limit) > limit) {
          continue;
        }
        visit(first, std::size_t{near_counts_[run]}, size);
      }
    }
  }

  // The nearest spelling, where nothing matched: from a served word start, each
  // word of the text that may be misspelt stands within its edits of the place
  // word that it meets, every other word is that word, but the last, which
  // starts it, all in order. The first word's candidates are few: the runs of
  // words within its edits, or the starts that it and a blank begin.
  constexpr void add_nearest_spellings(std::string_view wanted, Hits& hits) const {
    // Named, not bound: a lambda may not capture a structured binding before C++20's
    // last compilers.
    const FirstWord split = first_word_of(wanted);
    const std::string_view first = split.word;
    const std::string_view rest = split.rest;
    if (!any_word_may_be_misspelt(wanted)) {
      return;
    }
    const auto add_if_rest_follows = [&](std::size_t at, std::size_t first_end) {
      if (const std::size_t end = end_of_words(first_end, rest); end != kNoMatch) {
        hits.add(place_of(at), at, end - at);
      }
    };
    if (may_be_misspelt(first)) {
      for_each_run_within_edits(first,
                                [&](std::size_t run_first, std::size_t count, std::size_t size) {
                                  for (std::size_t i = run_first; i < run_first + count; ++i) {
                                    add_if_rest_follows(word_starts_[i], word_starts_[i] + size);
                                  }
                                });
    } else if (!rest.empty()) {
      for (const std::uint16_t at :
           starts_beginning({first.data(), first.size() + 1})) {  // the word and its blank
        add_if_rest_follows(at, at + first.size());
      }
    }
  }

  static constexpr std::size_t kNoMatch = SIZE_MAX;

  // Where words end in the lines, read from at, just after a place word, as the
  // nearest spelling reads them; kNoMatch where they do not follow.
  [[nodiscard]] constexpr std::size_t end_of_words(std::size_t at, std::string_view words) const {
    std::array<char, kMaxLineLength> place_word{};
    while (!words.empty()) {
      const auto [word, rest] = first_word_of(words);
      words = rest;
      if (read_place(lines_, at) != kWordEnd) {
        return kNoMatch;
      }
      const std::size_t start = at;
      std::size_t size = 0;
      for (; is_word_char(to_small(lines_[at])); ++at) {
        place_word[size++] = to_small(lines_[at]);
      }
      const std::string_view meets(place_word.data(), size);
      // Not starts_with, whose compare may throw where the module cannot.
      const bool starts =
          size >= word.size() && std::string_view(meets.data(), word.size()) == word;
      if (words.empty() && starts) {
        return start + word.size();
      }
      const bool within =
          meets == word || (may_be_misspelt(word) &&
                            edits_within(word, meets, edits_allowed(word)) <= edits_allowed(word));
      if (!within) {
        return kNoMatch;
      }
    }
    return at;
  }

  std::string_view lines_;
  std::span<const std::uint16_t> line_starts_;
  std::span<const std::uint16_t> word_starts_;
  std::span<const std::uint16_t> near_firsts_;
  std::span<const std::uint8_t> near_counts_;
  std::span<const std::uint32_t> near_kinds_;
  std::span<const std::uint16_t> near_by_length_;
  std::span<const std::uint16_t, kFirstCharacters + 1> first_character_starts_;
};

// The directory's places.
using PlaceIndex = BasicPlaceIndex<kMaxSearchResults>;

// What a search found: lines of the directory, exact as stored, in directory
// order, each with where its match lies; and whether they are the nearest
// spelling rather than what the text begins.
class SearchResults {
 public:
  [[nodiscard]] constexpr std::span<const std::string_view> lines() const {
    return std::span(lines_).first(size_);
  }
  [[nodiscard]] constexpr std::size_t size() const { return size_; }
  [[nodiscard]] constexpr bool empty() const { return size_ == 0; }
  [[nodiscard]] constexpr std::string_view operator[](std::size_t i) const { return lines_[i]; }
  [[nodiscard]] constexpr auto begin() const { return lines().begin(); }
  [[nodiscard]] constexpr auto end() const { return lines().end(); }

  // The part of line i that matched: the text, or the nearest word.
  [[nodiscard]] constexpr std::string_view marked(std::size_t i) const {
    return lines_[i].substr(marks_[i].start, marks_[i].size);
  }
  [[nodiscard]] constexpr bool nearest_spelling() const { return nearest_; }

  constexpr void add(std::string_view line, Mark mark) {
    marks_[size_] = mark;
    lines_[size_++] = line;
  }
  constexpr void set_nearest_spelling(bool nearest) { nearest_ = nearest; }

 private:
  std::array<std::string_view, kMaxSearchResults> lines_{};
  std::array<Mark, kMaxSearchResults> marks_{};
  std::size_t size_ = 0;
  bool nearest_ = false;
};

// The index and each place's line, exact as stored.
class Places {
 public:
  constexpr Places(const PlaceIndex& index, std::span<const std::string_view> lines)
      : index_(index), lines_(lines) {}

  // Each place's line, in directory order.
  [[nodiscard]] constexpr std::span<const std::string_view> lines() const { return lines_; }

  [[nodiscard]] constexpr const PlaceIndex& index() const { return index_; }

  // The lines whose place the text finds, both folded.
  [[nodiscard]] constexpr SearchResults search(std::string_view text) const {
    SearchResults results;
    results.set_nearest_spelling(index_.for_each_found(
        FoldedText(text), [&](std::size_t place, Mark mark) { results.add(lines_[place], mark); }));
    return results;
  }

 private:
  PlaceIndex index_;
  std::span<const std::string_view> lines_;
};

// The built-in directory's places.
extern const Places kPlaces;

}  // namespace orvalen
