// Find by place: the lines of the directory whose place a text starts a word of,
// the other way round from find by key. Everything is constexpr, so a search can
// be proved at compile time; nothing is allocated, and no search does more than a
// fixed amount of work, whatever its text.
//
// The rules, over a text and each place (the text after a line's first " - "),
// both folded:
// - the place matches where the text starts at a word start (the first character
//   of a run of a-z and 0-9), and it may end anywhere: "bost" finds Boston;
// - what a place names after "excluding", "excludes" or "outside", up to the next
//   ")" or its end, is not served: a match that starts there does not count;
// - only where nothing matched, and the text is one word of five or more letters,
//   a place word within one edit of it (two from eight letters on) matches: the
//   nearest spelling;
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

namespace orvalen {

// A text shorter than this, once folded, finds nothing: one letter starts a word
// in nearly every place.
inline constexpr std::size_t kMinSearchLength = 2;

// No search finds more than the directory's 397 lines.
inline constexpr std::size_t kMaxSearchResults = 397;

// The nearest spelling: only for one word of this many letters or more, and
// within this many edits (two from kTwoEditsLength letters on).
inline constexpr std::size_t kMinNearestLength = 5;
inline constexpr std::size_t kTwoEditsLength = 8;

constexpr bool is_word_char(char c) { return (c >= 'a' && c <= 'z') || is_digit(c); }

// The letter that each of U+00C0 to U+017F folds to: the ASCII letter that its
// canonical decomposition begins with, small, or '.' where it has none (Æ, Ð, ×,
// Ø, ß, Đ, Ħ, ı, Ĳ, Ł, Œ, ſ and the like), which matches nothing.
inline constexpr std::string_view kAccentFolds =
    "aaaaaa.ceeeeiiii.nooooo..uuuuy.."
    "aaaaaa.ceeeeiiii.nooooo..uuuuy.y"
    "aaaaaaccccccccdd..eeeeeeeeeegggg"
    "gggghh..iiiiiiiii...jjkk.llllll."
    "...nnnnnn...oooooo..rrrrrrssssss"
    "sstttt..uuuuuuuuuuuuwwyyyzzzzzz.";
inline constexpr unsigned kFirstAccented = 0xC0;
static_assert(kAccentFolds.size() == 0x180 - kFirstAccented);

// A text folded as search compares it: ASCII white space trimmed at both ends and
// each inner run made one blank, A to Z made small, the accented letters above
// made their ASCII letter. It arrives as UTF-8 bytes, one at a time, so that a
// caller can hand over text of any length in any shape; it holds at most
// kMaxLineLength characters. A longer text, or one with a character that no line
// holds (the lines are printable ASCII), is in no place: it then matches nothing,
// and the rest of the text need not be read.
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

  constexpr void push(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (lead_ != 0) {  // the second byte of U+0080 to U+07FF
      const unsigned point = ((lead_ & 0x1FU) << 6U) | (byte & 0x3FU);
      const bool follows = (byte & 0xC0U) == 0x80U;
      lead_ = 0;
      const bool accented =
          follows && point >= kFirstAccented && point - kFirstAccented < kAccentFolds.size();
      const char letter = accented ? kAccentFolds[point - kFirstAccented] : '.';
      letter == '.' ? drop() : take(letter);
      return;
    }
    if (byte >= 0x80U) {
      byte >= 0xC2U && byte <= 0xDFU ? static_cast<void>(lead_ = byte) : drop();
      return;
    }
    if (is_ascii_space(c)) {
      blank_pending_ = size_ > 0;
      return;
    }
    take(to_small(c));
  }

  // Matches nothing, whatever follows.
  [[nodiscard]] constexpr bool matches_nothing() const { return in_no_place_ || lead_ != 0; }

  // No byte that follows can change it: it holds a character that no place does.
  [[nodiscard]] constexpr bool decided() const { return in_no_place_; }

  [[nodiscard]] constexpr std::string_view text() const { return {bytes_.data(), size_}; }

  // One word of letters a to z alone, as the nearest spelling is looked for.
  [[nodiscard]] constexpr bool is_one_word_of_letters() const {
    return std::all_of(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(size_),
                       [](char c) { return c >= 'a' && c <= 'z'; });
  }

 private:
  constexpr void take(char c) {
    if (blank_pending_) {
      blank_pending_ = false;
      append(' ');
    }
    append(c);
  }

  constexpr void append(char c) {
    if (c < ' ' || c > '~' || size_ == bytes_.size()) {
      drop();
      return;
    }
    bytes_[size_++] = c;
  }

  constexpr void drop() { in_no_place_ = true; }

