// Find by place: the lines of the directory whose place holds a text, the other way
// round from find by key. Everything is constexpr, so a search can be proved at
// compile time; nothing is allocated.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

#include "directory.hpp"

namespace orvalen {

// A text shorter than this, once folded, finds nothing: one letter is in nearly
// every place.
inline constexpr std::size_t kMinSearchLength = 2;

// No search finds more than the directory's 397 lines.
inline constexpr std::size_t kMaxSearchResults = 397;

constexpr bool is_ascii_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A text folded as search compares it: ASCII white space trimmed at both ends and
// each inner run made one blank, A to Z made small letters, nothing else changed.
// Bytes arrive one at a time, so that a caller can hand over text of any length in
// any shape; it holds at most kMaxLineLength bytes. A longer text, or one with a
// byte that no line holds (the lines are printable ASCII), is in no place: it then
// matches nothing, and the rest of the text need not be read.
class FoldedText {
 public:
  constexpr FoldedText() = default;
  constexpr explicit FoldedText(std::string_view text) {
    for (const char c : text) {
      if (matches_nothing()) {
        break;
      }
      push(c);
    }
  }

  constexpr void push(char c) {
    if (is_ascii_space(c)) {
      blank_pending_ = size_ > 0;
      return;
    }
    if (blank_pending_) {
      blank_pending_ = false;
      append(' ');
    }
    append(c);
  }

  // Matches nothing, whatever follows.
  [[nodiscard]] constexpr bool matches_nothing() const { return in_no_place_; }

  [[nodiscard]] constexpr std::string_view text() const { return {bytes_.data(), size_}; }

 private:
  constexpr void append(char c) {
    if (c < ' ' || c > '~' || size_ == bytes_.size()) {
      in_no_place_ = true;
      return;
    }
    bytes_[size_++] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
  }

  std::array<char, kMaxLineLength> bytes_{};
  std::size_t size_ = 0;
  bool blank_pending_ = false;
  bool in_no_place_ = false;
};

// What a search found: lines of the directory, exact as stored, in directory order.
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

  constexpr void add(std::string_view line) { lines_[size_++] = line; }

 private:
  std::array<std::string_view, kMaxSearchResults> lines_{};
  std::size_t size_ = 0;
};

// Where wanted first stands in text at or after from, or npos. At run time the
// library's find, which skips ahead with memchr; in a constant expression a plain
// walk of positions, since GCC cannot evaluate the library's pointer tests there
// in a build with sanitizers.
constexpr std::size_t find_from(std::string_view text, std::string_view wanted, std::size_t from) {
  if (!std::is_constant_evaluated()) {
    return text.find(wanted, from);
  }
  for (std::size_t at = from; at + wanted.size() <= text.size(); ++at) {
    if (text.substr(at, wanted.size()) == wanted) {
      return at;
    }
  }
  return std::string_view::npos;
}

// The places of the directory's distinct lines (the text after each line's first
// " - "), folded, in directory order; lines that are equal once folded stand
// once, as the first of them. The folded places stand back to back in one text,
// each ended by a line feed, which no folded text holds, so that one scan of it
// finds every place that holds a text, and no match runs from one place into the
// next.
class PlaceIndex {
 public:
  // Place i is folded_places[starts[i]] up to its line feed, before starts[i + 1].
  constexpr PlaceIndex(std::string_view folded_places, std::span<const std::uint16_t> starts)
      : folded_places_(folded_places), starts_(starts) {}

  // Calls visit with the position of each place that holds the folded text, in order.
  template <typename Visit>
  constexpr void for_each_match(const FoldedText& text, Visit visit) const {
    const std::string_view wanted = text.text();
    if (text.matches_nothing() || wanted.size() < kMinSearchLength) {
      return;
    }
    for (std::size_t at = find_from(folded_places_, wanted, 0); at != std::string_view::npos;) {
      // The place that holds this match, then on from the next place.
      const auto next = static_cast<std::size_t>(
          std::upper_bound(starts_.begin(), starts_.end(), at) - starts_.begin());
      visit(next - 1);
      at = next == starts_.size() ? std::string_view::npos
                                  : find_from(folded_places_, wanted, starts_[next]);
    }
  }

 private:
  std::string_view folded_places_;
  std::span<const std::uint16_t> starts_;
};

// The index and each place's line, exact as stored.
class Places {
 public:
  constexpr Places(const PlaceIndex& index, std::span<const std::string_view> lines)
      : index_(index), lines_(lines) {}

  // Each place's line, exact as stored, in directory order.
  [[nodiscard]] constexpr std::span<const std::string_view> lines() const { return lines_; }

  // The lines whose place, folded, holds the text, folded.
  [[nodiscard]] constexpr SearchResults search(std::string_view text) const {
    SearchResults results;
    index_.for_each_match(FoldedText(text), [&](std::size_t i) { results.add(lines_[i]); });
    return results;
  }

 private:
  PlaceIndex index_;
  std::span<const std::string_view> lines_;
};

// The built-in directory's places.
extern const Places kPlaces;

}  // namespace orvalen
