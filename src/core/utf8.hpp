// Text outside the core's bytes, UTF-16 units or code points, as the UTF-8 bytes
// that the core reads: the one conversion that every bridge and the Windows edge
// share.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace orvalen {

// A UTF-16 unit's or a code point's UTF-8 bytes, a lone surrogate's as if it were
// a character; how many there are.
inline constexpr std::size_t kMaxUtf8Bytes = 4;
constexpr std::size_t utf8_of(unsigned unit, std::array<char, kMaxUtf8Bytes>& bytes) {
  const auto byte = [](unsigned value) { return static_cast<char>(value); };
  if (unit < 0x80U) {
    bytes[0] = byte(unit);
    return 1;
  }
  if (unit < 0x800U) {
    bytes[0] = byte(0xC0U | (unit >> 6U));
    bytes[1] = byte(0x80U | (unit & 0x3FU));
    return 2;
  }
  if (unit < 0x10000U) {
    bytes[0] = byte(0xE0U | (unit >> 12U));
    bytes[1] = byte(0x80U | ((unit >> 6U) & 0x3FU));
    bytes[2] = byte(0x80U | (unit & 0x3FU));
    return 3;
  }
  bytes[0] = byte(0xF0U | (unit >> 18U));
  bytes[1] = byte(0x80U | ((unit >> 12U) & 0x3FU));
  bytes[2] = byte(0x80U | ((unit >> 6U) & 0x3FU));
  bytes[3] = byte(0x80U | (unit & 0x3FU));
  return 4;
}

// UTF-16 units, or code points, as the bytes a query is formed from: each ASCII
// unit is its own byte, every other unit its UTF-8 form (a lone surrogate as if it
// were a character), all bytes from 128 up, so that no text outside ASCII, such as
// fullwidth digits, ever becomes a key. A unit is read only when its first byte
// is wanted.
template <typename Units>
class Utf8Bytes {
 public:
  constexpr explicit Utf8Bytes(Units units) : units_(units) {}

  // The next byte, or '\0' once the units are over. An ASCII unit, as most
  // are, is its own byte; another's bytes after its first wait in a word, not
  // an array, so that a loop over the bytes keeps them where it works.
  [[gnu::always_inline]] constexpr char next() {
    if (left_ > 0) {
      const auto byte = static_cast<char>(rest_ & 0xFFU);
      rest_ >>= 8U;
      --left_;
      return byte;
    }
    const unsigned unit = units_.next();
    if (unit < 0x80U) {
      return static_cast<char>(unit);
    }
    const Split split = split_of(unit);
    rest_ = split.rest;
    left_ = split.left;
    return split.first;
  }

  // Whether every byte has been given: a NUL unit gives '\0' too.
  [[nodiscard]] constexpr bool over() const { return left_ == 0 && units_.over(); }

  // Passes over what follows while it is the ASCII a or b, where the units can,
  // as far as they can; never over a byte that is left of a unit.
  [[gnu::always_inline]] constexpr void skip(char a, char b) {
    if constexpr (requires { units_.skip(0U, 0U); }) {
      if (left_ == 0) {
        units_.skip(static_cast<unsigned char>(a), static_cast<unsigned char>(b));
      }
    }
  }

 private:
  // A unit's UTF-8 bytes: the first, and the rest as next() keeps them. Apart
  // from the bytes' state, which may then stay in registers.
  struct Split {
    char first;
    std::uint32_t rest;
    std::uint8_t left;
  };
  static constexpr Split split_of(unsigned unit) {
    std::array<char, kMaxUtf8Bytes> bytes{};
    const std::size_t size = utf8_of(unit, bytes);
    std::uint32_t rest = 0;
    for (std::size_t i = size; i-- > 1;) {
      rest = rest << 8U | static_cast<unsigned char>(bytes[i]);
    }
    return {.first = bytes[0], .rest = rest, .left = static_cast<std::uint8_t>(size - 1)};
  }

  Units units_;
  std::uint32_t rest_ = 0;  // the bytes still to give, the next lowest
  std::uint8_t left_ = 0;   // how many
};

// UTF-16's surrogates: a high one and the low one after it stand for one code
// point past U+FFFF.
constexpr bool is_high_surrogate(unsigned unit) { return unit >= 0xD800U && unit < 0xDC00U; }
constexpr bool is_low_surrogate(unsigned unit) { return unit >= 0xDC00U && unit < 0xE000U; }
constexpr unsigned point_of_surrogates(unsigned high, unsigned low) {
  return 0x10000U + ((high - 0xD800U) << 10U) + (low - 0xDC00U);
}

// UTF-16 units as code points: a high surrogate and the low one after it are
// one character, as the other languages' strings hold it (an emoji ends a word
// as any character outside a place does); a lone surrogate stays a unit of its
// own, which no place or number holds.
template <typename Units>
class Utf16Points {
 public:
  constexpr explicit Utf16Points(Units units) : units_(units) {}

