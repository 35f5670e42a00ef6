// What find answers for a text: a record for each line that the text finds,
// with what the line is and how it was found, held in place as positions among
// the directory's lines, each made a Record as it is read.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

#include "directory.hpp"
#include "search.hpp"
#include "utf8.hpp"

namespace orvalen {

// A country's line, or an area's (a region's lines are areas').
enum class Kind : std::uint8_t { kArea, kCountry };

// Where a record is from: the directory, or today's numbering plan.
enum class Source : std::uint8_t { kDirectoryLines, kTodaysPlan };

// Which sources find asks.
enum class Sources : std::uint8_t { kDirectoryOnly, kTodayOnly, kBoth };

// How a line was found: by the text as a code, as a whole number, as a place
// that it begins a word of, or only as the nearest spelling of a place's word.
enum class FoundBy : std::uint8_t { kCode, kNumber, kPlace, kNear };

// A place's record marks where the text matched; a code's or a number's none.
constexpr bool is_marked(FoundBy found_by) {
  return found_by == FoundBy::kPlace || found_by == FoundBy::kNear;
}

// The names that every bridge and orvalen-find's JSON give them.
constexpr std::string_view name_of(Kind kind) {
  return kind == Kind::kCountry ? "country" : "area";
}

constexpr std::string_view name_of(Source source) {
  return source == Source::kTodaysPlan ? "today" : "directory";
}

constexpr std::string_view name_of(FoundBy found_by) {
  switch (found_by) {
    case FoundBy::kCode:
      return "code";
    case FoundBy::kNumber:
      return "number";
    case FoundBy::kPlace:
      return "place";
    case FoundBy::kNear:
      break;
  }
  return "near";
}

// A stretch of a record's place, from start up to end, in bytes.
struct Span {
  std::size_t start = 0;
  std::size_t end = 0;
  friend constexpr bool operator==(Span, Span) = default;
};

// The spans of a place that the text matched: one where a place was found, none
// where a code or a number was.
class Marks {
 public:
  static constexpr std::size_t kCapacity = 1;

  constexpr void add(Span span) { spans_[size_++] = span; }
  [[nodiscard]] constexpr std::size_t size() const { return size_; }
  [[nodiscard]] constexpr bool empty() const { return size_ == 0; }
  [[nodiscard]] constexpr Span operator[](std::size_t i) const { return spans_[i]; }
  [[nodiscard]] constexpr const Span* begin() const { return spans_.data(); }
  [[nodiscard]] constexpr const Span* end() const { return spans_.data() + size_; }

 private:
  std::array<Span, kCapacity> spans_{};
  std::size_t size_ = 0;
};

struct TodayTables;

// An iterator over a range that makes each of its items as it is read, by its
// position: range[at].
template <typename Range, typename Value>
class PositionIterator {
 public:
  using value_type = Value;
  using difference_type = std::ptrdiff_t;

  constexpr PositionIterator() = default;
  constexpr PositionIterator(const Range* range, std::size_t at) : range_(range), at_(at) {}
  constexpr Value operator*() const { return (*range_)[at_]; }
  constexpr PositionIterator& operator++() {
    ++at_;
    return *this;
  }
  friend constexpr bool operator==(const PositionIterator& a, const PositionIterator& b) {
    return a.at_ == b.at_;
  }

 private:
  const Range* range_ = nullptr;
  std::size_t at_ = 0;
};

// A today record's time zones, IANA names, each a view of the built-in text as
// it is read: a range of std::string_view.
class TimeZones {
 public:
  constexpr TimeZones() = default;
  constexpr TimeZones(const TodayTables* tables, std::size_t first, std::size_t count)
      : tables_(tables), first_(first), count_(count) {}

  [[nodiscard]] constexpr std::size_t size() const { return count_; }
  [[nodiscard]] constexpr bool empty() const { return count_ == 0; }
  [[nodiscard]] constexpr std::string_view operator[](std::size_t i) const;

  using Iterator = PositionIterator<TimeZones, std::string_view>;

  [[nodiscard]] constexpr Iterator begin() const { return {this, 0}; }
  [[nodiscard]] constexpr Iterator end() const { return {this, count_}; }

