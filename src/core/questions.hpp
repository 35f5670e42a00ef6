// One entry for each question that the core answers, over any source of units:
// each bridge (the library module for JavaScript, the CPython module) hands over
// its own kind of text and makes one call, and the rules stay here.
#pragma once

#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

#include "bits.hpp"
#include "built_directory.hpp"
#include "built_places.hpp"
#include "number.hpp"
#include "query.hpp"
#include "records.hpp"
#include "search.hpp"
#include "tables.hpp"
#include "today.hpp"
#include "utf8.hpp"

namespace orvalen {

// A text as a bridge holds it: next() gives its next UTF-16 unit or code point,
// or 0 once it is over; over() tells whether it is, since a text may hold NUL.
template <typename T>
concept TextUnits = requires(T units, const T& held) {
  { units.next() } -> std::convertible_to<unsigned>;
  { held.over() } -> std::convertible_to<bool>;
};

inline constexpr std::size_t kEntryCount = built::kEntryCount;
inline constexpr std::size_t kPlaceCount = built::kPlaceCount;
inline constexpr std::size_t kLineCount = built::kLineCount;
static_assert(kMaxLinesPerEntry < 16, "a line crosses a bridge as entry * 16 + line");

// Where each place's line starts in the blocks (blocks::line_from reads it).
inline constexpr const auto& kPlaceLineStarts = built::kPlaceLineStarts;

// Find by key: the position of the entry whose key equals the query byte for
// byte, or kEntryCount where none does.
constexpr std::size_t position_of_query(std::string_view query) {
  return find_position(query, tables::kPackedKeys, tables::kIndex);
}

// Today's postal abbreviations of three regions that the directory writes as
// they were: find (not lookup, which answers as the command always has) takes
// each as the directory's own key.
struct TodaysKey {
  std::string_view today;
  std::string_view directory;
};
inline constexpr std::array<TodaysKey, 3> kTodaysKeys = {{
    {"HI", "HA"},  // Hawaii
    {"NL", "NF"},  // Newfoundland and Labrador
    {"QC", "PQ"},  // Quebec
}};
constexpr bool is_key(std::string_view key) {
  return std::any_of(built::kEntries.begin(), built::kEntries.end(),
                     [&](const DirectoryEntry& entry) { return entry.key == key; });
}
static_assert(std::all_of(kTodaysKeys.begin(), kTodaysKeys.end(),
                          [](const TodaysKey& key) {
                            return !is_key(key.today) && is_key(key.directory);
                          }),
              "a key of today's is one of the directory's, or stands for none of them");

// The entry that find answers a formed query with: its key's, or the one whose
// key today's abbreviation stands for.
constexpr std::size_t position_for_find(std::string_view query) {
  const std::size_t position = position_of_query(query);
  if (position < kEntryCount) {
    return position;
  }
  for (const TodaysKey& key : kTodaysKeys) {
    if (query == key.today) {
      return position_of_query(key.directory);
    }
  }
  return kEntryCount;
}

// The position of the entry that the command answers for this text as its one
// argument, or kEntryCount. The units are read only as far as the query needs.
template <TextUnits Units>
constexpr std::size_t position_of(Units units) {
  return position_of_query(QueryFormer::form(Utf8Bytes(units)).text());
}

// Passes over a run of blanks and tabs after one that was taken, where the
// bytes or units can: each reader of a text takes such a run as its first.
template <typename Bytes>
[[gnu::always_inline]] constexpr void pass_blanks(Bytes& bytes) {
  if constexpr (requires { bytes.skip(' ', '\t'); }) {
    bytes.skip(' ', '\t');
  }
}

// Hands each unit's UTF-8 bytes to take, until the units are over or done() says
// that nothing more can change the answer; a run of blanks and tabs as its first,
// which is all that a number's or a place's reader makes of one.
template <TextUnits Units, typename Take, typename Done>
constexpr void take_utf8(Units units, Take take, Done done) {
  std::array<char, kMaxUtf8Bytes> bytes{};
  while (!units.over() && !done()) {
    const unsigned unit = units.next();
    if (unit < 0x80U) {  // its own byte, as most are
      const auto c = static_cast<char>(unit);
      take(c);
      if (number::is_blank_or_tab(c)) {
        pass_blanks(units);
      }
      continue;
    }
    const std::size_t size = utf8_of(unit, bytes);
    for (std::size_t i = 0; i < size; ++i) {
      take(bytes[i]);
    }
  }
}

// Find by place: the text folded as search compares it, its units read only until
// no more can make it match.
template <TextUnits Units>
constexpr FoldedText fold(Units units) {
  FoldedText text;
  take_utf8(
      units, [&](char c) { text.push_searched(c); }, [&] { return text.decided(); });
  return text;
}

// Calls found(position, mark) for each place that the folded text finds, in
// directory order, kPlaces.lines()[position] being its line; true where they are
// the nearest spelling.
template <typename Found>
constexpr bool for_each_place_found(const FoldedText& text, Found found) {
#if defined(ORVALEN_TABLES_AT_LOAD)
  return loaded::places().for_each_found(text, found);
#else
  return built::kPlaceIndex.for_each_found(text, found);
#endif
}

// Reads a number's bytes into the reader for as long as they can change it, a
// run of blanks and tabs as its first. Not inlined: a whole number's reading and
// find's, which most often ends with the number alone, share it.
template <typename Bytes>
[[gnu::noinline]] constexpr void read_number(NumberReader& reader, Bytes& bytes) {
  Bytes read = bytes;  // here, rather than behind a reference, as most reads are
  while (!read.over() && !reader.decided()) {
    const char c = read.next();
    reader.push(c);
    if (number::is_blank_or_tab(c)) {
      pass_blanks(read);
    }
  }
  bytes = read;
}

// A whole number: the line that it leads to, its units read only as far as they
// can change it.
template <TextUnits Units>
constexpr LineAt number_line_of(Units units) {
  NumberReader reader;
  Utf8Bytes<Units> bytes(units);
  read_number(reader, bytes);
  return reader.line();
}

// ---- find: the three questions at once, as orvalen-find asks them ----

// The directory's records of what a text gave each question: the entry that
// the command finds for it, then the whole number's line, then the places. An
// entry's lines differ and search gives each place once, so only the number's
// line or a place's can repeat one found before it, which may stand elsewhere.
constexpr void add_directory_records(Records& records, const Query& query, LineAt number,
                                     const FoldedText& place) {
  const auto add = [&](std::size_t line, FoundBy found_by, Mark mark) {
    records.add({.line = static_cast<std::uint16_t>(line),
                 .kind = built::kCountryLines[line] ? Kind::kCountry : Kind::kArea,
                 .found_by = found_by,
                 .mark_start = mark.start,
                 .mark_size = mark.size});
  };
  // The lines found before the places, each as the first line of its bytes,
  // which tells lines apart: a set of the directory's lines.
  Bits<built::kLineCount> earlier;
  const auto is_new = [&](std::size_t line) {
    return !earlier.has(built::kFirstOfTheirBytes[line]);
  };
  const auto add_earlier = [&](std::size_t line, FoundBy found_by) {
    add(line, found_by, {});
    earlier.add(built::kFirstOfTheirBytes[line]);
  };
  if (const std::size_t entry = position_for_find(query.text()); entry < kEntryCount) {
    for (std::size_t line = built::kEntryFirstLines[entry];
         line < built::kEntryFirstLines[entry + 1]; ++line) {
      add_earlier(line, FoundBy::kCode);
    }
  }
  if (number.found()) {
    if (const std::size_t line = built::kEntryFirstLines[number.entry] + number.line;
        is_new(line)) {
      add_earlier(line, FoundBy::kNumber);
    }
  }
  const std::size_t before_places = records.size();
  if (for_each_place_found(place, [&](std::size_t found, Mark mark) {
        if (const std::size_t line = built::kPlaceLineIndexes[found]; is_new(line)) {
          add(line, FoundBy::kPlace, mark);
        }
      })) {
    records.found_by_nearest_spelling_from(before_places);
  }
}

// Today's records of what a text gave the same questions, in the same order,
// each record once. Not constexpr: today's tables are laid out in a file of
// their own.
inline void add_today_records(Records& records, const Query& query, const Dialled& number,
                              const FoldedText& place) {
  // Each listed record once, whether as itself or as a number's record of it.
  Bits<today::kListedRecordCount> found;
  const auto add = [&](std::size_t record, FoundBy found_by, Mark mark) {
    if (!found.add_new(today::listed_record_of(record))) {
      return;
    }
    records.add({.line = static_cast<std::uint16_t>(Records::kFirstToday + record),
                 .kind = today::kTodayLines[record].kind,
                 .found_by = found_by,
                 .mark_start = mark.start,
                 .mark_size = mark.size});
  };
  today::for_each_record_of_typed_code(
      query.text(), [&](std::size_t record) { add(record, FoundBy::kCode, {}); });
  today::for_each_record_of_number(number,
                                   [&](std::size_t record) { add(record, FoundBy::kNumber, {}); });
  // The places that the text names whole come first, then those whose words it
  // names whole, then those it only begins, each in the plan's order.
  // The bits are cleared only once a name is named whole, as few texts name one
  // (a Bits, cleared as it is made, costs a line of --each 23 instructions).
  const std::size_t before_places = records.size();
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init)
  std::array<std::array<std::uint64_t, (today::kListedRecordCount + 63) / 64>, 2> named;
  bool named_whole = false;
  const bool nearest = today::for_each_record_of_place(
      place, [&](std::size_t record, Mark mark, today::Naming naming) {
        add(record, FoundBy::kPlace, mark);
        if (naming != today::Naming::kBeginning) {
          if (!named_whole) {
            named = {};
            named_whole = true;
          }
          named[static_cast<std::size_t>(naming)][record / 64] |= std::uint64_t{1} << (record % 64);
        }
      });
  if (nearest) {
    records.found_by_nearest_spelling_from(before_places);
    return;
  }
  if (named_whole) {
    const auto named_as = [&](today::Naming naming) {
      return [&named, naming](const FoundLine& line) {
        const std::size_t record = line.line - Records::kFirstToday;
        return (named[static_cast<std::size_t>(naming)][record / 64] >> (record % 64) & 1U) != 0;
      };
    };
    records.put_first_from(before_places, named_as(today::Naming::kWholeWords));
    records.put_first_from(before_places, named_as(today::Naming::kWholeName));
  }
}

