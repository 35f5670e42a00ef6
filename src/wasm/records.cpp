// The library module's edge for find, every question at once, for JavaScript: the
// caller's text crosses as in codes.cpp, and the records stay in the module's
// memory, where the caller reads them.
#include "core/records.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "caller_text.hpp"
#include "core/blocks.hpp"
#include "core/built_directory.hpp"
#include "core/directory.hpp"
#include "core/questions.hpp"

namespace orvalen {
namespace {

// What the last find found, four units a record: the entry of its line; the
// line's place in the entry, plus how it was found times 16 and its kind times
// 64; where the match lies in the place, plus its size times 256; and where the
// code ends in the line, plus where the place starts times 256.
inline constexpr std::size_t kUnitsPerRecord = 4;
std::array<std::uint16_t, kUnitsPerRecord * Records::kCapacity> found_records{};

// A line of an entry, read from the entry's block as the caller reads it.
std::string_view line_of(std::size_t entry, std::size_t line) {
  std::size_t start = blocks::kBlocks.starts[entry];
  for (std::size_t skipped = 0; skipped < line; ++skipped) {
    start += blocks::line_from(start).size() + kLineEnd.size();
  }
  return blocks::line_from(start);
}

void write_record(std::size_t at, const FoundLine& found) {
  const auto firsts = built::kEntryFirstLines;
  const auto entry = static_cast<std::size_t>(
      std::upper_bound(firsts.begin(), firsts.end(), found.line) - firsts.begin() - 1);
  const std::size_t line = found.line - firsts[entry];
  const std::size_t place = place_start(line_of(entry, line));
  const bool marked = found.found_by == FoundBy::kPlace || found.found_by == FoundBy::kNear;
  const std::size_t mark_start = marked ? found.mark_start - place : 0;
  std::uint16_t* const units = found_records.data() + at * kUnitsPerRecord;
  units[0] = static_cast<std::uint16_t>(entry);
  units[1] = static_cast<std::uint16_t>(line | static_cast<std::size_t>(found.found_by) << 4U |
                                        static_cast<std::size_t>(found.kind) << 6U);
  units[2] = static_cast<std::uint16_t>(mark_start | std::size_t{found.mark_size} << 8U);
  units[3] = static_cast<std::uint16_t>((place - kPlaceMark.size()) | place << 8U);
}

}  // namespace
}  // namespace orvalen

// find: how many records the caller's text of length units gives (the first
// given of which it wrote to text_chunk()); they are then at found_records(), in
// find's order.
extern "C" __attribute__((export_name("find_records"))) std::uint32_t orvalen_find_records(
    std::uint32_t length, std::uint32_t given) {
  const orvalen::Records records = orvalen::find_records_of(orvalen::CallerText(length, given));
  for (std::size_t i = 0; i < records.size(); ++i) {
    orvalen::write_record(i, records.lines()[i]);
  }
  return static_cast<std::uint32_t>(records.size());
}
extern "C" __attribute__((export_name("found_records"))) const std::uint16_t*
orvalen_found_records() {
  return orvalen::found_records.data();
}