 private:
  const TodayTables* tables_ = nullptr;
  std::size_t first_ = 0;
  std::size_t count_ = 0;
};

// One line that a text finds: views of the built-in text, never a copy.
struct Record {
  std::string_view code;   // the line's code as written: "212"
  std::string_view place;  // the text after its " - ": "Morocco"
  std::string_view line;   // the whole line: "212 - Morocco"
  Kind kind = Kind::kArea;
  FoundBy found_by = FoundBy::kCode;
  Marks marks;
  Source source = Source::kDirectoryLines;
  // Today's records only: the region (ISO 3166-1 alpha-2, "001" for a code of
  // no country), its English name (empty for none) and the time zones (IANA).
  std::string_view region;
  std::string_view country;
  TimeZones time_zones;
};

// A record of today's plan as the build holds it (today.hpp), with no pointer,
// so that a program that loads the tables has nothing to relocate in them: where
// its line starts among today's lines and its size; the sizes of the code and
// the place that begin it; where its country stands in it (of no size for a
// code of no country); its region's letters; and its zones, as the positions
// of their names.
struct TodayLine {
  std::uint16_t line_start = 0;
  std::uint8_t line_size = 0;
  std::uint8_t code_size = 0;
  std::uint8_t place_size = 0;
  std::uint8_t country_start = 0;
  std::uint8_t country_size = 0;
  Kind kind = Kind::kArea;
  std::array<char, 3> region{};
  std::uint8_t region_size = 0;
  std::uint8_t zone_count = 0;
  std::uint16_t zones_start = 0;  // in record_zones
};

// Today's plan as find reads it: every record's line back to back, the
// records, every time zone's name once, back to back, with where each starts
// (and the end), and each record's zones in turn, by their position among them.
struct TodayTables {
  std::string_view lines;
  std::span<const TodayLine> records;
  std::string_view zone_names;
  std::span<const std::uint16_t> zone_starts;
  std::span<const std::uint16_t> record_zones;

  // Views cut where the tables are known to hold them, never by substr(): a
  // record is read where no exception may be thrown.
  [[nodiscard]] constexpr std::string_view line_of(const TodayLine& today) const {
    return {lines.data() + today.line_start, today.line_size};
  }
  [[nodiscard]] constexpr std::string_view zone(std::size_t position) const {
    return {zone_names.data() + zone_starts[position],
            static_cast<std::size_t>(zone_starts[position + 1] - zone_starts[position])};
  }
};

constexpr std::string_view TimeZones::operator[](std::size_t i) const {
  return tables_->zone(tables_->record_zones[first_ + i]);
}

// Where a mark in a folded place lies in the place as written: each folded
// letter or digit stands for one character of it, each blank for the run
// between two words.
constexpr Span unfolded_span(std::string_view place, std::size_t start, std::size_t size) {
  Span span;
  std::size_t folded = 0;  // where the next letter or digit stands, folded
  bool blank_pending = false;
  Utf8Decoder decoder;
  std::size_t point_start = 0;
  for (std::size_t at = 0; at < place.size(); ++at) {
    if (!decoder.unfinished()) {
      point_start = at;
    }
    decoder.push(
        static_cast<unsigned char>(place[at]),
        [&](std::uint32_t point) {
          if (search_letter_of(point) == kWordEnd) {
            blank_pending = folded > 0;
            return;
          }
          folded += blank_pending ? 1 : 0;
          blank_pending = false;
          if (folded == start) {
            span.start = point_start;
          }
          if (folded + 1 == start + size) {
            span.end = at + 1;
          }
          ++folded;
        },
        [] {});
  }
  return span;
}

// A line found, as find holds it: where it stands among the directory's lines,
// or, from kLineCount on, today's records; and for a place, where the text
// matched in the line (in a today record's folded place, none where another
// name of it matched).
struct FoundLine {
  std::uint16_t line;
  Kind kind;
  FoundBy found_by;
  std::uint8_t mark_start;  // from the line's start
  std::uint8_t mark_size;
};

// Every line that one text finds, in find's order, each once: an entry's lines,
// a number's line, then each place at most once.
class Records {
 public:
  // No find gives more of today's records than the plan holds.
  static constexpr std::size_t kMaxTodayRecords = 720;
  static constexpr std::size_t kCapacity =
      kMaxLinesPerEntry + 1 + kMaxSearchResults + kMaxTodayRecords;
  // Where today's records stand among the lines found: after the directory's 397.
  static constexpr std::size_t kFirstToday = kMaxSearchResults;

