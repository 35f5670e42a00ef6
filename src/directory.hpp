// The directory of dialling codes: every entry the program can answer, and find.
#pragma once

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

// A key of up to kMaxKeyLength bytes packed with its length into one word, so that
// find tests each key with a single comparison. No key packs to kNoKey.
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

// The ordered entries and, at the same index, their packed keys.
class Directory {
 public:
  constexpr Directory(std::span<const DirectoryEntry> entries,
                      std::span<const PackedKey> packed_keys)
      : entries_(entries), packed_keys_(packed_keys) {}

  [[nodiscard]] constexpr std::span<const DirectoryEntry> entries() const { return entries_; }

  // The first entry, in directory order, whose key equals the query byte for byte;
  // nullptr when there is none.
  [[nodiscard]] constexpr const DirectoryEntry* find(std::string_view query) const {
    const PackedKey wanted = pack_key(query);
    if (wanted == kNoKey) {
      return nullptr;
    }
    for (std::size_t i = 0; i < packed_keys_.size(); ++i) {
      if (packed_keys_[i] == wanted) {
        return &entries_[i];
      }
    }
    return nullptr;
  }

 private:
  std::span<const DirectoryEntry> entries_;
  std::span<const PackedKey> packed_keys_;
};

// The built-in directory: area codes, then country codes, then regions.
extern const Directory kDirectory;

}  // namespace orvalen
