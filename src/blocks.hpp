// The directory laid out at compile time for a library that hands its bytes to a
// caller: every entry's lines as one block of text, the answers' heading once,
// each entry's key, and where each place's line starts. The library module for
// JavaScript reads its answers from here; it holds no other copy of the lines.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "answer.hpp"
#include "answer_lines.hpp"
#include "built_places.hpp"
#include "directory.hpp"
#include "search.hpp"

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

constexpr std::array<char, kHeadingSize> kHeading = lay_out_heading();

// An entry's key: the bytes of its packed form that follow the length byte, on a
// little-endian machine, as WebAssembly's is, so that the keys are held once.
static_assert(std::endian::native == std::endian::little, "keys are read from packed keys");
inline std::string_view key_at(std::size_t position) {
  const PackedKey& packed = built::kPackedKeys[position];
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
  // Where each place's line starts in bytes; it ends at its CR.
  std::array<std::uint16_t, built::kPlaceCount> place_lines;
};

consteval Blocks lay_out_blocks() {
  Blocks blocks{};
  std::size_t end = 0;
  std::size_t block = 0;
  std::size_t line = 0;
  std::size_t place = 0;
  for_each_answer_lines([&](std::span<const std::string_view> lines) {
    blocks.starts[block++] = static_cast<std::uint16_t>(end);
    for (const std::string_view text : lines) {
      if (block <= built::kEntryCount && built::kFirstOfTheirFold[line++]) {
        blocks.place_lines[place++] = static_cast<std::uint16_t>(end);
      }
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

constexpr Blocks kBlocks = lay_out_blocks();
static_assert(kBlocks.bytes.size() <= UINT16_MAX, "the blocks outgrow their starts");

// The block of the answer at a position: an entry's, or the not-found line's.
constexpr std::string_view block_at(std::size_t position) {
  const std::size_t start = kBlocks.starts[position];
  return {kBlocks.bytes.data() + start, kBlocks.starts[position + 1] - start};
}

// A place's line, by its position among the places.
constexpr std::string_view place_line(std::size_t position) {
  const char* start = kBlocks.bytes.data() + kBlocks.place_lines[position];
  std::size_t size = 0;
  while (start[size] != '\r') {
    ++size;
  }
  return {start, size};
}

// The places folded on first use, from the lines that the blocks hold, by the
// library's own fold: a library that reads its lines from here carries room for
// the folded places, not a second copy of them.
class PlacesFoldedOnFirstUse {
 public:
  PlaceIndex index() {
    if (!folded_) {
      built::fold_places_into(places_, [](std::size_t i) { return place_line(i); });
      folded_ = true;
    }
    return built::index_of(places_);
  }

 private:
  built::FoldedPlaces places_{};
  bool folded_ = false;
};

}  // namespace orvalen::blocks
