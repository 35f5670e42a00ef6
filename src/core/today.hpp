// Today's numbering plan as find answers from it, built at compile time from the
// generated tables (data/today/plan.hpp): a record for each North American area
// code with a place, then one for each region of each calling code, each with
// the line that orvalen-find prints for it ("646 - New York, United States
// [today]"), and the index that finds them by place. Internal to the core, as
// built_places.hpp is; the directory's tables stand apart and never change.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "compile_time.hpp"
#include "data/today/plan.hpp"
#include "data/today/services.hpp"
#include "number.hpp"
#include "place_index_builder.hpp"
#include "records.hpp"
#include "search.hpp"

namespace orvalen::today {

using data::today::kAreaCodes;
using data::today::kCallingCodes;
using data::today::kRegionNames;

// What every today line ends with, so that a person and grep -v tell it apart,
// and what stands between a place and its country where they differ.
inline constexpr std::string_view kTodayMark = " [today]";
inline constexpr std::string_view kCountryMark = ", ";
// The region of a calling code of no country.
inline constexpr std::string_view kNoCountry = "001";

// ---- Blank-separated lists, as the tables write regions, zones and prefixes ----

template <typename Visit>
constexpr void for_each_word(std::string_view list, Visit visit) {
  std::size_t start = 0;
  while (start < list.size()) {
    std::size_t end = start;
    while (end < list.size() && list[end] != ' ') {
      ++end;
    }
    visit(std::string_view(list.data() + start, end - start));
    start = end + 1;
  }
}

constexpr std::size_t count_words(std::string_view list) {
  std::size_t count = 0;
  for_each_word(list, [&](std::string_view) { ++count; });
  return count;
}

// ---- The records, as the tables give them: what each record is made of ----

struct RecordFields {
  std::string_view code;
  std::string_view place;
  std::string_view region;
  std::string_view country;     // empty for a code of no country
  std::string_view time_zones;  // blank-separated
  bool is_area = false;
};

// Each region's names by its two letters, so that laying out the records
// looks each region up in one step, as a compiler counts them.
inline constexpr std::size_t kLetters = 26;
inline constexpr std::size_t kRegionSlots = kLetters * kLetters + 1;  // and one for none

constexpr std::size_t region_slot(std::string_view region) {
  return region.size() == 2 && region[0] >= 'A' && region[0] <= 'Z' && region[1] >= 'A' &&
                 region[1] <= 'Z'
             ? static_cast<std::size_t>(region[0] - 'A') * kLetters +
                   static_cast<std::size_t>(region[1] - 'A')
             : kRegionSlots - 1;
}

consteval std::array<std::uint16_t, kRegionSlots> names_by_region() {
  std::array<std::uint16_t, kRegionSlots> names{};
  names.fill(UINT16_MAX);
  for (std::size_t i = 0; i < kRegionNames.size(); ++i) {
    names[region_slot(kRegionNames[i].region)] = static_cast<std::uint16_t>(i);
  }
  return names;
}
inline constexpr std::array<std::uint16_t, kRegionSlots> kNamesByRegion = names_by_region();

constexpr const data::today::RegionName& names_of(std::string_view region) {
  const std::uint16_t names = kNamesByRegion[region_slot(region)];
  if (names == UINT16_MAX) {
    table_is_wrong("a region of today's plan has no name");
  }
  return kRegionNames[names];
}

constexpr std::string_view service_of(std::string_view code) {
  for (const data::today::Service& service : data::today::kServices) {
    if (service.code == code) {
      return service.name;
    }
  }
  table_is_wrong("a calling code of no country has no service's name");
  return {};
}

consteval std::size_t count_country_records() {
  std::size_t count = 0;
  for (const data::today::CallingCode& code : kCallingCodes) {
    count += count_words(code.regions);
  }
  return count;
}

inline constexpr std::size_t kAreaRecordCount = kAreaCodes.size();
inline constexpr std::size_t kRecordCount = kAreaRecordCount + count_country_records();

// Calls visit(fields) for each record in order: the area codes', then each
// calling code's regions', its main region first.
template <typename Visit>
constexpr void for_each_record_fields(Visit visit) {
  for (const data::today::AreaCode& area : kAreaCodes) {
    visit(RecordFields{.code = area.code,
                       .place = area.place,
                       .region = area.region,
                       .country = names_of(area.region).name,
                       .time_zones = area.time_zones,
                       .is_area = true});
  }
  for (const data::today::CallingCode& code : kCallingCodes) {
    for_each_word(code.regions, [&](std::string_view region) {
      if (region == kNoCountry) {
        visit(RecordFields{.code = code.code,
                           .place = service_of(code.code),
                           .region = region,
                           .country = {},
                           .time_zones = code.time_zones,
                           .is_area = false});
        return;
      }
      const data::today::RegionName& names = names_of(region);
      visit(
          RecordFields{.code = code.code,
                       .place = names.name,
                       .region = region,
                       .country = names.name,
                       .time_zones = names.time_zones.empty() ? code.time_zones : names.time_zones,
                       .is_area = false});
    });
  }
}

consteval std::array<RecordFields, kRecordCount> all_record_fields() {
  std::array<RecordFields, kRecordCount> all{};
  std::size_t next = 0;
  for_each_record_fields([&](const RecordFields& fields) { all[next++] = fields; });
  return all;
}
inline constexpr std::array<RecordFields, kRecordCount> kRecordFields = all_record_fields();

// ---- Each record's line ----

constexpr bool shows_country(const RecordFields& fields) {
  return !fields.country.empty() && fields.country != fields.place;
}

constexpr std::size_t line_size(const RecordFields& fields) {
  return fields.code.size() + kPlaceMark.size() + fields.place.size() +
         (shows_country(fields) ? kCountryMark.size() + fields.country.size() : 0) +
         kTodayMark.size();
}

consteval std::size_t lines_size() {
  std::size_t size = 0;
  for (const RecordFields& fields : kRecordFields) {
    size += line_size(fields);
  }
  return size;
}

struct Lines {
  std::array<char, lines_size()> bytes;
  std::array<std::uint16_t, kRecordCount + 1> starts;
};

consteval Lines lay_out_lines() {
  Lines lines{};
  std::size_t end = 0;
  const auto put = [&](std::string_view text) {
    for (const char c : text) {
      lines.bytes[end++] = c;
    }
  };
  for (std::size_t i = 0; i < kRecordCount; ++i) {
    const RecordFields& fields = kRecordFields[i];
    lines.starts[i] = static_cast<std::uint16_t>(end);
    put(fields.code);
    put(kPlaceMark);
    put(fields.place);
    if (shows_country(fields)) {
      put(kCountryMark);
      put(fields.country);
    }
    put(kTodayMark);
  }
  lines.starts[kRecordCount] = static_cast<std::uint16_t>(end);
  return lines;
}
inline constexpr Lines kLines = lay_out_lines();
static_assert(kLines.bytes.size() <= UINT16_MAX, "today's lines outgrow their starts");

constexpr std::string_view line_of(std::size_t record) {
  return {kLines.bytes.data() + kLines.starts[record],
          static_cast<std::size_t>(kLines.starts[record + 1] - kLines.starts[record])};
}

// ---- Each record's time zones, by the positions of their names ----

using data::today::kTimeZones;

// Every zone once, in byte order, so that a zone's position is found by halves.
consteval bool zones_stand_once_in_order() {
  for (std::size_t i = 1; i < kTimeZones.size(); ++i) {
    if (!(kTimeZones[i - 1] < kTimeZones[i])) {
      return false;
    }
  }
  return true;
}
static_assert(zones_stand_once_in_order(), "today's time zones are not each once, in order");

consteval std::size_t zone_names_size() {
  std::size_t size = 0;
  for (const std::string_view zone : kTimeZones) {
    size += zone.size();
  }
  return size;
}

struct ZoneNames {
  std::array<char, zone_names_size()> bytes;
  std::array<std::uint16_t, kTimeZones.size() + 1> starts;
};

consteval ZoneNames lay_out_zone_names() {
  ZoneNames names{};
  std::size_t end = 0;
  for (std::size_t i = 0; i < kTimeZones.size(); ++i) {
    names.starts[i] = static_cast<std::uint16_t>(end);
    for (const char c : kTimeZones[i]) {
      names.bytes[end++] = c;
    }
  }
  names.starts[kTimeZones.size()] = static_cast<std::uint16_t>(end);
  return names;
}
inline constexpr ZoneNames kZoneNames = lay_out_zone_names();

constexpr std::uint16_t zone_position(std::string_view zone) {
  const auto* at = std::lower_bound(kTimeZones.begin(), kTimeZones.end(), zone);
  if (at == kTimeZones.end() || *at != zone) {
    table_is_wrong("a time zone of today's plan is not in its list of zones");
  }
  return static_cast<std::uint16_t>(at - kTimeZones.begin());
}

consteval std::size_t count_zones() {
  std::size_t count = 0;
  for (const RecordFields& fields : kRecordFields) {
    count += count_words(fields.time_zones);
  }
  return count;
}

// Each record's zones in turn, and where each record's start (and the end).
struct RecordZones {
  std::array<std::uint16_t, count_zones()> positions;
  std::array<std::uint16_t, kRecordCount + 1> starts;
};

consteval RecordZones lay_out_record_zones() {
  RecordZones zones{};
  std::size_t next = 0;
  for (std::size_t i = 0; i < kRecordCount; ++i) {
    zones.starts[i] = static_cast<std::uint16_t>(next);
    for_each_word(kRecordFields[i].time_zones,
                  [&](std::string_view zone) { zones.positions[next++] = zone_position(zone); });
  }
  zones.starts[kRecordCount] = static_cast<std::uint16_t>(next);
  return zones;
}
inline constexpr RecordZones kRecordZones = lay_out_record_zones();

constexpr std::size_t zone_count_of(std::size_t record) {
  return kRecordZones.starts[record + 1] - kRecordZones.starts[record];
}

// The most zones that one record has, for a caller that copies them.
consteval std::size_t most_zones_of_a_record() {
  std::size_t most = 0;
  for (std::size_t i = 0; i < kRecordCount; ++i) {
    most = std::max(most, zone_count_of(i));
  }
  return most;
}
inline constexpr std::size_t kMaxZonesOfRecord = most_zones_of_a_record();
static_assert(kMaxZonesOfRecord <= UINT8_MAX, "a record's zones outgrow their count");

// ---- Each record as find reads it ----

// Where the record's country stands in its line: after the place where they
// differ, else the place itself; nowhere for a code of no country.
constexpr std::size_t country_start_of(const RecordFields& fields) {
  const std::size_t place = fields.code.size() + kPlaceMark.size();
  return shows_country(fields)    ? place + fields.place.size() + kCountryMark.size()
         : fields.country.empty() ? 0
                                  : place;
}

consteval std::array<TodayLine, kRecordCount> today_lines() {
  std::array<TodayLine, kRecordCount> lines{};
  for (std::size_t i = 0; i < kRecordCount; ++i) {
    const RecordFields& fields = kRecordFields[i];
    if (line_of(i).size() > UINT8_MAX || fields.region.size() > 3) {
      table_is_wrong("a line or a region of today's plan outgrows its record");
    }
    TodayLine& line = lines[i];
    line.line_start = kLines.starts[i];
    line.line_size = static_cast<std::uint8_t>(line_of(i).size());
    line.code_size = static_cast<std::uint8_t>(fields.code.size());
    line.place_size = static_cast<std::uint8_t>(fields.place.size());
    line.country_start = static_cast<std::uint8_t>(country_start_of(fields));
    line.country_size = static_cast<std::uint8_t>(fields.country.size());
    line.kind = fields.is_area ? Kind::kArea : Kind::kCountry;
    for (std::size_t c = 0; c < fields.region.size(); ++c) {
      line.region[c] = fields.region[c];
    }
    line.region_size = static_cast<std::uint8_t>(fields.region.size());
    line.zone_count = static_cast<std::uint8_t>(zone_count_of(i));
    line.zones_start = kRecordZones.starts[i];
  }
  return lines;
}
inline constexpr std::array<TodayLine, kRecordCount> kTodayLines = today_lines();

inline constexpr TodayTables kTodayTables{
    .lines = std::string_view(kLines.bytes.data(), kLines.bytes.size()),
    .records = kTodayLines,
    .zone_names = std::string_view(kZoneNames.bytes.data(), kZoneNames.bytes.size()),
    .zone_starts = kZoneNames.starts,
    .record_zones = kRecordZones.positions};

// Today's record at this position, as a code finds it.
constexpr Record record_at(std::size_t position) {
  return Records::today_record(kTodayTables, position,
                               {.line = 0,
                                .kind = Kind::kArea,
                                .found_by = FoundBy::kCode,
                                .mark_start = 0,
                                .mark_size = 0});
}

// Each record reads back as the tables give it.
consteval bool records_read_as_their_fields() {
  for (std::size_t i = 0; i < kRecordCount; ++i) {
    const RecordFields& fields = kRecordFields[i];
    const Record record = record_at(i);
    if (record.line != line_of(i) || record.code != fields.code || record.place != fields.place ||
        record.region != fields.region || record.country != fields.country ||
        record.time_zones.size() != count_words(fields.time_zones)) {
      return false;
    }
    std::size_t z = 0;
    bool same = true;
    for_each_word(fields.time_zones,
                  [&](std::string_view zone) { same = same && record.time_zones[z++] == zone; });
    if (!same) {
      return false;
    }
  }
  return true;
}
static_assert(records_read_as_their_fields());
static_assert(kRecordCount <= Records::kMaxTodayRecords, "today's plan outgrows find's records");
static_assert(built::kLineCount <= Records::kFirstToday, "the directory's lines reach today's");

// ---- Find by code ----

inline constexpr std::uint16_t kNoRecord = UINT16_MAX;
static_assert(kRecordCount < kNoRecord);

constexpr std::size_t area_slot(std::string_view code) { return number::code_value(code); }

// The record of each three-digit area code, or kNoRecord.
consteval std::array<std::uint16_t, 1000> area_records() {
  std::array<std::uint16_t, 1000> records{};
  records.fill(kNoRecord);
  for (std::size_t i = 0; i < kAreaRecordCount; ++i) {
    const std::string_view code = kRecordFields[i].code;
    if (code.size() != 3 || !std::all_of(code.begin(), code.end(), is_digit) ||
        records[area_slot(code)] != kNoRecord) {
      table_is_wrong("an area code of today's plan is not three digits, or stands twice");
    }
    records[area_slot(code)] = static_cast<std::uint16_t>(i);
  }
  return records;
}
inline constexpr std::array<std::uint16_t, 1000> kAreaRecords = area_records();

// The records of each calling code, by its slot (number::code_slot): the first
// and how many; each code's regions stand together.
struct CodeRecords {
  std::array<std::uint16_t, number::kCodeSlots> first;
  std::array<std::uint8_t, number::kCodeSlots> count;
};

consteval CodeRecords code_records() {
  CodeRecords records{};
  records.first.fill(kNoRecord);
  for (std::size_t i = kAreaRecordCount; i < kRecordCount; ++i) {
    const std::size_t slot = number::code_slot(kRecordFields[i].code);
    if (records.first[slot] == kNoRecord) {
      records.first[slot] = static_cast<std::uint16_t>(i);
    } else if (records.first[slot] + records.count[slot] != i) {
      table_is_wrong("a calling code of today's plan stands twice");
    }
    ++records.count[slot];
  }
  return records;
}
inline constexpr CodeRecords kCodeRecords = code_records();

// Calls visit(record) for each record of the calling code, where it is one.
template <typename Visit>
constexpr void for_each_record_of_code(std::string_view code, Visit visit) {
  if (code.empty() || code.size() > number::kMaxCodeLength ||
      !std::all_of(code.begin(), code.end(), is_digit)) {
    return;
  }
  const std::size_t slot = number::code_slot(code);
  for (std::size_t i = 0; i < kCodeRecords.count[slot]; ++i) {
    visit(std::size_t{kCodeRecords.first[slot]} + i);
  }
}

// Which row of the leading digits each record's region has, if one: a byte a
// record, so that a run reads no more of the tables than it asks of them
// (kRecordFields is the compiler's alone).
inline constexpr std::uint8_t kNoLeading = UINT8_MAX;
consteval std::array<std::uint8_t, kRecordCount> leading_rows() {
  std::array<std::uint8_t, kRecordCount> rows{};
  rows.fill(kNoLeading);
  for (std::size_t i = 0; i < kRecordCount; ++i) {
    for (std::size_t row = 0; row < data::today::kLeadingDigits.size(); ++row) {
      if (!kRecordFields[i].is_area &&
          data::today::kLeadingDigits[row].region == kRecordFields[i].region) {
        rows[i] = static_cast<std::uint8_t>(row);
      }
    }
  }
  return rows;
}
inline constexpr std::array<std::uint8_t, kRecordCount> kLeadingRows = leading_rows();
static_assert(data::today::kLeadingDigits.size() < kNoLeading);

// Each row's prefixes as numbers, each with its count of digits, so that a
// number's first digits are compared as one value for each prefix.
inline constexpr std::size_t kMaxPrefixes = 20;
inline constexpr std::size_t kMaxPrefixDigits = Dialled::kKeptDigits - number::kMaxCodeLength;
struct Prefixes {
  std::array<std::uint32_t, kMaxPrefixes> values;
  std::array<std::uint8_t, kMaxPrefixes> sizes;
  std::size_t count;
};

consteval std::array<Prefixes, data::today::kLeadingDigits.size()> leading_prefixes() {
  std::array<Prefixes, data::today::kLeadingDigits.size()> rows{};
  for (std::size_t row = 0; row < rows.size(); ++row) {
    for_each_word(data::today::kLeadingDigits[row].prefixes, [&](std::string_view prefix) {
      Prefixes& prefixes = rows[row];
      if (prefixes.count == kMaxPrefixes || prefix.empty() || prefix.size() > kMaxPrefixDigits ||
          !std::all_of(prefix.begin(), prefix.end(), is_digit)) {
        table_is_wrong("a region's leading digits are more than the number reader keeps");
      }
      prefixes.values[prefixes.count] = static_cast<std::uint32_t>(number::code_value(prefix));
      prefixes.sizes[prefixes.count++] = static_cast<std::uint8_t>(prefix.size());
    });
  }
  return rows;
}
inline constexpr std::array<Prefixes, data::today::kLeadingDigits.size()> kLeadingPrefixes =
    leading_prefixes();

// A number's digits after its code, as the values of its first one to
// kMaxPrefixDigits of them.
struct FirstDigits {
  std::array<std::uint32_t, kMaxPrefixDigits + 1> values{};
  std::size_t size = 0;

