#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "case_table.hpp"
#include "core/built_directory.hpp"
#include "core/orvalen.hpp"
#include "core/questions.hpp"
#include "core/records.hpp"

namespace orvalen {
namespace {

// ---- Proved at compile time, from the same tables ----

constexpr Records find_built(std::string_view text) {
  return find_records<Sources::kDirectoryOnly>(text, built::kLines);
}

static_assert(find_built("212").size() == 2);
static_assert(find_built("212")[0].kind == Kind::kArea &&
              find_built("212")[1].kind == Kind::kCountry);
static_assert(find_built("212")[1].code == "212" && find_built("212")[1].place == "Morocco");
static_assert(find_built("212")[1].line == "212 - Morocco");
static_assert(find_built("212")[1].found_by == FoundBy::kCode &&
              find_built("212")[1].marks.empty());
static_assert(find_built("+44 20 7946 0958")[0].found_by == FoundBy::kNumber);
static_assert(find_built("cincinnati")[0].found_by == FoundBy::kNear);
static_assert(find_built("cincinnati")[0].marks[0] == Span{.start = 28, .end = 38});
static_assert(find_built("").empty() && find_built("xyzzy").empty());

// A record as the case table writes it: how it was found, its kind, its mark or
// -, and its line.
std::string written(const Record& record) {
  return test::how_found(record).append(" ").append(record.line);
}

std::vector<std::string> written(const Records& records) {
  std::vector<std::string> rows;
  for (const Record& record : records) {
    rows.push_back(written(record));
  }
  return rows;
}

// ---- The case table that the JavaScript and Python tests read too ----

TEST(Records, AnswerEveryCaseOfTheTable) {
  const std::vector<test::Case> cases = test::read_cases(ORVALEN_FIND_CASES);
  ASSERT_GE(cases.size(), 15U);
  for (const test::Case& find_case : cases) {
    SCOPED_TRACE('"' + find_case.text + '"');
    const Records records = find(find_case.text, Sources::kDirectoryOnly);
    EXPECT_EQ(written(records), find_case.lines);
    for (const Record& record : records) {
      // The code and the place are the line's two sides of its first " - ".
      const std::size_t mark = record.line.find(" - ");
      EXPECT_EQ(record.code, record.line.substr(0, mark));
      EXPECT_EQ(record.place, record.line.substr(mark + 3));
      for (const Span span : record.marks) {
        EXPECT_LT(span.start, span.end);
        EXPECT_LE(span.end, record.place.size());
      }
    }
  }
}

// ---- What find answers, restated from the three functions that it joins ----

// lookup()'s entry, or for today's HI, NL and QC the directory's HA, NF and PQ.
const DirectoryEntry* entry_for_find(std::string_view text) {
  const Query formed = form_query(text);
  const std::string_view query = formed.text();
  const std::string_view key = query == "HI"   ? "HA"
                               : query == "NL" ? "NF"
                               : query == "QC" ? "PQ"
                                               : "";
  const DirectoryEntry* entry = lookup(text);
  return entry != nullptr || key.empty() ? entry : lookup(key);
}

// lookup()'s lines, then lookup_number()'s line, then search()'s, each line that
// an earlier one has not given; a place found by its nearest spelling is near.
std::vector<std::string> restated(std::string_view text) {
  std::vector<std::string> lines;
  std::vector<std::string> rows;
  const auto add = [&](std::string_view line, std::string_view found_by) {
    if (std::find(lines.begin(), lines.end(), line) == lines.end()) {
      lines.emplace_back(line);
      rows.push_back(std::string(found_by).append(" ").append(line));
    }
  };
  if (const DirectoryEntry* entry = entry_for_find(text)) {
    for (const std::string_view line : entry->lines) {
      rows.push_back(std::string("code ").append(line));
      lines.emplace_back(line);
    }
  }
  if (const std::optional<std::string_view> line = lookup_number(text)) {
    add(*line, "number");
  }
  const SearchResults places = search(text);
  for (const std::string_view line : places) {
    add(line, places.nearest_spelling() ? "near" : "place");
  }
  return rows;
}

TEST(Records, JoinLookupThenLookupNumberThenSearch) {
  std::vector<std::string> texts = {
      "212", "ny", "ma", "800 SERVICE", "1-800-FLOWERS", "+1 212 555 0123", "new york",
      "cincinnati", "44", "",
      // a place's word that begins with a digit; words that begin no place's
      "80", "800 s", "new 8", "boston 6", "6 boston", "bostn 6"};
  for (const char* path : {ORVALEN_SEARCH_CASES, ORVALEN_NUMBER_CASES, ORVALEN_FIND_CASES}) {
    for (const test::Case& c : test::read_cases(path)) {
      texts.push_back(c.text);
    }
  }
  for (const DirectoryEntry& entry : kDirectory.entries()) {
    texts.emplace_back(entry.key);
    for (const std::string_view line : entry.lines) {
      texts.emplace_back(line.substr(line.find(" - ") + 3));  // each place as its own text
    }
  }
  for (const std::string& text : texts) {
    SCOPED_TRACE('"' + text + '"');
    std::vector<std::string> found;
    for (const Record& record : find(text, Sources::kDirectoryOnly)) {
      found.push_back(std::string(name_of(record.found_by)).append(" ").append(record.line));
      const bool is_country = record.kind == Kind::kCountry;
      // A country's line is a country code's, or an area code's second.
      const DirectoryEntry* entry = lookup(record.code);
      ASSERT_NE(entry, nullptr);
      EXPECT_EQ(is_country, record.code.size() < 3 ||
                                (entry->lines.size() == 2 && entry->lines[1] == record.line) ||
                                entry - kDirectory.entries().data() >=
                                    static_cast<std::ptrdiff_t>(data::kAreaCodes.size()));
    }
    EXPECT_EQ(found, restated(text));
  }
}

// Any text, however long and whatever its bytes, is read only as far as it can
// change an answer, and answered.
TEST(Records, AnswerAnyText) {
  // 212's two lines of the directory, and today's New York, Morocco and Western Sahara.
  const std::string blanks_then_code = std::string(1 << 20, ' ') + "212";
  EXPECT_EQ(find(blanks_then_code, Sources::kDirectoryOnly).size(), 2U);
  EXPECT_EQ(find(blanks_then_code).size(), 5U);
  EXPECT_TRUE(find(std::string(1 << 20, 'a')).empty());
  std::string every_byte;
  for (int c = 0; c < 256; ++c) {
    every_byte += static_cast<char>(c);
  }
  EXPECT_TRUE(find(every_byte).empty());
  EXPECT_EQ(find(std::string("212\0x", 5)).size(), 5U);  // the query ends at NUL, as the command's
}

}  // namespace
}  // namespace orvalen
