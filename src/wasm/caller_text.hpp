// The library module's edge, for JavaScript, as its two halves share it: the
// caller's text, which crosses as UTF-16 units a chunk at a time. codes.cpp
// answers codes; places.cpp finds places and whole numbers.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "core/utf8.hpp"

namespace orvalen {

// The caller's reader of its text: the next units, up to capacity of them,
// copied to units; 0 once the text is over. It is a function of the caller's in
// a slot of the module's exported table, set (set_text_reader) before the caller
// hands over a text longer than a chunk, rather than an import: an engine
// compiles a wrapper for each function import along with the module, which costs
// more than compiling all the rest of it, and most callers never need one.
using TextReader = std::uint32_t (*)(char16_t* units, std::uint32_t capacity);
inline TextReader text_reader = nullptr;

// The caller's text, a chunk at a time: a long run of leading blanks is read
// through, and nothing after what decides the query is read at all. The caller
// writes the first chunk before it calls find, so that a short text crosses from
// JavaScript to the module and back once.
inline std::array<char16_t, 64> text_chunk{};

class CallerUnits {
 public:
  CallerUnits(std::uint32_t length, std::uint32_t given)
      : size_(std::min<std::size_t>(given, text_chunk.size())),
        left_(length - std::min(length, given)) {}

  [[gnu::always_inline]] unsigned next() {
    if (at_ == size_) {
      if (left_ == 0) {
        return 0;
      }
      const auto wanted = static_cast<std::uint32_t>(std::min(left_, text_chunk.size()));
      size_ = text_reader(text_chunk.data(), wanted);
      left_ = size_ == wanted ? left_ - wanted : 0;
      at_ = 0;
      if (size_ == 0) {
        return 0;
      }
    }
    return text_chunk[at_++];
  }

  [[nodiscard]] bool over() const { return at_ == size_ && left_ == 0; }

  // Passes over the units that follow in the chunk while each is a or b.
  [[gnu::always_inline]] void skip(unsigned a, unsigned b) {
    while (at_ < size_ && (text_chunk[at_] == a || text_chunk[at_] == b)) {
      ++at_;
    }
  }

 private:
  std::size_t size_;
  std::size_t at_ = 0;
  std::size_t left_;
};

// The caller's text as the core reads it: its characters, a surrogate pair one
// character, as C++'s UTF-8 and Python's str hold it.
class CallerText : public Utf16Points<CallerUnits> {
 public:
  CallerText(std::uint32_t length, std::uint32_t given)
      : Utf16Points<CallerUnits>(CallerUnits(length, given)) {}
};

}  // namespace orvalen
