// The library module's edge, for JavaScript: the text of a code arrives as UTF-16
// units, as a JavaScript string holds them, pulled from the caller only as far as
// the query needs them; every answer, key and line stays in the module's memory,
// where the caller reads its bytes. A few plain functions, no binding generator.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "caller_text.hpp"
#include "core/blocks.hpp"
#include "core/questions.hpp"

namespace orvalen {
namespace {

// A position in range: an entry's, or the not-found answer's.
std::size_t clamp(std::uint32_t position) { return std::min<std::size_t>(position, kEntryCount); }

// find's tables are made once, as the caller initializes the module (_initialize).
[[gnu::constructor]] void load_tables() { loaded::load(); }

}  // namespace
}  // namespace orvalen

// The position that find gives for the caller's text of length units, the first
// given of which it wrote to text_chunk(), formed as the orvalen command forms its
// one argument: an entry's, or entry_count() for none.
extern "C" __attribute__((export_name("find"), flatten)) std::uint32_t orvalen_find(
    std::uint32_t length, std::uint32_t given) {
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
  return position < orvalen::kEntryCount
             ? orvalen::blocks::key_at(orvalen::tables::kPackedKeys, position).data()
             : nullptr;
}
extern "C" __attribute__((export_name("key_size"))) std::uint32_t orvalen_key_size(
    std::uint32_t position) {
  return position < orvalen::kEntryCount
             ? static_cast<std::uint32_t>(
                   orvalen::blocks::key_at(orvalen::tables::kPackedKeys, position).size())
             : 0;
}