  std::array<char, kMaxLineLength> bytes_{};
  std::size_t size_ = 0;
  unsigned lead_ = 0;  // a lead byte whose second byte has not come yet
  bool blank_pending_ = false;
  bool in_no_place_ = false;
};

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
// begins lie in one range that a binary search finds.
class PlaceIndex {
 public:
  // Words begin with a-z or 0-9 alone, which sort 0 to 9, then a to z: the
  // slot of a word's first character among them, or kFirstCharacters for what
  // begins no word.
  static constexpr std::size_t kFirstCharacters = 36;
  static constexpr std::size_t first_character_slot(char c) {
    return is_digit(c)              ? static_cast<std::size_t>(c - '0')
           : (c >= 'a' && c <= 'z') ? 10 + static_cast<std::size_t>(c - 'a')
                                    : kFirstCharacters;
  }

  // The nearest spelling's runs of equal words in the sorted starts, ordered by
  // the word's length: near_firsts, where each run starts among the sorted
  // starts; near_counts, how many starts it holds; near_by_length[n], where the
  // runs of words of n characters start among them, and [n + 1] where they end.
  constexpr PlaceIndex(std::string_view lines, std::span<const std::uint16_t> line_starts,
                       std::span<const std::uint16_t> word_starts,
                       std::span<const std::uint16_t> near_firsts,
                       std::span<const std::uint8_t> near_counts,
                       std::span<const std::uint16_t> near_by_length,
                       std::span<const std::uint16_t, kFirstCharacters + 1> first_character_starts)
      : lines_(lines),
        line_starts_(line_starts),
        word_starts_(word_starts),
        near_firsts_(near_firsts),
        near_counts_(near_counts),
        near_by_length_(near_by_length),
        first_character_starts_(first_character_starts) {}

  // Calls found(place, mark) for each place that the folded text finds, in
  // directory order; true where those were the nearest spelling.
  template <typename Found>
  constexpr bool for_each_found(const FoldedText& text, Found found) const {
    const std::string_view wanted = text.text();
    if (text.matches_nothing() || wanted.size() < kMinSearchLength) {
      return false;
    }
    Hits hits;  // NOLINT(cppcoreguidelines-pro-type-member-init): see Hits
    for (const std::uint16_t at : starts_beginning(wanted)) {
      hits.add(place_of(at), at, wanted.size());
    }
    const bool nearest =
        hits.none() && wanted.size() >= kMinNearestLength && text.is_one_word_of_letters();
    if (nearest) {
      add_nearest_spellings(wanted, hits);
    }
    hits.visit(line_starts_, found);
    return nearest && !hits.none();
  }

 private:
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
    std::array<std::uint64_t, (kMaxSearchResults + 63) / 64> found_{};
    std::array<std::uint16_t, kMaxSearchResults> at_;
    std::array<std::uint8_t, kMaxSearchResults> size_;
  };

  // How the text from a word start compares with wanted, folded: below 0 where
  // it sorts before, 0 where wanted begins it, above 0 where it sorts after.
  [[nodiscard]] constexpr int compare_from(std::size_t at, std::string_view wanted) const {
    for (const char w : wanted) {
      const char c = to_small(lines_[at++]);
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

  // A folded character's kind, as one bit: each letter its own, the digits one.
  static constexpr std::uint32_t kind_of(char small) {
    return std::uint32_t{1} << (is_digit(small) ? 26U : static_cast<unsigned>(small - 'a'));
  }

  // Every served word within the edits that wanted allows, each run of equal
  // words once. Most are ruled out before they are measured: each edit changes
  // the length by at most one, so only the runs of a few lengths are read; and
  // it adds at most one kind of character (a letter, or a digit) and takes away
  // at most one, so a word is read only until it holds too many that wanted
  // lacks, as most words soon do.
  constexpr void add_nearest_spellings(std::string_view wanted, Hits& hits) const {
    const std::size_t limit = wanted.size() >= kTwoEditsLength ? 2 : 1;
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
        const std::size_t first = near_firsts_[run];
        const std::size_t at = word_starts_[first];
        std::uint32_t kinds = 0;
        std::uint32_t lacking = 0;  // the kinds that wanted lacks
        std::size_t read = 0;
        for (; read < size; ++read) {
          const char c = to_small(lines_[at + read]);
          word[read] = c;
          const std::uint32_t kind = kind_of(c);
          kinds |= kind;
          if ((kind & ~wanted_kinds) != 0) {
            lacking |= kind;
            if (beyond(lacking)) {
              break;
            }
          }
        }
        if (read < size || beyond(wanted_kinds & ~kinds) ||
            edits_within(wanted, {word.data(), size}, limit) > limit) {
          continue;
        }
        for (std::size_t i = first; i < first + near_counts_[run]; ++i) {
          hits.add(place_of(word_starts_[i]), word_starts_[i], size);
        }
      }
    }
  }

  std::string_view lines_;
  std::span<const std::uint16_t> line_starts_;
  std::span<const std::uint16_t> word_starts_;
  std::span<const std::uint16_t> near_firsts_;
  std::span<const std::uint8_t> near_counts_;
  std::span<const std::uint16_t> near_by_length_;
  std::span<const std::uint16_t, kFirstCharacters + 1> first_character_starts_;
};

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
