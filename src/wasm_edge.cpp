// The library module's edge, for JavaScript: the text of a code arrives as UTF-16
// units, as a JavaScript string holds them, pulled from the caller only as far as
// the query needs them; every answer, key and line stays in the module's memory,
// where the caller reads its bytes. A few plain functions, no binding generator.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "blocks.hpp"
#include "questions.hpp"
#include "search.hpp"

// The caller gives this: the next units of the text, up to capacity of them, copied
// to units; 0 once the text is over.
extern "C" __attribute__((import_module("orvalen"), import_name("read_units"))) std::uint32_t
orvalen_read_units(char16_t* units, std::uint32_t capacity);

namespace orvalen {
namespace {

// The caller's text, a chunk at a time: a long run of leading blanks is read
// through, and nothing after what decides the query is read at all. The caller
// writes the first chunk before it calls find, so that a short text crosses from
// JavaScript to the module and back once.
std::array<char16_t, 64> text_chunk{};

class CallerText {
 public:
  CallerText(std::uint32_t length, std::uint32_t given)
      : size_(std::min<std::size_t>(given, text_chunk.size())),
        left_(length - std::min(length, given)) {}

  unsigned next() {
    if (at_ == size_) {
      if (left_ == 0) {
        return 0;
      }
      const auto wanted = static_cast<std::uint32_t>(std::min(left_, text_chunk.size()));
      size_ = orvalen_read_units(text_chunk.data(), wanted);
      left_ = size_ == wanted ? left_ - wanted : 0;
      at_ = 0;
      if (size_ == 0) {
        return 0;
      }
    }
    return text_chunk[at_++];
  }

  [[nodiscard]] bool over() const { return at_ == size_ && left_ == 0; }

 private:
  std::size_t size_;
  std::size_t at_ = 0;
  std::size_t left_;
};

// Up to four units of a short text, from the call's own arguments.
class ArgumentUnits {
 public:
  static constexpr std::size_t kUnits = 4;
  constexpr ArgumentUnits(std::uint32_t length, std::array<unsigned, kUnits> units)
      : units_(units), length_(std::min<std::size_t>(length, kUnits)) {}

  constexpr unsigned next() { return at_ < length_ ? units_[at_++] : 0; }
  [[nodiscard]] constexpr bool over() const { return at_ == length_; }

 private:
  std::array<unsigned, kUnits> units_;
  std::size_t length_;
  std::size_t at_ = 0;
};

// A position in range: an entry's, or the not-found answer's.
std::size_t clamp(std::uint32_t position) { return std::min<std::size_t>(position, kEntryCount); }

// What the last search found: the places' positions, in order, and where each
// one's match lies in its line (its start, and its size times 256).
std::array<std::uint16_t, kMaxSearchResults> found_places{};
std::array<std::uint16_t, kMaxSearchResults> found_marks{};

}  // namespace
}  // namespace orvalen

// Where the caller writes the first units of its text, and how many it may.
extern "C" __attribute__((export_name("text_chunk"))) char16_t* orvalen_text_chunk() {
  return orvalen::text_chunk.data();
}
extern "C" __attribute__((export_name("text_chunk_size"))) std::uint32_t orvalen_text_chunk_size() {
  return static_cast<std::uint32_t>(orvalen::text_chunk.size());
}

// The position that find gives for a text of up to four units, handed over as
// arguments rather than through memory: the common case, a code as typed, in one
// call. Units past length are not read.
extern "C" __attribute__((export_name("find_short"))) std::uint32_t orvalen_find_short(
    std::uint32_t length, std::uint32_t unit0, std::uint32_t unit1, std::uint32_t unit2,
    std::uint32_t unit3) {
  using orvalen::ArgumentUnits;
  return static_cast<std::uint32_t>(orvalen::position_of(
      ArgumentUnits(length, {unit0 & 0xFFFFU, unit1 & 0xFFFFU, unit2 & 0xFFFFU, unit3 & 0xFFFFU})));
}

// The position that find gives for the caller's text of length units, the first
// given of which it wrote to text_chunk(), formed as the orvalen command forms its
// one argument: an entry's, or entry_count() for none.
extern "C" __attribute__((export_name("find"))) std::uint32_t orvalen_find(std::uint32_t length,
                                                                           std::uint32_t given) {
  return static_cast<std::uint32_t>(orvalen::position_of(orvalen::CallerText(length, given)));
}

extern "C" __attribute__((export_name("entry_count"))) std::uint32_t orvalen_entry_count() {
  return orvalen::kEntryCount;
}

// The heading of every answer: the title line and the empty line, each ended by
// CRLF.
extern "C" __attribute__((export_name("heading_data"))) const char* orvalen_heading_data() {
  return orvalen::blocks::kHeading.data();
}
extern "C" __attribute__((export_name("heading_size"))) std::uint32_t orvalen_heading_size() {
  return static_cast<std::uint32_t>(orvalen::blocks::kHeading.size());
}

// The block of lines that follows the heading in the answer at a position: an
// entry's, or the not-found line at entry_count(); each line ended by CRLF.
extern "C" __attribute__((export_name("block_data"))) const char* orvalen_block_data(
    std::uint32_t position) {
  return orvalen::blocks::block_at(orvalen::clamp(position)).data();
}
extern "C" __attribute__((export_name("block_size"))) std::uint32_t orvalen_block_size(
    std::uint32_t position) {
  return static_cast<std::uint32_t>(orvalen::blocks::block_at(orvalen::clamp(position)).size());
}

// An entry's key; nothing past the entries.
extern "C" __attribute__((export_name("key_data"))) const char* orvalen_key_data(
    std::uint32_t position) {
  return position < orvalen::kEntryCount ? orvalen::blocks::key_at(position).data() : nullptr;
}
extern "C" __attribute__((export_name("key_size"))) std::uint32_t orvalen_key_size(
    std::uint32_t position) {
  return position < orvalen::kEntryCount
             ? static_cast<std::uint32_t>(orvalen::blocks::key_at(position).size())
             : 0;
}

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