// What one pass read of a text: its query, what it dials, and its place, folded.
// Every question that find asks is asked of these alone. Plain bytes, so that
// one module for JavaScript may hand what it read to another.
struct TextReading {
  Query query;
  Dialled number;
  FoldedText place;
};
static_assert(std::is_trivially_copyable_v<TextReading>);

// The records of what a text gave each question, from each source asked, the
// directory's first. The sources are fixed as it is built, so that a build
// which asks only the directory holds none of today's tables.
// Not inlined: every reader of a text shares the one copy of it and of the
// search that it makes, which inlined into each would be most of a module.
template <Sources kSources>
[[gnu::noinline]] constexpr void records_of(Records& records, const TextReading& reading,
                                            std::span<const std::string_view> lines) {
  if constexpr (kSources == Sources::kDirectoryOnly) {
    records.start_over(lines, nullptr);
    add_directory_records(records, reading.query, number::directory_line(reading.number),
                          reading.place);
  } else {
    records.start_over(lines, &today::kTodayTables);
    if constexpr (kSources == Sources::kBoth) {
      add_directory_records(records, reading.query, number::directory_line(reading.number),
                            reading.place);
    }
    add_today_records(records, reading.query, reading.number, reading.place);
  }
}

// Every question that find asks, in one pass of a text's bytes (next() and
// over(), as TextTail and Utf8Bytes give them): the query takes them first, and each byte that it
// takes goes to the number and the place too; then those two take the rest, each only for as long
// as what follows can change it.
template <typename Bytes>
class FindPass {
 public:
  constexpr explicit FindPass(Bytes bytes) : bytes_(bytes) {
    // A text known whole is looked over first: most that hold no digit are places.
    if constexpr (requires { bytes.whole(); }) {
      if (!NumberReader::may_dial(bytes.whole())) {
        number_.rule_out();
      }
    }
  }

