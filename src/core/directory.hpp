// The directory of dialling codes: every entry the program can answer, and find.
#pragma once

#if __cplusplus < 202002L
#error "orvalen's headers need C++20: compile with -std=c++20 or later"
#endif

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace orvalen {

// Limits that every entry keeps; the tables are checked against them when they compile.
inline constexpr std::size_t kMaxKeyLength = 3;
inline constexpr std::size_t kMaxLinesPerEntry = 13;
inline constexpr std::size_t kMaxLineLength = 71;

struct DirectoryEntry {
  std::string_view key;
  std::span<const std::string_view> lines;
};

// A line is its code, " - " and its place.
inline constexpr std::string_view kPlaceMark = " - ";

// Where a line's place starts: after its first " - ", or at its end where it has
// none. A plain walk: GCC cannot evaluate the library's find in a constant
// expression in a build with sanitizers.
constexpr std::size_t place_start(std::string_view line) {
  for (std::size_t at = 0; at + kPlaceMark.size() <= line.size(); ++at) {
    if (std::string_view(line.data() + at, kPlaceMark.size()) == kPlaceMark) {
      return at + kPlaceMark.size();
    }
  }
  return line.size();
}

// A key of up to kMaxKeyLength bytes packed with its length into one word, so that
// comparing two keys is one comparison. No key packs to kNoKey.
using PackedKey = std::uint32_t;
inline constexpr PackedKey kNoKey = 0;

constexpr PackedKey pack_key(std::string_view text) {
  if (text.empty() || text.size() > kMaxKeyLength) {
    return kNoKey;
  }
  PackedKey packed = static_cast<PackedKey>(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    packed |= static_cast<PackedKey>(static_cast<unsigned char>(text[i])) << (8 * (i + 1));
  }
  return packed;
}

// find's index: an open-addressing hash table of packed keys, built at compile time.
// Each slot holds an entry's position plus one, or kEmptySlot. A key lives in its
// home slot or in the first free slot after it, so a search stops at the first
// empty slot.
using IndexSlot = std::uint16_t;
inline constexpr IndexSlot kEmptySlot = 0;
inline constexpr unsigned kIndexBits = 10;
inline constexpr std::size_t kIndexSlots = std::size_t{1} << kIndexBits;

constexpr std::size_t home_slot(PackedKey key) {
  // Fibonacci hashing: the top bits of the product spread the keys' few distinct bits.
  return static_cast<std::uint32_t>(key * 0x9E3779B1U) >> (32 - kIndexBits);
}

constexpr std::size_t next_slot(std::size_t slot) { return (slot + 1) % kIndexSlots; }

// Fills an empty index with the packed keys' positions, each in its home slot or
// the first free slot after it.
constexpr void fill_index(std::span<const PackedKey> packed_keys,
                          std::span<IndexSlot, kIndexSlots> index) {
  for (std::size_t i = 0; i < packed_keys.size(); ++i) {
    std::size_t slot = home_slot(packed_keys[i]);
    while (index[slot] != kEmptySlot) {
      slot = next_slot(slot);
    }
    index[slot] = static_cast<IndexSlot>(i + 1);
  }
}

// The position of the entry whose key equals the query byte for byte, or
// packed_keys.size() when there is none. Keys are unique, so this is the first such
// entry in directory order; the index finds it without testing the keys before it.
constexpr std::size_t find_position(std::string_view query, std::span<const PackedKey> packed_keys,
                                    std::span<const IndexSlot, kIndexSlots> index) {
  const PackedKey wanted = pack_key(query);
  if (wanted != kNoKey) {
    for (std::size_t slot = home_slot(wanted); index[slot] != kEmptySlot; slot = next_slot(slot)) {
      const std::size_t position = index[slot] - 1U;
      if (packed_keys[position] == wanted) {
        return position;
      }
    }
  }
  return packed_keys.size();
}

// The ordered entries, their packed keys at the same positions, and the index.
class Directory {
 public:
  constexpr Directory(std::span<const DirectoryEntry> entries,
                      std::span<const PackedKey> packed_keys,
                      std::span<const IndexSlot, kIndexSlots> index)
      : entries_(entries), packed_keys_(packed_keys), index_(index) {}

  [[nodiscard]] constexpr std::span<const DirectoryEntry> entries() const { return entries_; }

  // The entry whose key equals the query byte for byte; nullptr when there is none.
  [[nodiscard]] constexpr const DirectoryEntry* find(std::string_view query) const {
    const std::size_t position = find_position(query, packed_keys_, index_);
    return position < entries_.size() ? &entries_[position] : nullptr;
  }

 private:
  std::span<const DirectoryEntry> entries_;
  std::span<const PackedKey> packed_keys_;
  std::span<const IndexSlot, kIndexSlots> index_;
};

// The built-in directory: area codes, then country codes, then regions.
extern const Directory kDirectory;

}  // namespace orvalen
