// Today's numbering plan as find answers from it: a record for each North
// American area code with a place, then one for each region of each calling
// code, each with the line that orvalen-find prints for it ("646 - New York,
// United States [today]"), and the index that finds them by place. Internal to
// the core, as built_places.hpp is; the directory's tables stand apart and never
// change.
//
// What a record is made of, and how many there are, is read here from the
// generated tables (data/today/plan.hpp); the tables that find reads are laid
// out and proved once, in today_tables.cpp, so that a file which asks of today's
// plan does not build them again.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "compile_time.hpp"
#include "data/today/plan.hpp"
#include "data/today/services.hpp"
#include "number.hpp"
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
// The records that a code or a place finds, and that --all lists.
inline constexpr std::size_t kListedRecordCount = kAreaRecordCount + count_country_records();
// After them, a number's records: each a listed record again, with the zones
// that the longest prefix of the number gives (data::today::kNumberZones).
inline constexpr std::size_t kNumberRecordCount = data::today::kNumberZones.size();
inline constexpr std::size_t kRecordCount = kListedRecordCount + kNumberRecordCount;

// Calls visit(fields) for each listed record in order: the area codes', then
// each calling code's regions', its main region first.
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

// The most zones that one record has, for a caller that copies them.
consteval std::size_t most_zones_of_a_record() {
  std::size_t most = 0;
  for_each_record_fields(
      [&](const RecordFields& fields) { most = std::max(most, count_words(fields.time_zones)); });
  for (const data::today::NumberZones& number : data::today::kNumberZones) {
    most = std::max(most, count_words(number.time_zones));
  }
  return most;
}
inline constexpr std::size_t kMaxZonesOfRecord = most_zones_of_a_record();
static_assert(kMaxZonesOfRecord <= UINT8_MAX, "a record's zones outgrow their count");

// The names that search finds each record by: its place, and a region's other
// name ("UK", "Czech Republic") and three-letter code ("GBR"). Each is one line
// of the index, folded.
constexpr bool is_a_regions_record(const RecordFields& fields) {
  return !fields.is_area && !fields.country.empty();
}
constexpr std::string_view other_name_of(const RecordFields& fields) {
  return is_a_regions_record(fields) ? names_of(fields.region).other_name : std::string_view();
}
constexpr std::string_view alpha3_of(const RecordFields& fields) {
  return is_a_regions_record(fields) ? names_of(fields.region).alpha3 : std::string_view();
}

consteval std::size_t count_names() {
  std::size_t count = 0;
  for_each_record_fields([&](const RecordFields& fields) {
    count += 1 + (other_name_of(fields).empty() ? 0U : 1U) + (alpha3_of(fields).empty() ? 0U : 1U);
  });
  return count;
}
inline constexpr std::size_t kNameCount = count_names();

// ---- The tables that find reads, laid out in today_tables.cpp ----

inline constexpr std::uint16_t kNoRecord = UINT16_MAX;
static_assert(kRecordCount < kNoRecord);

// The records of each calling code, by its slot (number::code_slot): the first
// and how many; each code's regions stand together.
struct CodeRecords {
  std::array<std::uint16_t, number::kCodeSlots> first;
  std::array<std::uint8_t, number::kCodeSlots> count;
};

// A region's leading digits as numbers, each with its count of digits, so that
// a number's first digits are compared as one value for each prefix.
inline constexpr std::size_t kMaxPrefixes = 20;
inline constexpr std::size_t kMaxPrefixDigits = 5;
static_assert(number::kMaxCodeLength + kMaxPrefixDigits <= Dialled::kKeptDigits);
struct Prefixes {
  std::array<std::uint32_t, kMaxPrefixes> values;
  std::array<std::uint8_t, kMaxPrefixes> sizes;
  std::size_t count;
};
inline constexpr std::uint8_t kNoLeading = UINT8_MAX;
static_assert(data::today::kLeadingDigits.size() < kNoLeading);

