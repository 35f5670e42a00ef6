// What a run writes: standard output through the room's output, in as few
// writes as it fills, and one-line reports on standard error.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>
#include <string_view>

#include "io.hpp"

namespace orvalen::find_command {

// The bytes from one place in a text to another, both within it. Unlike substr
// it has no way to throw: the command links no C++ runtime.
constexpr std::string_view between(std::string_view text, std::size_t from, std::size_t to) {
  return {text.data() + from, to - from};
}

// Bytes to where they go, a word at a time: most pieces of a line of output are
// a few bytes long, and a call of the C library's memcpy costs more to start than
// such a copy takes (musl's most of all). The last word, or the last two halves
// of a short piece, may overlap what came before: they write the same bytes again,
// where a byte at a time would take a step for each.
template <typename Word>
inline void copy_word(const char* from, char* to) {
  Word word{};
  std::memcpy(&word, from, sizeof word);
  std::memcpy(to, &word, sizeof word);
}

// Sixteen bytes, which a compiler copies with one vector register.
struct Block {
  std::uint64_t low;
  std::uint64_t high;
};

inline void copy_bytes(std::string_view bytes, char* to) {
  const char* from = bytes.data();
  const std::size_t size = bytes.size();
  if (size >= sizeof(Block)) {
    const std::size_t last = size - sizeof(Block);
    for (std::size_t at = 0; at < last; at += sizeof(Block)) {
      copy_word<Block>(from + at, to + at);
    }
    copy_word<Block>(from + last, to + last);
  } else if (size >= sizeof(std::uint64_t)) {
    copy_word<std::uint64_t>(from, to);
    copy_word<std::uint64_t>(from + size - sizeof(std::uint64_t),
                             to + size - sizeof(std::uint64_t));
  } else if (size >= sizeof(std::uint32_t)) {
    copy_word<std::uint32_t>(from, to);
    copy_word<std::uint32_t>(from + size - sizeof(std::uint32_t),
                             to + size - sizeof(std::uint32_t));
  } else if (size >= sizeof(std::uint16_t)) {
    copy_word<std::uint16_t>(from, to);
    copy_word<std::uint16_t>(from + size - sizeof(std::uint16_t),
                             to + size - sizeof(std::uint16_t));
  } else if (size == 1) {
    *to = *from;
  }
}

// Standard output through the room's output, one write when it fills and at
// each flush. After a write fails nothing more is written; error() tells why.
class Output {
 public:
  Output(const Io& io, std::span<char> room) : io_(io), room_(room) {}

  void put(std::string_view bytes) {
    if (bytes.size() > room_.size() - size_) {
      flush();
      if (bytes.size() > room_.size()) {
        write(bytes);
        return;
      }
    }
    copy_bytes(bytes, room_.data() + size_);
    size_ += bytes.size();
  }

  void put(char c) {
    if (size_ == room_.size()) {
      flush();
      if (room_.empty()) {
        write({&c, 1});
        return;
      }
    }
    room_[size_++] = c;
  }

  void flush() {
    write({room_.data(), size_});
    size_ = 0;
  }

  [[nodiscard]] unsigned error() const { return error_; }

 private:
  void write(std::string_view bytes) {
    if (error_ == 0 && !bytes.empty()) {
      error_ = io_.write_out(bytes);
    }
  }

  const Io& io_;
  std::span<char> room_;
  std::size_t size_ = 0;
  unsigned error_ = 0;
};

// What a run found, and whether it failed (after its report).
struct Outcome {
  bool found = false;
  bool failed = false;
};

// One line on standard error: the program's name, then the parts.
void report(const Io& io, std::initializer_list<std::string_view> parts);

// A count in decimal, for a report.
struct Decimal {
  explicit Decimal(std::size_t value) {
    do {
      digits[--start] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value != 0);
  }
  [[nodiscard]] std::string_view text() const {
    return {digits.data() + start, digits.size() - start};
  }
  std::array<char, 20> digits{};
  std::size_t start = digits.size();
};

}  // namespace orvalen::find_command
