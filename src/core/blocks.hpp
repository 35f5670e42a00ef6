// The directory laid out at compile time for a library that hands its bytes to a
// caller: every entry's lines as one block of text, the answers' heading once,
// and each entry's key. The library module for JavaScript reads its answers from
// here, and find by place reads the places' lines here too, so that the module
// holds no other copy of the lines.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "answer_lines.hpp"
#include "ascii.hpp"
#include "built_directory.hpp"
#include "directory.hpp"

namespace orvalen::blocks {

inline constexpr std::size_t kHeadingSize = kTitleLine.size() + 2 * kLineEnd.size();

consteval std::array<char, kHeadingSize> lay_out_heading() {
  std::array<char, kHeadingSize> heading{};
  std::size_t end = 0;
  for (const std::string_view part : {kTitleLine, kLineEnd, kLineEnd}) {
    for (const char c : part) {
      heading[end++] = c;
    }
  }
  return heading;
}

inline constexpr std::array<char, kHeadingSize> kHeading = lay_out_heading();

// An entry's key: the bytes of its packed form that follow the length byte, on a
// little-endian machine, as WebAssembly's is, so that the keys are held once.
static_assert(std::endian::native == std::endian::little, "keys are read from packed keys");
inline std::string_view key_at(std::span<const PackedKey> packed_keys, std::size_t position) {
  const PackedKey& packed = packed_keys[position];
  return {reinterpret_cast<const char*>(&packed) + 1,  // NOLINT(*-reinterpret-cast)
          static_cast<std::size_t>(packed & 0xFFU)};
}

// Every entry's lines, each ended by CRLF, back to back, then the not-found
// line's: an answer is the heading (the title line and the empty line) and its
// entry's block, so that the heading is held once, not once for every answer.
consteval std::size_t blocks_size() {
  std::size_t size = 0;
  for_each_answer_lines([&](std::span<const std::string_view> lines) {
    for (const std::string_view line : lines) {
      size += line.size() + kLineEnd.size();
    }
  });
  return size;
}

struct Blocks {
  std::array<char, blocks_size()> bytes;
  std::array<std::uint16_t, kAnswerCount + 1> starts;  // and where the last one ends
};

consteval Blocks lay_out_blocks() {
  Blocks blocks{};
  std::size_t end = 0;
  std::size_t block = 0;
  for_each_answer_lines([&](std::span<const std::string_view> lines) {
    blocks.starts[block++] = static_cast<std::uint16_t>(end);
    for (const std::string_view text : lines) {
      for (const char c : text) {
        blocks.bytes[end++] = c;
      }
      for (const char c : kLineEnd) {
        blocks.bytes[end++] = c;
      }
    }
  });
  blocks.starts[block] = static_cast<std::uint16_t>(end);
  return blocks;
}

inline constexpr Blocks kBlocks = lay_out_blocks();
static_assert(kBlocks.bytes.size() <= UINT16_MAX, "the blocks outgrow their starts");

// Where each of the directory's lines starts in the blocks, at compile time: the
// entries' lines stand in the blocks in the directory's order.
consteval std::array<std::uint16_t, built::kLineCount> lay_out_line_starts() {
  std::array<std::uint16_t, built::kLineCount> starts{};
  std::size_t line = 0;
  for (std::size_t entry = 0; entry < built::kEntryCount; ++entry) {
    std::size_t at = kBlocks.starts[entry];
    for (const std::string_view text : built::kEntries[entry].lines) {
      starts[line++] = static_cast<std::uint16_t>(at);
      at += text.size() + kLineEnd.size();
    }
  }
  return starts;
}

inline constexpr std::array<std::uint16_t, built::kLineCount> kLineStarts = lay_out_line_starts();

// The regions' keys, two letters each, in directory order. A code's key is the
// digits that begin its entry's first line, so that a build which makes its
// packed keys as it loads needs no other copy of them.
inline constexpr std::size_t kRegionKeySize = 2;

consteval std::array<char, kRegionKeySize * data::kRegions.size()> lay_out_region_keys() {
  std::array<char, kRegionKeySize * data::kRegions.size()> keys{};
  for (std::size_t i = 0; i < data::kRegions.size(); ++i) {
    for (std::size_t c = 0; c < kRegionKeySize; ++c) {
      keys[i * kRegionKeySize + c] = data::kRegions[i].key[c];
    }
  }
  return keys;
}

inline constexpr auto kRegionKeys = lay_out_region_keys();

// An entry's packed key, as the blocks and the regions' keys give it.
constexpr PackedKey packed_key_of(std::size_t position) {
  if (position >= built::kCodeEntryCount) {
    const std::size_t at = (position - built::kCodeEntryCount) * kRegionKeySize;
    return pack_key({kRegionKeys.data() + at, kRegionKeySize});
  }
  const char* const line = kBlocks.bytes.data() + kBlocks.starts[position];
  std::size_t digits = 0;
  while (is_digit(line[digits])) {
    ++digits;
  }
  return pack_key({line, digits});
}

consteval bool blocks_give_every_key() {
  for (std::size_t i = 0; i < built::kEntryCount; ++i) {
    if (packed_key_of(i) != built::kPackedKeys[i]) {
      return false;
    }
  }
  return true;
}
static_assert(blocks_give_every_key(), "the blocks and the regions' keys miss an entry's key");

// The block of the answer at a position: an entry's, or the not-found line's.
constexpr std::string_view block_at(std::size_t position) {
  const std::size_t start = kBlocks.starts[position];
  return {kBlocks.bytes.data() + start, kBlocks.starts[position + 1] - start};
}

// The line that starts at this offset of the blocks, up to its CR. A plain walk:
// GCC cannot evaluate the library's find in a constant expression in a build
// with sanitizers.
constexpr std::string_view line_from(std::size_t start) {
  std::size_t size = 0;
  while (kBlocks.bytes[start + size] != '\r') {
    ++size;
  }
  return {kBlocks.bytes.data() + start, size};
}

}  // namespace orvalen::blocks
