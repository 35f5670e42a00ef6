// The library module's edge for find by place and whole numbers, for JavaScript:
// the caller's text crosses as in codes.cpp, and what is found stays in the
// module's memory, where the caller reads it.
#include <array>
#include <cstddef>
#include <cstdint>

#include "caller_text.hpp"
#include "core/blocks.hpp"
#include "core/questions.hpp"
#include "core/search.hpp"

namespace orvalen {
namespace {

// What the last search found: the places' positions, in order, and where each
// one's match lies in its line (its start, and its size times 256).
std::array<std::uint16_t, kMaxSearchResults> found_places{};
std::array<std::uint16_t, kMaxSearchResults> found_marks{};

}  // namespace
}  // namespace orvalen

// Find by place: how many places the caller's text of length units finds (the
// first given of which it wrote to text_chunk()), once folded; their positions
// are then at found_places(), in directory order, and where each match lies at
// found_marks(). Twice the count, plus one where they are the nearest spelling.
extern "C" __attribute__((export_name("search"))) std::uint32_t orvalen_search(
    std::uint32_t length, std::uint32_t given) {
  std::uint32_t count = 0;
  const bool nearest = orvalen::for_each_place_found(
      orvalen::fold(orvalen::CallerText(length, given)),
      [&](std::size_t position, orvalen::Mark mark) {
        orvalen::found_places[count] = static_cast<std::uint16_t>(position);
        orvalen::found_marks[count++] = static_cast<std::uint16_t>(mark.start | mark.size << 8U);
      });
  return 2 * count + (nearest ? 1 : 0);
}
extern "C" __attribute__((export_name("found_places"))) const std::uint16_t*
orvalen_found_places() {
  return orvalen::found_places.data();
}
extern "C" __attribute__((export_name("found_marks"))) const std::uint16_t* orvalen_found_marks() {
  return orvalen::found_marks.data();
}

// A place's line, by its position; nothing past the places.
extern "C" __attribute__((export_name("place_line_data"))) const char* orvalen_place_line_data(
    std::uint32_t position) {
  return position < orvalen::kPlaceCount
             ? orvalen::blocks::line_from(orvalen::kPlaceLineStarts[position]).data()
             : nullptr;
}
extern "C" __attribute__((export_name("place_line_size"))) std::uint32_t orvalen_place_line_size(
    std::uint32_t position) {
  return position < orvalen::kPlaceCount
             ? static_cast<std::uint32_t>(
                   orvalen::blocks::line_from(orvalen::kPlaceLineStarts[position]).size())
             : 0;
}

// A whole number, the caller's text of length units (the first given of which it
// wrote to text_chunk()): the line it leads to, as its entry's position times 16
// plus the line's within the entry, or entry_count() times 16 for none.
extern "C" __attribute__((export_name("lookup_number"))) std::uint32_t orvalen_lookup_number(
    std::uint32_t length, std::uint32_t given) {
  const orvalen::LineAt at = orvalen::number_line_of(orvalen::CallerText(length, given));
  return at.found() ? at.entry * 16U + at.line : orvalen::kEntryCount * 16U;
}
