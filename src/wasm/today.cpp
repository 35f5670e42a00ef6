// The module of today's numbering plan, for JavaScript: find from today's plan
// alone, which the package asks beside the library module's find of the
// directory, and loads only then, so that a caller of lookup() or search()
// never pays for its tables. The caller's text crosses as in codes.cpp; a
// record's texts stay in the module's memory, where the caller reads them.
#include "core/today.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "caller_text.hpp"
#include "core/questions.hpp"
#include "core/records.hpp"

namespace orvalen {
namespace {

// What the last find found, two units a record: its position among today's
// records, plus how it was found times 1024 and its kind times 4096; and where
// the match lies in the place, plus its size times 256, both in UTF-16 units, as
// the caller's strings count (none for a record without a mark).
inline constexpr std::size_t kUnitsPerRecord = 2;
std::array<std::uint16_t, kUnitsPerRecord * Records::kCapacity> found_records{};
static_assert(today::kRecordCount <= 1024, "a record's position outgrows its bits");

// How many UTF-16 units the first bytes of a place's UTF-8 make: each byte that
// begins a character makes one, and a four-byte character's makes two.
constexpr std::size_t utf16_units_in(std::string_view place, std::size_t bytes) {
  std::size_t units = 0;
  for (std::size_t at = 0; at < bytes; ++at) {
    const auto byte = static_cast<unsigned char>(place[at]);
    units += (byte & 0xC0U) == 0x80U ? 0 : byte >= 0xF0U ? 2 : 1;
  }
  return units;
}
static_assert(utf16_units_in("C\xC3\xB4te", 5) == 4 && utf16_units_in("\xF0\x9F\x98\x80!", 5) == 3);

void write_record(std::size_t at, const FoundLine& found, const Record& record) {
  const std::size_t start = record.marks.empty() ? 0 : record.marks[0].start;
  const std::size_t end = record.marks.empty() ? 0 : record.marks[0].end;
  const std::size_t mark_start = utf16_units_in(record.place, start);
  const std::size_t mark_size = utf16_units_in(record.place, end) - mark_start;
  std::uint16_t* const units = found_records.data() + at * kUnitsPerRecord;
  units[0] = static_cast<std::uint16_t>((found.line - Records::kFirstToday) |
                                        static_cast<std::size_t>(found.found_by) << 10U |
                                        static_cast<std::size_t>(found.kind) << 12U);
  units[1] = static_cast<std::uint16_t>(mark_start | mark_size << 8U);
}

// A record's texts, as the caller reads them: where each starts in the module's
// memory and its size in bytes, the line's, the region's and the country's; the
// sizes of the code and the place, which begin the line, in UTF-16 units; then
// where each time zone starts, and its size.
inline constexpr std::size_t kTextsBeforeZones = 4;
std::array<std::uint32_t, 2 * (kTextsBeforeZones + today::kMaxZonesOfRecord)> record_texts{};

std::uint32_t address_of(std::string_view text) {
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast)
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(text.data()));
}

std::uint32_t write_records(const Records& records) {
  for (std::size_t i = 0; i < records.size(); ++i) {
    write_record(i, records.lines()[i], records[i]);
  }
  return static_cast<std::uint32_t>(records.size());
}

// What the library module read of a text, as the caller copies it here.
TextReading given_reading{};

}  // namespace
}  // namespace orvalen

// find from today's plan: how many records the caller's text of length units
// gives (the first given of which it wrote to text_chunk()); they are then at
// found_records(), in find's order.
extern "C" __attribute__((export_name("find_records"))) std::uint32_t orvalen_find_records(
    std::uint32_t length, std::uint32_t given) {
  return orvalen::write_records(
      orvalen::find_records_of<orvalen::Sources::kTodayOnly>(orvalen::CallerText(length, given)));
}

// The same for a text that the library module read, whose reading the caller
// copied to reading() (reading_size() bytes, the library module's own size,
// which the caller checks): the text is not read again.
extern "C" __attribute__((export_name("reading"))) orvalen::TextReading* orvalen_reading() {
  return &orvalen::given_reading;
}
extern "C" __attribute__((export_name("reading_size"))) std::uint32_t orvalen_reading_size() {
  return sizeof(orvalen::TextReading);
}
extern "C" __attribute__((export_name("find_records_of_reading"))) std::uint32_t
orvalen_find_records_of_reading() {
  return orvalen::write_records(
      orvalen::find_records_of_reading<orvalen::Sources::kTodayOnly>(orvalen::given_reading));
}
extern "C" __attribute__((export_name("found_records"))) const std::uint16_t*
orvalen_found_records() {
  return orvalen::found_records.data();
}

// The texts of today's record at this position (record_texts' layout, above):
// how many time zones it has; none past the records.
extern "C" __attribute__((export_name("record_texts"))) std::uint32_t orvalen_record_texts(
    std::uint32_t position) {
  if (position >= orvalen::today::kRecordCount) {
    return 0;
  }
  const orvalen::Record record = orvalen::today::record_at(position);
  std::uint32_t* at = orvalen::record_texts.data();
  for (const std::string_view text : {record.line, record.region, record.country}) {
    *at++ = orvalen::address_of(text);
    *at++ = static_cast<std::uint32_t>(text.size());
  }
  *at++ = static_cast<std::uint32_t>(record.code.size());
  *at++ = static_cast<std::uint32_t>(orvalen::utf16_units_in(record.place, record.place.size()));
  for (const std::string_view zone : record.time_zones) {
    *at++ = orvalen::address_of(zone);
    *at++ = static_cast<std::uint32_t>(zone.size());
  }
  return static_cast<std::uint32_t>(record.time_zones.size());
}
extern "C" __attribute__((export_name("record_texts_data"))) const std::uint32_t*
orvalen_record_texts_data() {
  return orvalen::record_texts.data();
}