  template <Sources kSources>
  constexpr void fill(Records& records, std::span<const std::string_view> lines) {
    records_of<kSources>(records, read(), lines);
  }

  // The text read, as far as anything that follows can change what it gives.
  constexpr TextReading read() {
    const Query query = QueryFormer::form(QueryTail{this});
    while (!bytes_.over() && !place_.decided() && !number_.decided()) {
      take_next();
    }
    // What is left is most often the number's alone: a place is decided at its
    // first word that begins no place's.
    read_number(number_, bytes_);
    while (!bytes_.over() && !place_.decided()) {
      take_next();
    }
    return {.query = query, .number = number_.dialled(), .place = place_};
  }

 private:
  // The query's tail: '\0' once the bytes are over, as a tail ends.
  struct QueryTail {
    FindPass* pass;
    [[gnu::always_inline]] constexpr char next() {
      if (pass->bytes_.over()) {
        return '\0';
      }
      const char c = pass->bytes_.next();
      pass->take(c);
      return c;
    }
    // Only after a blank that next() gave, which the readers have taken.
    constexpr void skip(char a, char b) {
      if constexpr (requires { pass->bytes_.skip(a, b); }) {
        pass->bytes_.skip(a, b);
      }
    }
  };

  // A blank or tab after one changes nothing that either reader makes of the
  // text (each reads a run of them as its first), as the blanks that pad a
  // copied text are.
  [[gnu::always_inline]] constexpr void take(char c) {
    const bool blank = number::is_blank_or_tab(c);
    if (blank && after_blank_) {
      return;
    }
    after_blank_ = blank;
    take_any(c);
  }