  [[gnu::always_inline]] constexpr unsigned next() {
    const unsigned unit = has_pending_ ? pending_ : units_.next();
    has_pending_ = false;
    if (!is_high_surrogate(unit) || units_.over()) {
      return unit;
    }
    const unsigned low = units_.next();
    if (is_low_surrogate(low)) {
      return point_of_surrogates(unit, low);
    }
    pending_ = low;
    has_pending_ = true;
    return unit;
  }

  [[nodiscard]] constexpr bool over() const { return !has_pending_ && units_.over(); }

  // Passes over the units that follow while each is a or b, as far as the units
  // can.
  [[gnu::always_inline]] constexpr void skip(unsigned a, unsigned b) {
    if constexpr (requires { units_.skip(0U, 0U); }) {
      if (!has_pending_) {
        units_.skip(a, b);
      }
    }
  }

 private:
  Units units_;
  unsigned pending_ = 0;
  bool has_pending_ = false;
};

// UTF-8 a byte at a time, as a WHATWG TextDecoder reads it: point(p) for each
// whole code point, ASCII too, and invalid() for each maximal ill-formed
// subsequence, where the decoder writes one U+FFFD. A byte that cannot go on with
// the sequence before it ends that sequence and is read afresh.
class Utf8Decoder {
 public:
  template <typename Point, typename Invalid>
  constexpr void push(unsigned char byte, Point&& point, Invalid&& invalid) {
    if (need_ > 0) {
      if (byte >= low_ && byte <= high_) {
        point_ = (point_ << 6U) | (byte & 0x3FU);
        low_ = 0x80;
        high_ = 0xBF;
        if (--need_ == 0) {
          point(point_);
        }
        return;
      }
      need_ = 0;
      invalid();
    }
    if (byte < 0x80U) {
      point(std::uint32_t{byte});
    } else if (byte >= 0xC2U && byte <= 0xF4U) {
      need_ = byte < 0xE0U ? 1 : byte < 0xF0U ? 2 : 3;
      point_ = byte & (byte < 0xE0U ? 0x1FU : byte < 0xF0U ? 0x0FU : 0x07U);
      // The second byte's range rules out overlong forms, surrogates and points
      // past U+10FFFF.
      low_ = byte == 0xE0U ? 0xA0 : byte == 0xF0U ? 0x90 : 0x80;
      high_ = byte == 0xEDU ? 0x9F : byte == 0xF4U ? 0x8F : 0xBF;
    } else {
      invalid();
    }
  }

  // A sequence that the bytes ended inside of.
  [[nodiscard]] constexpr bool unfinished() const { return need_ > 0; }

 private:
  std::uint32_t point_ = 0;
  std::uint8_t need_ = 0;
  std::uint8_t low_ = 0x80;
  std::uint8_t high_ = 0xBF;
};

// Bytes from outside as text: hands each run of well-formed UTF-8 to text() and
// calls invalid() once for each maximal ill-formed subsequence in its place,
// where a WHATWG TextDecoder writes one U+FFFD. A subsequence is a lead byte and
// the continuation bytes that may still follow it (E0 takes A0 to BF next, ED 80
// to 9F, F0 90 to BF, F4 80 to 8F); the byte that breaks it starts afresh.
template <typename Text, typename Invalid>
constexpr void for_each_utf8_run(std::string_view bytes, Text text, Invalid invalid) {
  std::size_t run_start = 0;
  std::size_t at = 0;
  const auto end_run = [&](std::size_t end) {
    if (end > run_start) {
      text(std::string_view(bytes.data() + run_start, end - run_start));
    }
  };
  while (at < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80U) {
      ++at;
      continue;
    }
    std::size_t needed = 0;
    unsigned lower = 0x80U;
    unsigned upper = 0xBFU;
    if (lead >= 0xC2U && lead <= 0xDFU) {
      needed = 1;
    } else if (lead >= 0xE0U && lead <= 0xEFU) {
      needed = 2;
      lower = lead == 0xE0U ? 0xA0U : lower;
      upper = lead == 0xEDU ? 0x9FU : upper;
    } else if (lead >= 0xF0U && lead <= 0xF4U) {
      needed = 3;
      lower = lead == 0xF0U ? 0x90U : lower;
      upper = lead == 0xF4U ? 0x8FU : upper;
    }
    std::size_t next = at + 1;
    std::size_t seen = 0;
    while (seen < needed && next < bytes.size()) {
      const auto continuation = static_cast<unsigned char>(bytes[next]);
      if (continuation < lower || continuation > upper) {
        break;
      }
      lower = 0x80U;
      upper = 0xBFU;
      ++seen;
      ++next;
    }
    if (needed == 0 || seen < needed) {
      end_run(at);
      invalid();
      run_start = next;
    }
    at = next;
  }
  end_run(at);
}

}  // namespace orvalen
