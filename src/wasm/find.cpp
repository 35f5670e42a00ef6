// The library module's edge for find, every question at once, for JavaScript: the
// caller's text crosses as in codes.cpp, and the records stay in the module's
// memory, where the caller reads them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "caller_text.hpp"
#include "core/blocks.hpp"
#include "core/built_directory.hpp"
#include "core/directory.hpp"
#include "core/questions.hpp"
#include "core/records.hpp"

namespace orvalen {
namespace {

// What the last find found, three units a record: the position of its line
// among the directory's lines, plus how it was found times 512 and its kind
// times 2048; where the match lies in the place, plus its size times 256 (no
// size for a record without a mark); and
// where the code ends in the line, plus where the place starts times 256.
inline constexpr std::size_t kUnitsPerRecord = 3;
std::array<std::uint16_t, kUnitsPerRecord * Records::kCapacity> found_records{};
static_assert(built::kLineCount <= 512, "a line's position outgrows its bits");

TextReading last_reading{};

// Where a line's place starts: its code is a key's length at most, so its " - "
// lies within the first bytes of it in the blocks.
inline constexpr std::size_t kCodeAndMark = kMaxKeyLength + kPlaceMark.size();
constexpr std::size_t place_start_of(std::size_t line) {
  return place_start({blocks::kBlocks.bytes.data() + blocks::kLineStarts[line], kCodeAndMark});
}

consteval bool every_place_starts_where_its_line_says() {
  for (std::size_t line = 0; line < built::kLineCount; ++line) {
    if (place_start_of(line) != place_start(built::kLines[line])) {
      return false;
    }
  }
  return true;
}
static_assert(every_place_starts_where_its_line_says());

void write_record(std::size_t at, const FoundLine& found) {
  const std::size_t place = place_start_of(found.line);
  const std::size_t mark_start = is_marked(found.found_by) ? found.mark_start - place : 0;
  std::uint16_t* const units = found_records.data() + at * kUnitsPerRecord;
  units[0] =
      static_cast<std::uint16_t>(found.line | static_cast<std::size_t>(found.found_by) << 9U |
                                 static_cast<std::size_t>(found.kind) << 11U);
  units[1] = static_cast<std::uint16_t>(mark_start | std::size_t{found.mark_size} << 8U);
  units[2] = static_cast<std::uint16_t>((place - kPlaceMark.size()) | place << 8U);
}

}  // namespace
}  // namespace orvalen

// find: how many records the caller's text of length units gives (the first
// given of which it wrote to text_chunk()); they are then at found_records(), in
// find's order. What the text read as stays at reading(), reading_size() bytes,
// for the module of today's plan, to which the caller hands it, so that a text
// is read once for both.
extern "C" __attribute__((export_name("find_records"))) std::uint32_t orvalen_find_records(
    std::uint32_t length, std::uint32_t given) {
  orvalen::last_reading = orvalen::reading_of(orvalen::CallerText(length, given));
  const orvalen::Records records =
      orvalen::find_records_of_reading<orvalen::Sources::kDirectoryOnly>(orvalen::last_reading);
  for (std::size_t i = 0; i < records.size(); ++i) {
    orvalen::write_record(i, records.lines()[i]);
  }
  return static_cast<std::uint32_t>(records.size());
}
extern "C" __attribute__((export_name("found_records"))) const std::uint16_t*
orvalen_found_records() {
  return orvalen::found_records.data();
}
extern "C" __attribute__((export_name("reading"))) const orvalen::TextReading* orvalen_reading() {
  return &orvalen::last_reading;
}
extern "C" __attribute__((export_name("reading_size"))) std::uint32_t orvalen_reading_size() {
  return sizeof(orvalen::TextReading);
}

// A line, by its position among the directory's lines; nothing past them.
extern "C" __attribute__((export_name("line_data"))) const char* orvalen_line_data(
    std::uint32_t position) {
  return position < orvalen::kLineCount
             ? orvalen::blocks::line_from(orvalen::blocks::kLineStarts[position]).data()
             : nullptr;
}
extern "C" __attribute__((export_name("line_size"))) std::uint32_t orvalen_line_size(
    std::uint32_t position) {
  return position < orvalen::kLineCount
             ? static_cast<std::uint32_t>(
                   orvalen::blocks::line_from(orvalen::blocks::kLineStarts[position]).size())
             : 0;
}