  constexpr void take_next() {
    const char c = bytes_.next();
    take(c);
    if (number::is_blank_or_tab(c)) {
      pass_blanks(bytes_);
    }
  }

  // Not inlined, as records_of is not: the readers' steps are most of its code.
  [[gnu::noinline]] constexpr void take_any(char c) {
    if (!number_.decided()) {
      number_.push(c);
    }
    if (!place_.decided()) {
      place_.push_searched(c);
    }
  }

  Bytes bytes_;
  NumberReader number_;
  FoldedText place_;
  bool after_blank_ = false;  // the last byte taken was a blank or a tab
};

template <Sources kSources, typename Bytes>
constexpr Records find_in_bytes(Bytes bytes, std::span<const std::string_view> lines) {
  Records records;
  FindPass<Bytes>(bytes).template fill<kSources>(records, lines);
  return records;
}

// What find answers for the text from the sources asked: the records of what
// the command, a whole number and search find for it, each line once. The
// records view lines, the directory's lines, where the build holds them;
// without them only Records::lines() may be read.
template <Sources kSources>
constexpr Records find_records(std::string_view text,
                               std::span<const std::string_view> lines = {}) {
  return find_in_bytes<kSources>(TextTail(text), lines);
}

// The same, into records that the caller keeps.
template <Sources kSources>
constexpr void find_records_into(Records& records, std::string_view text,
                                 std::span<const std::string_view> lines) {
  FindPass<TextTail>(TextTail(text)).template fill<kSources>(records, lines);
}

// The same for a bridge's text, its units read only as far as they can change
// an answer.
template <Sources kSources, TextUnits Units>
constexpr Records find_records_of(Units units, std::span<const std::string_view> lines = {}) {
  return find_in_bytes<kSources>(Utf8Bytes(units), lines);
}

// A bridge's text as one pass reads it, and the records of a reading: for a
// bridge that asks each source apart, of one reading.
template <TextUnits Units>
constexpr TextReading reading_of(Units units) {
  return FindPass<Utf8Bytes<Units>>(Utf8Bytes(units)).read();
}

template <Sources kSources>
constexpr Records find_records_of_reading(const TextReading& reading,
                                          std::span<const std::string_view> lines = {}) {
  Records records;
  records_of<kSources>(records, reading, lines);
  return records;
}

}  // namespace orvalen
