// A set of the numbers below kSize, a bit each, that allocates nothing and may be
// made at compile time: the codes of a plan, the lines or records that a find
// has met. Internal to the core.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace orvalen {

template <std::size_t kSize>
class Bits {
 public:
  constexpr void add(std::size_t i) { words_[i / 64] |= bit_of(i); }
  [[nodiscard]] constexpr bool has(std::size_t i) const {
    return (words_[i / 64] >> (i % 64) & 1U) != 0;
  }
  // Adds i; true where it was not there before.
  constexpr bool add_new(std::size_t i) {
    std::uint64_t& word = words_[i / 64];
    const bool had = (word & bit_of(i)) != 0;
    word |= bit_of(i);
    return !had;
  }
  friend constexpr bool operator==(const Bits&, const Bits&) = default;

 private:
  static constexpr std::uint64_t bit_of(std::size_t i) { return std::uint64_t{1} << (i % 64); }

  std::array<std::uint64_t, (kSize + 63) / 64> words_{};
};

}  // namespace orvalen
