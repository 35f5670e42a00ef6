// What --each has found for the short lines it has read, so that a line that
// comes again (a column of codes, a log that names the same places) costs one
// look-up, not a search. A fixed table, allocated nowhere and never grown: each
// text has one slot, by a hash of its bytes, which a later text of the same slot
// takes over, so that memory stays the same however many lines come.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/records.hpp"

namespace orvalen::find_command {

// A text's records, kept where the text and they fit.
class RememberedFind {
 public:
  static constexpr std::size_t kLongestText = 32;
  static constexpr std::size_t kMostRecords = 32;

  [[nodiscard]] static bool fits(std::string_view text, const Records& records) {
    return text.size() <= kLongestText && records.size() <= kMostRecords;
  }

  // Only where fits(text, records).
  void keep(std::string_view text, const Records& records) {
    used_ = true;
    text_size_ = static_cast<std::uint8_t>(text.size());
    std::copy(text.begin(), text.end(), text_.begin());
    count_ = static_cast<std::uint8_t>(records.size());
    std::copy(records.lines().begin(), records.lines().end(), lines_.begin());
  }

  [[nodiscard]] bool holds(std::string_view text) const {
    return used_ && text.size() == text_size_ &&
           std::equal(text.begin(), text.end(), text_.begin());
  }

  [[nodiscard]] std::span<const FoundLine> lines() const { return {lines_.data(), count_}; }

 private:
  bool used_ = false;
  std::uint8_t text_size_ = 0;
  std::uint8_t count_ = 0;
  std::array<char, kLongestText> text_{};
  std::array<FoundLine, kMostRecords> lines_{};
};

class RememberedFinds {
 public:
  static constexpr std::size_t kSlots = 1024;

  // The text's slot, which holds(text) where it was kept.
  RememberedFind& slot_for(std::string_view text) { return slots_[hash(text) % kSlots]; }

 private:
  // FNV-1a: a few instructions a byte, and the slots' texts spread evenly.
  static std::uint32_t hash(std::string_view text) {
    std::uint32_t hash = 2166136261U;
    for (const char c : text) {
      hash = (hash ^ static_cast<unsigned char>(c)) * 16777619U;
    }
    return hash;
  }

  std::array<RememberedFind, kSlots> slots_{};
};

}  // namespace orvalen::find_command
