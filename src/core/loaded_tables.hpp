// The tables that find and search read, made as the program runs rather than
// held in it, by the very code that builds them at compile time: for the library
// module for JavaScript, whose every byte crosses the network. Every other build
// reads the compiler's (tables.hpp). A module runs on one thread; internal to
// the core.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "blocks.hpp"
#include "built_directory.hpp"
#include "built_places.hpp"
#include "directory.hpp"
#include "search.hpp"

namespace orvalen::loaded {

inline std::array<PackedKey, built::kEntryCount> packed_keys{};
inline std::array<IndexSlot, kIndexSlots> index{};

// Makes the packed keys and the index: once, as the module loads.
inline void load() {
  for (std::size_t i = 0; i < packed_keys.size(); ++i) {
    packed_keys[i] = blocks::packed_key_of(i);
  }
  fill_index(packed_keys, index);
}

inline std::array<std::uint16_t, built::kServedWordStarts> word_starts{};
inline built::NearRuns near_runs{};
inline bool places_made = false;

inline constinit const PlaceIndex place_index{
    std::string_view(blocks::kBlocks.bytes.data(), blocks::kBlocks.bytes.size()),
    built::kPlaceLineStarts,
    word_starts,
    near_runs.firsts,
    near_runs.counts,
    near_runs.kinds,
    near_runs.by_length,
    built::kFirstCharacterStarts};

// The place index, its tables made on first use: sorting the word starts takes
// longer than all the rest of loading, and most callers never search.
inline const PlaceIndex& places() {
  if (!places_made) {
    word_starts = built::sorted_word_starts();
    near_runs = built::near_runs(word_starts);
    places_made = true;
  }
  return place_index;
}

}  // namespace orvalen::loaded