  constexpr explicit FirstDigits(std::string_view digits)
      : size(std::min(digits.size(), kMaxPrefixDigits)) {
    for (std::size_t i = 0; i < size; ++i) {
      values[i + 1] = values[i] * 10 + static_cast<std::uint32_t>(digits[i] - '0');
    }
  }
};

// The record's region's numbers begin with one of its prefixes.
constexpr bool begins_with_a_prefix(const FirstDigits& digits, std::size_t record) {
  const std::uint8_t row = kLeadingRows[record];
  if (row == kNoLeading) {
    return false;
  }
  const Prefixes& prefixes = kLeadingPrefixes[row];
  for (std::size_t i = 0; i < prefixes.count; ++i) {
    if (prefixes.sizes[i] <= digits.size &&
        digits.values[prefixes.sizes[i]] == prefixes.values[i]) {
      return true;
    }
  }
  return false;
}

// Calls visit(record) for each record that a whole number leads to: an area
// code's; or of those of its calling code, the regions whose leading digits the
// number begins with, else every one, the main region first.
template <typename Visit>
constexpr void for_each_record_of_number(const Dialled& dialled, Visit visit) {
  if (!dialled.found()) {
    return;
  }
  if (dialled.area) {
    if (const std::uint16_t record = kAreaRecords[area_slot(dialled.code())]; record != kNoRecord) {
      visit(std::size_t{record});
    }
    return;
  }
  const FirstDigits first(dialled.after_code());
  bool any_begins = false;
  for_each_record_of_code(dialled.code(), [&](std::size_t record) {
    any_begins = any_begins || begins_with_a_prefix(first, record);
  });
  for_each_record_of_code(dialled.code(), [&](std::size_t record) {
    if (!any_begins || begins_with_a_prefix(first, record)) {
      visit(record);
    }
  });
}

// Calls visit(record) for each record of a code as typed: an area code's, then
// its calling code's regions.
template <typename Visit>
constexpr void for_each_record_of_typed_code(std::string_view code, Visit visit) {
  if (code.size() == 3 && std::all_of(code.begin(), code.end(), is_digit)) {
    if (const std::uint16_t record = kAreaRecords[area_slot(code)]; record != kNoRecord) {
      visit(std::size_t{record});
    }
  }
  for_each_record_of_code(code, visit);
}

// ---- Find by place ----

// The names that search finds each record by: its place, and a region's other
// name ("UK", "Czech Republic"). Each is one line of the index, folded.
struct Name {
  std::string_view text;
  std::uint16_t record;
  bool is_place;  // the record's own place, where a match can be marked
};

constexpr std::string_view other_name_of(const RecordFields& fields) {
  return fields.is_area || fields.country.empty() ? std::string_view()
                                                  : names_of(fields.region).other_name;
}

consteval std::size_t count_names() {
  std::size_t count = 0;
  for (const RecordFields& fields : kRecordFields) {
    count += other_name_of(fields).empty() ? 1U : 2U;
  }
  return count;
}
inline constexpr std::size_t kNameCount = count_names();

consteval std::array<Name, kNameCount> all_names() {
  std::array<Name, kNameCount> all{};
  std::size_t next = 0;
  for (std::size_t i = 0; i < kRecordCount; ++i) {
    all[next++] = {kRecordFields[i].place, static_cast<std::uint16_t>(i), true};
    if (const std::string_view other = other_name_of(kRecordFields[i]); !other.empty()) {
      all[next++] = {other, static_cast<std::uint16_t>(i), false};
    }
  }
  return all;
}
inline constexpr std::array<Name, kNameCount> kNames = all_names();

// Each name folded as search compares it, which it matches as the directory's
// places: every name folds whole, to at least what a search needs.
consteval FoldedText folded_name(std::size_t i) {
  const FoldedText folded(kNames[i].text);
  if (folded.matches_nothing() || folded.text().size() < kMinSearchLength) {
    table_is_wrong("a name of today's plan folds to nothing that search can find");
  }
  return folded;
}

consteval std::size_t name_lines_size() {
  std::size_t size = 0;
  for (std::size_t i = 0; i < kNameCount; ++i) {
    size += folded_name(i).text().size() + 1;
  }
  return size;
}

// The folded names, each ended by CR, as the index reads its lines.
struct NameLines {
  std::array<char, name_lines_size()> bytes;
  std::array<std::uint16_t, kNameCount> starts;
};

consteval NameLines lay_out_name_lines() {
  NameLines lines{};
  std::size_t end = 0;
  for (std::size_t i = 0; i < kNameCount; ++i) {
    lines.starts[i] = static_cast<std::uint16_t>(end);
    const FoldedText folded = folded_name(i);
    for (const char c : folded.text()) {
      lines.bytes[end++] = c;
    }
    lines.bytes[end++] = '\r';
  }
  return lines;
}
inline constexpr NameLines kNameLines = lay_out_name_lines();

inline constexpr built::PlaceLines kNamePlaceLines{
    std::string_view(kNameLines.bytes.data(), kNameLines.bytes.size()), kNameLines.starts, false};

inline constexpr std::size_t kNameWordStarts = built::count_served_word_starts(kNamePlaceLines);
// Found, then sorted, each in a constant expression of its own, as each takes
// most of what a compiler evaluates in one.
inline constexpr std::array<std::uint16_t, kNameWordStarts> kNameServedStarts =
    built::served_word_starts_of<kNameWordStarts>(kNamePlaceLines);
inline constexpr std::array<std::uint16_t, kNameWordStarts> kNameWordStartsSorted =
    built::sorted_folded_starts(kNamePlaceLines.bytes, kNameServedStarts);
using NameNearRuns =
    built::BasicNearRuns<built::count_near_runs(kNamePlaceLines.bytes, kNameWordStartsSorted),
                         built::longest_served_word(kNamePlaceLines.bytes, kNameWordStartsSorted)>;
static_assert(built::longest_near_run(kNamePlaceLines.bytes, kNameWordStartsSorted) <= UINT8_MAX,
              "a run of equal words outgrows its count");
inline constexpr NameNearRuns kNameNearRuns =
    built::near_runs_of<NameNearRuns>(kNamePlaceLines.bytes, kNameWordStartsSorted);
inline constexpr built::FirstCharacterStarts kNameFirstCharacterStarts =
    built::first_character_starts(kNamePlaceLines.bytes, kNameWordStartsSorted);

using NameIndex = BasicPlaceIndex<kNameCount>;
inline constexpr NameIndex kNameIndex{
    kNamePlaceLines.bytes, kNameLines.starts,   kNameWordStartsSorted,   kNameNearRuns.firsts,
    kNameNearRuns.counts,  kNameNearRuns.kinds, kNameNearRuns.by_length, kNameFirstCharacterStarts};

// Calls found(record, mark) for each name that the folded text finds, in order,
// the mark being where it matched in the folded name, or of no size where the
// name is not the record's place; true where they are the nearest spelling.
// Each name's record, and whether it is the record's place, as a run reads them.
struct NameRecords {
  std::array<std::uint16_t, kNameCount> records;
  std::array<bool, kNameCount> is_place;
};
consteval NameRecords name_records() {
  NameRecords records{};
  for (std::size_t i = 0; i < kNameCount; ++i) {
    records.records[i] = kNames[i].record;
    records.is_place[i] = kNames[i].is_place;
  }
  return records;
}
inline constexpr NameRecords kNameRecords = name_records();

template <typename Found>
constexpr bool for_each_record_of_place(const FoldedText& text, Found found) {
  return kNameIndex.for_each_found(text, [&](std::size_t name, Mark mark) {
    found(std::size_t{kNameRecords.records[name]}, kNameRecords.is_place[name] ? mark : Mark{});
  });
}

}  // namespace orvalen::today