  // Over the directory's lines and today's, which records view; a caller that
  // reads only lines() may give neither.
  constexpr explicit Records(std::span<const std::string_view> lines = {},
                             const TodayTables* today = nullptr)
      : size_(0), lines_(lines), today_(today) {
    // A constant expression may not copy what was never written, and a
    // compiler may copy records as it returns them; a run never reads them.
    if (std::is_constant_evaluated()) {
      found_.fill({});
    }
  }

  [[nodiscard]] constexpr std::size_t size() const { return size_; }
  [[nodiscard]] constexpr bool empty() const { return size_ == 0; }
  [[nodiscard]] constexpr std::span<const FoundLine> lines() const {
    return {found_.data(), size_};
  }

  [[nodiscard]] constexpr Record operator[](std::size_t i) const {
    const FoundLine& found = found_[i];
    if (found.line >= kFirstToday) {
      return today_record(*today_, found.line - kFirstToday, found);
    }
    const std::string_view line = lines_[found.line];
    const std::size_t place = place_start(line);
    // Views of the line, cut where it is known to hold them: a record is read
    // where no exception may be thrown.
    Record record{.code = {line.data(), place - kPlaceMark.size()},
                  .place = {line.data() + place, line.size() - place},
                  .line = line,
                  .kind = found.kind,
                  .found_by = found.found_by,
                  .marks = {},
                  .source = Source::kDirectoryLines,
                  .region = {},
                  .country = {},
                  .time_zones = {}};
    if (is_marked(found.found_by)) {
      const std::size_t start = found.mark_start - place;
      record.marks.add({.start = start, .end = start + found.mark_size});
    }
    return record;
  }

  // Each record made as it is read.
  using Iterator = PositionIterator<Records, Record>;

  [[nodiscard]] constexpr Iterator begin() const { return {this, 0}; }
  [[nodiscard]] constexpr Iterator end() const { return {this, size_}; }

  // Today's record at this position, as found.
  [[nodiscard]] static constexpr Record today_record(const TodayTables& tables,
                                                     std::size_t position, const FoundLine& found) {
    const TodayLine& today = tables.records[position];
    const std::string_view line = tables.line_of(today);
    Record record{.code = {line.data(), today.code_size},
                  .place = {line.data() + today.code_size + kPlaceMark.size(), today.place_size},
                  .line = line,
                  .kind = today.kind,
                  .found_by = found.found_by,
                  .marks = {},
                  .source = Source::kTodaysPlan,
                  .region = {today.region.data(), today.region_size},
                  .country = {line.data() + today.country_start, today.country_size},
                  .time_zones = {&tables, today.zones_start, today.zone_count}};
    if (is_marked(found.found_by) && found.mark_size > 0) {
      record.marks.add(unfolded_span(record.place, found.mark_start, found.mark_size));
    }
    return record;
  }

  // Empty again, over these lines: for a caller that keeps one Records for every
  // text, so that its room is not made anew on the stack each time.
  constexpr void start_over(std::span<const std::string_view> lines, const TodayTables* today) {
    size_ = 0;
    lines_ = lines;
    today_ = today;
  }

  // For find, as it finds them.
  constexpr void add(const FoundLine& found) { found_[size_++] = found; }
  constexpr void found_by_nearest_spelling_from(std::size_t first) {
    for (std::size_t i = first; i < size_; ++i) {
      found_[i].found_by = FoundBy::kNear;
    }
  }

  // The records from first on for which chosen(found) holds, before the others
  // from first on, each part in the order it was found.
  template <typename Chosen>
  constexpr void put_first_from(std::size_t first, Chosen chosen) {
    std::size_t next = first;
    for (std::size_t i = first; i < size_; ++i) {
      if (chosen(found_[i])) {
        std::rotate(found_.begin() + static_cast<std::ptrdiff_t>(next),
                    found_.begin() + static_cast<std::ptrdiff_t>(i),
                    found_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        ++next;
      }
    }
  }

 private:
  // The count and the views first: with the first records, in the room's first
  // bytes, most texts touch no more of it.
  std::size_t size_;
  std::span<const std::string_view> lines_;
  const TodayTables* today_;
  // Only the first size_ are ever read: filling the rest would cost more than
  // finding most texts' lines.
  std::array<FoundLine, kCapacity> found_;  // NOLINT(cppcoreguidelines-pro-type-member-init)
};

}  // namespace orvalen