// A number's prefixes that give its record other zones, each as one value: its
// digits after the code as a number, how many they are, and which of the
// number's records it gives. A record's prefixes stand together, in the order
// of their keys (kNumberPrefixKey); kNumberPrefixRuns says where.
inline constexpr std::size_t kMaxNumberPrefixDigits = 6;
static_assert(number::kMaxCodeLength + kMaxNumberPrefixDigits <= Dialled::kKeptDigits);
inline constexpr unsigned kNumberPrefixSizeShift = 20;  // 10^6 < 2^20
inline constexpr unsigned kNumberPrefixRecordShift = 23;
inline constexpr std::uint32_t kNumberPrefixKey =
    (std::uint32_t{1} << kNumberPrefixRecordShift) - 1;
static_assert(kNumberRecordCount <= std::uint32_t{1} << (32 - kNumberPrefixRecordShift));

constexpr std::uint32_t number_prefix_key(std::uint32_t value, std::size_t size) {
  return value | static_cast<std::uint32_t>(size) << kNumberPrefixSizeShift;
}

consteval std::size_t count_number_prefixes() {
  std::size_t count = 0;
  for (const data::today::NumberZones& number : data::today::kNumberZones) {
    count += count_words(number.prefixes);
  }
  return count;
}
inline constexpr std::size_t kNumberPrefixCount = count_number_prefixes();

// The listed records that a number's prefix may narrow, each once: the table's
// rows of one record stand together.
consteval std::size_t count_narrowed_records() {
  std::size_t count = 0;
  for (std::size_t i = 0; i < data::today::kNumberZones.size(); ++i) {
    const data::today::NumberZones& number = data::today::kNumberZones[i];
    count += i == 0 || data::today::kNumberZones[i - 1].code != number.code ||
                     data::today::kNumberZones[i - 1].region != number.region
                 ? 1U
                 : 0U;
  }
  return count;
}
struct NumberPrefixRun {
  std::uint16_t record;  // listed
  std::uint16_t first;   // in kNumberPrefixes
  std::uint16_t count;
  std::uint8_t longest;  // the most digits of any of them
};
inline constexpr std::size_t kNarrowedRecordCount = count_narrowed_records();

// Each name's record, and whether it is the record's place, as a run reads them.
struct NameRecords {
  std::array<std::uint16_t, kNameCount> records;
  std::array<bool, kNameCount> is_place;
};
using NameIndex = BasicPlaceIndex<kNameCount>;

// Each record's line, kind, region and zones, as records read them.
extern const TodayTables kTodayTables;
extern const std::array<TodayLine, kRecordCount> kTodayLines;
// The record of each three-digit area code, or kNoRecord.
extern const std::array<std::uint16_t, 1000> kAreaRecords;
extern const CodeRecords kCodeRecords;
// Which row of the leading digits each record's region has, if one, and each
// row's prefixes.
extern const std::array<std::uint8_t, kRecordCount> kLeadingRows;
extern const std::array<Prefixes, data::today::kLeadingDigits.size()> kLeadingPrefixes;
// Where each record's region's machine of number patterns starts, for a region
// of a shared code that names no leading digits; kNoPatterns for any other.
inline constexpr std::uint16_t kNoPatterns = UINT16_MAX;
extern const std::array<std::uint16_t, kRecordCount> kRecordPatterns;
// The listed record of each of a number's records, so that a text finds a
// record once however it was found; the prefixes of the numbers that narrow
// their records, and each listed record's run of them.
extern const std::array<std::uint16_t, kNumberRecordCount> kNumberRecordBases;
extern const std::array<std::uint32_t, kNumberPrefixCount> kNumberPrefixes;
extern const std::array<NumberPrefixRun, kNarrowedRecordCount> kNumberPrefixRuns;
// The run of each listed record's prefixes, or kNoPrefixRun: a number's record
// is found in one step, and most have none.
inline constexpr std::uint8_t kNoPrefixRun = UINT8_MAX;
static_assert(kNarrowedRecordCount < kNoPrefixRun);
extern const std::array<std::uint8_t, kListedRecordCount> kNumberPrefixRunOf;
// The names, folded, as search finds them.
extern const NameIndex kNameIndex;
extern const NameRecords kNameRecords;

