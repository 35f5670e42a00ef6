// Today's tables, laid out from the generated plan (data/today/plan.hpp) and
// proved at compile time, once: each record's line, region and zones, the
// records of each code, the leading digits that tell a calling code's regions
// apart, and the index of their names. today.hpp declares what find reads.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "built_directory.hpp"
#include "compile_time.hpp"
#include "data/today/plan.hpp"
#include "number.hpp"
#include "place_index_builder.hpp"
#include "records.hpp"
#include "search.hpp"
#include "today.hpp"

namespace orvalen::today {
namespace {

consteval std::array<RecordFields, kListedRecordCount> listed_record_fields() {
  std::array<RecordFields, kListedRecordCount> all{};
  std::size_t next = 0;
  for_each_record_fields([&](const RecordFields& fields) { all[next++] = fields; });
  return all;
}
constexpr std::array<RecordFields, kListedRecordCount> kListedFields = listed_record_fields();

// The listed record that a row of a number's zones narrows: the area code's,
// for 1 and an area code, else its calling code's region's.
consteval std::uint16_t listed_record_of_row(const data::today::NumberZones& number) {
  for (std::size_t i = 0; i < kListedRecordCount; ++i) {
    const RecordFields& fields = kListedFields[i];
    const bool same_code = fields.is_area ? number.code.size() == 4 && number.code[0] == '1' &&
                                                number.code.substr(1) == fields.code
                                          : number.code == fields.code;
    if (same_code && fields.region == number.region) {
      return static_cast<std::uint16_t>(i);
    }
  }
  table_is_wrong("a number's zones are of no record of today's plan");
  return kNoRecord;
}

consteval std::array<std::uint16_t, kNumberRecordCount> number_record_bases() {
  std::array<std::uint16_t, kNumberRecordCount> bases{};
  for (std::size_t i = 0; i < kNumberRecordCount; ++i) {
    bases[i] = listed_record_of_row(data::today::kNumberZones[i]);
  }
  return bases;
}
constexpr std::array<std::uint16_t, kNumberRecordCount> kBases = number_record_bases();

constexpr std::size_t base_of(std::size_t record) {
  return record < kListedRecordCount ? record : kBases[record - kListedRecordCount];
}

// Every record: the listed ones, then a number's, each its listed record's
// fields with the zones of its row.
consteval std::array<RecordFields, kRecordCount> all_record_fields() {
  std::array<RecordFields, kRecordCount> all{};
  std::copy(kListedFields.begin(), kListedFields.end(), all.begin());
  for (std::size_t i = 0; i < kNumberRecordCount; ++i) {
    RecordFields& fields = all[kListedRecordCount + i];
    fields = kListedFields[kBases[i]];
    fields.time_zones = data::today::kNumberZones[i].time_zones;
  }
  return all;
}
constexpr std::array<RecordFields, kRecordCount> kRecordFields = all_record_fields();

// ---- Each record's line ----

constexpr bool shows_country(const RecordFields& fields) {
  return !fields.country.empty() && fields.country != fields.place;
}

constexpr std::size_t line_size(const RecordFields& fields) {
  return fields.code.size() + kPlaceMark.size() + fields.place.size() +
         (shows_country(fields) ? kCountryMark.size() + fields.country.size() : 0) +
         kTodayMark.size();
}

// A number's record shares its listed record's line.
consteval std::size_t lines_size() {
  std::size_t size = 0;
  for (const RecordFields& fields : kListedFields) {
    size += line_size(fields);
  }
  return size;
}

struct Lines {
  std::array<char, lines_size()> bytes;
  std::array<std::uint16_t, kListedRecordCount + 1> starts;
};

consteval Lines lay_out_lines() {
  Lines lines{};
  std::size_t end = 0;
  const auto put = [&](std::string_view text) {
    for (const char c : text) {
      lines.bytes[end++] = c;
    }
  };
  for (std::size_t i = 0; i < kListedRecordCount; ++i) {
    const RecordFields& fields = kListedFields[i];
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
  lines.starts[kListedRecordCount] = static_cast<std::uint16_t>(end);
  return lines;
}
constexpr Lines kLines = lay_out_lines();
static_assert(kLines.bytes.size() <= UINT16_MAX, "today's lines outgrow their starts");

constexpr std::string_view line_of(std::size_t record) {
  const std::size_t listed = base_of(record);
  return {kLines.bytes.data() + kLines.starts[listed],
          static_cast<std::size_t>(kLines.starts[listed + 1] - kLines.starts[listed])};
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
constexpr ZoneNames kZoneNames = lay_out_zone_names();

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
constexpr RecordZones kRecordZones = lay_out_record_zones();

constexpr std::size_t zone_count_of(std::size_t record) {
  return kRecordZones.starts[record + 1] - kRecordZones.starts[record];
}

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
    line.line_start = kLines.starts[base_of(i)];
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

consteval CodeRecords code_records() {
  CodeRecords records{};
  records.first.fill(kNoRecord);
  for (std::size_t i = kAreaRecordCount; i < kListedRecordCount; ++i) {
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

consteval std::array<std::uint8_t, kRecordCount> leading_rows() {
  std::array<std::uint8_t, kRecordCount> rows{};
  rows.fill(kNoLeading);
  for (std::size_t i = 0; i < kListedRecordCount; ++i) {
    for (std::size_t row = 0; row < data::today::kLeadingDigits.size(); ++row) {
      if (!kRecordFields[i].is_area &&
          data::today::kLeadingDigits[row].region == kRecordFields[i].region) {
        rows[i] = static_cast<std::uint8_t>(row);
      }
    }
  }
  return rows;
}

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

// Where each record's region's machine of patterns starts, or kNoPatterns.
consteval std::array<std::uint16_t, kRecordCount> record_patterns() {
  std::array<std::uint16_t, kRecordCount> firsts{};
  firsts.fill(kNoPatterns);
  for (const data::today::RegionPatterns& patterns : data::today::kRegionPatterns) {
    bool used = false;
    for (std::size_t i = 0; i < kListedRecordCount; ++i) {
      if (!kRecordFields[i].is_area && patterns.region == kRecordFields[i].region) {
        firsts[i] = patterns.first_state;
        used = true;
      }
    }
    if (!used) {
      table_is_wrong("a machine of number patterns is for a region of no record");
    }
  }
  return firsts;
}

// Each machine stands in its own run of states, each state's edges in order of
// their digits, apart, within 0 to 9, and each leading to a state of the same
// machine; the states after the last machine's are the one that ends the edges.
consteval bool machines_are_whole() {
  using data::today::kPatternEdges;
  using data::today::kPatternStates;
  std::size_t next_state = 0;
  for (const data::today::RegionPatterns& machine : data::today::kRegionPatterns) {
    if (machine.first_state != next_state || machine.states == 0) {
      return false;
    }
    next_state += machine.states;
    for (std::size_t s = machine.first_state; s < next_state; ++s) {
      const std::size_t begin = kPatternStates[s].first_edge;
      const std::size_t end = kPatternStates[s + 1].first_edge;
      for (std::size_t e = begin; e < end; ++e) {
        const data::today::PatternEdge& edge = kPatternEdges[e];
        if (edge.low > edge.high || edge.high > 9 || edge.to < machine.first_state ||
            edge.to >= next_state || (e > begin && kPatternEdges[e - 1].high >= edge.low)) {
          return false;
        }
      }
    }
  }
  return next_state + 1 == kPatternStates.size() &&
         kPatternStates.back().first_edge == kPatternEdges.size() &&
         std::is_sorted(kPatternStates.begin(), kPatternStates.end(),
                        [](const auto& a, const auto& b) { return a.first_edge < b.first_edge; });
}
static_assert(machines_are_whole(), "a machine of today's number patterns is not whole");
static_assert(data::today::kPatternStates.size() < kNoPatterns, "too many states to name");

// ---- A number's own zones ----

// Each row's prefixes as kNumberPrefixes holds them, a run for each listed
// record, its rows together in the table's order and sorted by key within the
// run: every prefix one to kMaxNumberPrefixDigits digits, and none twice for
// one record.
struct NumberPrefixTables {
  std::array<std::uint32_t, kNumberPrefixCount> prefixes;
  std::array<NumberPrefixRun, kNarrowedRecordCount> runs;
};

consteval NumberPrefixTables number_prefix_tables() {
  NumberPrefixTables tables{};
  std::size_t next = 0;
  std::size_t runs = 0;
  for (std::size_t row = 0; row < kNumberRecordCount; ++row) {
    if (runs == 0 || tables.runs[runs - 1].record != kBases[row]) {
      if (std::any_of(tables.runs.begin(), tables.runs.begin() + static_cast<std::ptrdiff_t>(runs),
                      [&](const NumberPrefixRun& run) { return run.record == kBases[row]; })) {
        table_is_wrong("a record's rows of a number's zones do not stand together");
      }
      tables.runs[runs++] = {.record = kBases[row],
                             .first = static_cast<std::uint16_t>(next),
                             .count = 0,
                             .longest = 0};
    }
    for_each_word(data::today::kNumberZones[row].prefixes, [&](std::string_view prefix) {
      if (prefix.empty() || prefix.size() > kMaxNumberPrefixDigits ||
          !std::all_of(prefix.begin(), prefix.end(), is_digit)) {
        table_is_wrong("a number's prefix is more digits than a number's zones read");
      }
      tables.prefixes[next++] =
          number_prefix_key(static_cast<std::uint32_t>(number::code_value(prefix)), prefix.size()) |
          static_cast<std::uint32_t>(row) << kNumberPrefixRecordShift;
      NumberPrefixRun& run = tables.runs[runs - 1];
      ++run.count;
      run.longest = std::max(run.longest, static_cast<std::uint8_t>(prefix.size()));
    });
  }
  for (const NumberPrefixRun& run : tables.runs) {
    std::uint32_t* const first = tables.prefixes.data() + run.first;
    std::uint32_t* const last = first + run.count;
    const auto key_order = [](std::uint32_t a, std::uint32_t b) {
      return (a & kNumberPrefixKey) < (b & kNumberPrefixKey);
    };
    std::sort(first, last, key_order);
    if (std::adjacent_find(first, last, [](std::uint32_t a, std::uint32_t b) {
          return (a & kNumberPrefixKey) == (b & kNumberPrefixKey);
        }) != last) {
      table_is_wrong("a number's prefix gives one record two lists of zones");
    }
  }
  return tables;
}
constexpr NumberPrefixTables kNumberPrefixTables = number_prefix_tables();

consteval std::array<std::uint8_t, kListedRecordCount> number_prefix_run_of() {
  std::array<std::uint8_t, kListedRecordCount> runs{};
  runs.fill(kNoPrefixRun);
  for (std::size_t i = 0; i < kNumberPrefixTables.runs.size(); ++i) {
    runs[kNumberPrefixTables.runs[i].record] = static_cast<std::uint8_t>(i);
  }
  return runs;
}

// A number's record has zones (a longer prefix may give back its listed
// record's, after a shorter one gave fewer: 593 52).
static_assert(std::none_of(data::today::kNumberZones.begin(), data::today::kNumberZones.end(),
                           [](const data::today::NumberZones& number) {
                             return number.time_zones.empty();
                           }),
              "a number's record has no zones");

// ---- Find by place ----

struct Name {
  std::string_view text;
  std::uint16_t record;
  bool is_place;  // the record's own place, where a match can be marked
};

consteval std::array<Name, kNameCount> all_names() {
  std::array<Name, kNameCount> all{};
  std::size_t next = 0;
  for (std::size_t i = 0; i < kListedRecordCount; ++i) {
    all[next++] = {kRecordFields[i].place, static_cast<std::uint16_t>(i), true};
    for (const std::string_view other :
         {other_name_of(kRecordFields[i]), alpha3_of(kRecordFields[i])}) {
      if (!other.empty()) {
        all[next++] = {other, static_cast<std::uint16_t>(i), false};
      }
    }
  }
  return all;
}
constexpr std::array<Name, kNameCount> kNames = all_names();

// How many characters of a name search reads as letters or digits.
consteval std::size_t letters_of(std::string_view name) {
  std::size_t letters = 0;
  Utf8Decoder decoder;
  for (const char c : name) {
    decoder.push(
        static_cast<unsigned char>(c),
        [&](std::uint32_t point) { letters += search_letter_of(point) == kWordEnd ? 0U : 1U; },
        [] {});
  }
  return letters;
}

// Each name folded as search compares it, which it matches as the directory's
// places: every name folds whole, to at least what a search needs, each folded
// letter standing for one of the name's, as a mark is read back (no name
// spells out Saint, which search reads as st).
consteval FoldedText folded_name(std::size_t i) {
  const FoldedText folded(kNames[i].text);
  if (folded.matches_nothing() || folded.text().size() < kMinSearchLength) {
    table_is_wrong("a name of today's plan folds to nothing that search can find");
  }
  const std::string_view text = folded.text();
  const auto blanks = static_cast<std::size_t>(std::count(text.begin(), text.end(), kWordEnd));
  if (text.size() - blanks != letters_of(kNames[i].text)) {
    table_is_wrong("a name of today's plan folds to other letters than its own");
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
constexpr NameLines kNameLines = lay_out_name_lines();

constexpr built::PlaceLines kNamePlaceLines{
    std::string_view(kNameLines.bytes.data(), kNameLines.bytes.size()), kNameLines.starts, false};

constexpr std::size_t kNameWordStarts = built::count_served_word_starts(kNamePlaceLines);
// Found, then sorted, each in a constant expression of its own, as each takes
// most of what a compiler evaluates in one.
constexpr std::array<std::uint16_t, kNameWordStarts> kNameServedStarts =
    built::served_word_starts_of<kNameWordStarts>(kNamePlaceLines);
constexpr std::array<std::uint16_t, kNameWordStarts> kNameWordStartsSorted =
    built::sorted_folded_starts(kNamePlaceLines.bytes, kNameServedStarts);
using NameNearRuns =
    built::BasicNearRuns<built::count_near_runs(kNamePlaceLines.bytes, kNameWordStartsSorted),
                         built::longest_served_word(kNamePlaceLines.bytes, kNameWordStartsSorted)>;
static_assert(built::longest_near_run(kNamePlaceLines.bytes, kNameWordStartsSorted) <= UINT8_MAX,
              "a run of equal words outgrows its count");
constexpr NameNearRuns kNameNearRuns =
    built::near_runs_of<NameNearRuns>(kNamePlaceLines.bytes, kNameWordStartsSorted);
constexpr built::FirstCharacterStarts kNameFirstCharacterStarts =
    built::first_character_starts(kNamePlaceLines.bytes, kNameWordStartsSorted);

consteval NameRecords name_records() {
  NameRecords records{};
  for (std::size_t i = 0; i < kNameCount; ++i) {
    records.records[i] = kNames[i].record;
    records.is_place[i] = kNames[i].is_place;
  }
  return records;
}

}  // namespace

// ---- The tables ----

constexpr std::array<TodayLine, kRecordCount> kTodayLines = today_lines();
constexpr TodayTables kTodayTables{
    .lines = std::string_view(kLines.bytes.data(), kLines.bytes.size()),
    .records = kTodayLines,
    .zone_names = std::string_view(kZoneNames.bytes.data(), kZoneNames.bytes.size()),
    .zone_starts = kZoneNames.starts,
    .record_zones = kRecordZones.positions};
constexpr std::array<std::uint16_t, 1000> kAreaRecords = area_records();
constexpr CodeRecords kCodeRecords = code_records();
constexpr std::array<std::uint8_t, kRecordCount> kLeadingRows = leading_rows();
constexpr std::array<std::uint16_t, kRecordCount> kRecordPatterns = record_patterns();
constexpr std::array<Prefixes, data::today::kLeadingDigits.size()> kLeadingPrefixes =
    leading_prefixes();
constexpr NameIndex kNameIndex{
    kNamePlaceLines.bytes, kNameLines.starts,   kNameWordStartsSorted,   kNameNearRuns.firsts,
    kNameNearRuns.counts,  kNameNearRuns.kinds, kNameNearRuns.by_length, kNameFirstCharacterStarts};
constexpr NameRecords kNameRecords = name_records();
constexpr std::array<std::uint16_t, kNumberRecordCount> kNumberRecordBases = kBases;
constexpr std::array<std::uint32_t, kNumberPrefixCount> kNumberPrefixes =
    kNumberPrefixTables.prefixes;
constexpr std::array<NumberPrefixRun, kNarrowedRecordCount> kNumberPrefixRuns =
    kNumberPrefixTables.runs;
constexpr std::array<std::uint8_t, kListedRecordCount> kNumberPrefixRunOf = number_prefix_run_of();

// ---- What find and its callers rely on ----

namespace {

// Each record reads back as the tables give it.
consteval bool records_read_as_their_fields() {
  for (std::size_t i = 0; i < kRecordCount; ++i) {
    const RecordFields& fields = kRecordFields[i];
    const Record record = Records::today_record(kTodayTables, i, {});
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
// A text finds each listed record at most once, as itself or as a number's
// record of it.
static_assert(kListedRecordCount <= Records::kMaxTodayRecords,
              "today's plan outgrows find's records");
static_assert(built::kLineCount <= Records::kFirstToday, "the directory's lines reach today's");

// Every record has a region, and time zones but for the codes of no country and
// the area codes of a type of number (toll-free), to which no zone belongs.
constexpr bool has_no_zone(const RecordFields& fields) {
  return fields.region == kNoCountry ||
         (fields.is_area &&
          std::find(data::today::kPlacesOfNoZone.begin(), data::today::kPlacesOfNoZone.end(),
                    fields.place) != data::today::kPlacesOfNoZone.end());
}
static_assert(std::all_of(kRecordFields.begin(), kRecordFields.end(),
                          [](const RecordFields& fields) {
                            return !fields.region.empty() &&
                                   has_no_zone(fields) == fields.time_zones.empty();
                          }),
              "a record of today's plan lacks its region or its time zones");

// Every text of a record may stand in JSON as it is, UTF-8 and all, as
// orvalen-find and the bindings write it: none holds a quote, a backslash or a
// control character.
constexpr bool stands_in_json(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    return static_cast<unsigned char>(c) >= 0x20U && c != '"' && c != '\\';
  });
}
static_assert(std::all_of(kRecordFields.begin(), kRecordFields.end(),
                          [](const RecordFields& fields) {
                            return stands_in_json(fields.code) && stands_in_json(fields.place) &&
                                   stands_in_json(fields.region) &&
                                   stands_in_json(fields.country) &&
                                   stands_in_json(fields.time_zones);
                          }),
              "a text of today's plan needs escaping in JSON");

}  // namespace
}  // namespace orvalen::today
