// The lines that a text finds, in orvalen-find's order, each once, as positions
// among the directory's lines.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/directory.hpp"
#include "core/search.hpp"

namespace orvalen::find {

// How a line was found.
enum class FoundBy : std::uint8_t { kCode, kNumber, kPlace, kAll };

struct FoundLine {
  std::uint16_t line;  // where it stands among the directory's lines
  FoundBy found_by;
};

// The lines found for one text, held in place: an entry's lines, a number's
// line, then each place at most once.
class FoundLines {
 public:
  static constexpr std::size_t kCapacity = kMaxLinesPerEntry + 1 + kMaxSearchResults;

  void add(std::size_t line, FoundBy found_by) {
    lines_[count_++] = {.line = static_cast<std::uint16_t>(line), .found_by = found_by};
  }
  [[nodiscard]] std::span<const FoundLine> lines() const { return {lines_.data(), count_}; }
  [[nodiscard]] bool empty() const { return count_ == 0; }

 private:
  // Only the first count_ are ever read: filling the rest would cost more than
  // a search of most texts.
  std::array<FoundLine, kCapacity> lines_;  // NOLINT(cppcoreguidelines-pro-type-member-init)
  std::size_t count_ = 0;
};

// The lines that the text finds, each once: the entry that the command finds for
// the text, then the whole number's line, then the places.
[[nodiscard]] FoundLines lines_found(std::string_view text);

}  // namespace orvalen::find