// ---- What find asks of them ----

// Today's record at this position, as a code finds it.
inline Record record_at(std::size_t position) {
  return Records::today_record(kTodayTables, position,
                               {.line = 0,
                                .kind = Kind::kArea,
                                .found_by = FoundBy::kCode,
                                .mark_start = 0,
                                .mark_size = 0});
}

constexpr std::size_t area_slot(std::string_view code) { return number::code_value(code); }

// Calls visit(record) for each record of the calling code, where it is one.
template <typename Visit>
inline void for_each_record_of_code(std::string_view code, Visit visit) {
  if (code.empty() || code.size() > number::kMaxCodeLength ||
      !std::all_of(code.begin(), code.end(), is_digit)) {
    return;
  }
  const std::size_t slot = number::code_slot(code);
  for (std::size_t i = 0; i < kCodeRecords.count[slot]; ++i) {
    visit(std::size_t{kCodeRecords.first[slot]} + i);
  }
}

// A number's digits after its code, as the values of its first one to
// kMaxFirstDigits of them, as its region's leading digits and its zones'
// prefixes read them.
inline constexpr std::size_t kMaxFirstDigits = std::max(kMaxPrefixDigits, kMaxNumberPrefixDigits);
struct FirstDigits {
  std::array<std::uint32_t, kMaxFirstDigits + 1> values{};
  std::size_t size = 0;

  constexpr explicit FirstDigits(std::string_view digits)
      : size(std::min(digits.size(), kMaxFirstDigits)) {
    for (std::size_t i = 0; i < size; ++i) {
      values[i + 1] = values[i] * 10 + static_cast<std::uint32_t>(digits[i] - '0');
    }
  }
};

// The record's region's numbers begin with one of its prefixes.
inline bool begins_with_a_prefix(const FirstDigits& digits, std::size_t record) {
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

// The record's region's patterns accept the number's digits after its code
// whole: its machine, walked a digit at a time, ends where it accepts.
inline bool patterns_accept(std::size_t record, std::string_view digits) {
  std::size_t state = kRecordPatterns[record];
  if (state == kNoPatterns) {
    return false;
  }
  for (const char digit : digits) {
    const auto d = static_cast<std::uint8_t>(digit - '0');
    const std::size_t end = data::today::kPatternStates[state + 1].first_edge;
    std::size_t edge = data::today::kPatternStates[state].first_edge;
    while (edge < end && data::today::kPatternEdges[edge].high < d) {
      ++edge;
    }
    if (edge == end || data::today::kPatternEdges[edge].low > d) {
      return false;
    }
    state = data::today::kPatternEdges[edge].to;
  }
  return data::today::kPatternStates[state].accepts;
}

// The listed record that this record is, or is again with a number's zones.
inline std::size_t listed_record_of(std::size_t record) {
  return record < kListedRecordCount ? record : kNumberRecordBases[record - kListedRecordCount];
}

// The record of a number whose record is this one: where the longest of the
// number's prefixes that the zone map holds gives the record other zones, that
// record again with them, as found among its number's records; else itself.
inline std::size_t record_of_number_zones(std::size_t record, std::string_view after_code) {
  const std::uint8_t run_at = kNumberPrefixRunOf[record];
  if (run_at == kNoPrefixRun) {
    return record;
  }
  const NumberPrefixRun* const run = &kNumberPrefixRuns[run_at];
  const std::uint32_t* const first = kNumberPrefixes.data() + run->first;
  const std::uint32_t* const last = first + run->count;
  // Read only as far as the record's longest prefix; cut, as substr could throw.
  const FirstDigits digits(
      {after_code.data(), std::min<std::size_t>(after_code.size(), run->longest)});
  for (std::size_t size = digits.size; size > 0; --size) {
    const std::uint32_t key = number_prefix_key(digits.values[size], size);
    const std::uint32_t* const at =
        std::lower_bound(first, last, key, [](std::uint32_t prefix, std::uint32_t wanted) {
          return (prefix & kNumberPrefixKey) < wanted;
        });
    if (at != last && (*at & kNumberPrefixKey) == key) {
      return kListedRecordCount + (*at >> kNumberPrefixRecordShift);
    }
  }
  return record;
}

// The record that a whole number leads to: an area code's; or the one region of
// its calling code that the metadata's own rule gives, its regions in order,
// the main one first: the first whose leading digits the number begins with,
// or, for a region that names none, whose patterns accept it; where none does
// (a number too short, too long, still being typed), the main region.
template <typename Visit>
inline void for_each_record_of_number(const Dialled& dialled, Visit visit) {
  if (!dialled.found()) {
    return;
  }
  if (dialled.area) {
    if (const std::uint16_t record = kAreaRecords[area_slot(dialled.code())]; record != kNoRecord) {
      visit(record_of_number_zones(record, dialled.after_code()));
    }
    return;
  }
  const FirstDigits first(dialled.after_code());
  const auto serves = [&](std::size_t record) {
    return kLeadingRows[record] != kNoLeading ? begins_with_a_prefix(first, record)
                                              : patterns_accept(record, dialled.after_code());
  };
  // The first of the code's regions that serves the number, or its first, the
  // main one, where none does: so the main one's own test, most often a walk of
  // its patterns, tells only where another serves the number.
  std::size_t main = kNoRecord;
  std::size_t other = kNoRecord;
  for_each_record_of_code(dialled.code(), [&](std::size_t record) {
    if (main == kNoRecord) {
      main = record;
    } else if (other == kNoRecord && serves(record)) {
      other = record;
    }
  });
  if (main != kNoRecord) {
    const std::size_t record = other != kNoRecord && !serves(main) ? other : main;
    visit(record_of_number_zones(record, dialled.after_code()));
  }
}

// Calls visit(record) for each record of a code as typed: an area code's, then
// its calling code's regions.
template <typename Visit>
inline void for_each_record_of_typed_code(std::string_view code, Visit visit) {
  if (code.size() == 3 && std::all_of(code.begin(), code.end(), is_digit)) {
    if (const std::uint16_t record = kAreaRecords[area_slot(code)]; record != kNoRecord) {
      visit(std::size_t{record});
    }
  }
  for_each_record_of_code(code, visit);
}

// How a text names what it finds: the whole name ("uk", the United Kingdom's
// other name), words of it whole ("jersey", New Jersey), or the start of one
// ("uk", Ukraine).
enum class Naming : std::uint8_t { kWholeName, kWholeWords, kBeginning };

// From what follows the match in the folded name: its end, or a blank.
constexpr Naming naming_of(Mark mark, char after) {
  if (after == '\r') {
    return mark.start == 0 ? Naming::kWholeName : Naming::kWholeWords;
  }
  return after == kWordEnd ? Naming::kWholeWords : Naming::kBeginning;
}

// Calls found(record, mark, naming) for each name that the folded text finds,
// in order, the mark being where it matched in the folded name, or of no size
// where the name is not the record's place; true where they are the nearest
// spelling.
template <typename Found>
inline bool for_each_record_of_place(const FoldedText& text, Found found) {
  return kNameIndex.for_each_found(text, [&](std::size_t name, Mark mark) {
    found(std::size_t{kNameRecords.records[name]}, kNameRecords.is_place[name] ? mark : Mark{},
          naming_of(mark, kNameIndex.after_match(name, mark)));
  });
}

}  // namespace orvalen::today
