#include "core/today.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "case_table.hpp"
#include "core/orvalen.hpp"

namespace orvalen {
namespace {

// A record as today_cases.txt writes it: how it was found, its kind, its mark
// or -, its region and its line.
std::string written(const Record& record) {
  return test::how_found(record).append(" ").append(record.region).append(" ").append(record.line);
}

std::vector<std::string> written(const Records& records) {
  std::vector<std::string> rows;
  for (const Record& record : records) {
    rows.push_back(written(record));
  }
  return rows;
}

std::vector<std::string_view> zones(const Record& record) {
  std::vector<std::string_view> all;
  for (const std::string_view zone : record.time_zones) {
    all.push_back(zone);
  }
  return all;
}

TEST(Today, AnswersEveryCaseOfTheTable) {
  const std::vector<test::Case> cases = test::read_cases(ORVALEN_TODAY_CASES);
  ASSERT_GE(cases.size(), 30U);
  for (const test::Case& today_case : cases) {
    SCOPED_TRACE('"' + today_case.text + '"');
    EXPECT_EQ(written(find(today_case.text, Sources::kTodayOnly)), today_case.lines);
  }
}

// Every record's line is its code, its place, its country where that differs,
// and the mark that tells today's lines apart; its fields are views of it.
TEST(Today, EveryRecordIsWhatItsLineSays) {
  for (std::size_t i = 0; i < today::kRecordCount; ++i) {
    const Record record = today::record_at(i);
    SCOPED_TRACE(std::string(record.line));
    std::string line = std::string(record.code).append(" - ").append(record.place);
    if (!record.country.empty() && record.country != record.place) {
      line.append(", ").append(record.country);
    }
    EXPECT_EQ(record.line, line.append(" [today]"));
    EXPECT_EQ(record.source, Source::kTodaysPlan);
    EXPECT_EQ(record.region.size(), record.region == "001" ? 3U : 2U);
    EXPECT_EQ(record.country.empty(), record.region == "001");
    // No zone belongs to a code of no country, nor to a toll-free or premium-rate
    // area code, whose numbers are of no place.
    const bool of_no_place = record.kind == Kind::kArea &&
                             (record.place == "Toll-free" || record.place == "Premium rate");
    EXPECT_EQ(record.time_zones.empty(), record.region == "001" || of_no_place);
    // Each is found by its own code as typed; an area code's dialled too.
    std::vector<std::string> texts = {std::string(record.code)};
    if (record.kind == Kind::kArea) {
      texts.push_back(std::string("+1 ").append(record.code));
    }
    for (const std::string& text : texts) {
      bool found = false;
      for (const Record& other : find(text, Sources::kTodayOnly)) {
        found = found || other.line == record.line;
      }
      EXPECT_TRUE(found) << text;
    }
  }
}

// A calling code dialled alone is a number of no region yet: its code's main
// region, the first of the code's records, alone.
TEST(Today, ACodeDialledAloneIsItsMainRegions) {
  for (const data::today::CallingCode& code : data::today::kCallingCodes) {
    SCOPED_TRACE(std::string(code.code));
    // Appended, not added: GCC 12 warns falsely of overlapping copies at -O3.
    const Records dialled = find(std::string("+").append(code.code), Sources::kTodayOnly);
    ASSERT_EQ(dialled.size(), 1U);
    std::string_view main = code.regions.substr(0, code.regions.find(' '));
    EXPECT_EQ(dialled[0].region, main);
    EXPECT_EQ(dialled[0].code, code.code);
  }
}

TEST(Today, RecordsHoldTheirTimeZones) {
  EXPECT_EQ(zones(find("212", Sources::kTodayOnly)[0]),
            std::vector<std::string_view>{"America/New_York"});
  // Each region of a shared code holds the code's zones that are its own.
  const Records uk = find("44", Sources::kTodayOnly);
  EXPECT_EQ(zones(uk[0]), std::vector<std::string_view>{"Europe/London"});
  EXPECT_EQ(zones(uk[1]), std::vector<std::string_view>{"Europe/Guernsey"});
  EXPECT_EQ(zones(find("7", Sources::kTodayOnly)[1]),
            (std::vector<std::string_view>{"Asia/Almaty", "Asia/Aqtobe"}));
  EXPECT_EQ(zones(find("7", Sources::kTodayOnly)[0]).size(), 13U);
  // Where none is the region's own, the code's zones as the data gives them.
  EXPECT_EQ(zones(find("+212 650 123456", Sources::kTodayOnly)[0]),
            std::vector<std::string_view>{"Atlantic/Canary"});
  // Canada's, its area codes' own, not Puerto Rico's that one of them had.
  const std::vector<std::string_view> canada = zones(find("canada", Sources::kTodayOnly)[0]);
  EXPECT_EQ(std::count(canada.begin(), canada.end(), "America/Puerto_Rico"), 0);
  EXPECT_EQ(std::count(canada.begin(), canada.end(), "America/Toronto"), 1);
  // A North American region's are its area codes', not the continent's.
  EXPECT_EQ(zones(find("jamaica", Sources::kTodayOnly)[2]),
            std::vector<std::string_view>{"America/Jamaica"});
  // 310's held only in longer prefixes, all Los Angeles's.
  EXPECT_EQ(zones(find("310", Sources::kTodayOnly)[0]),
            std::vector<std::string_view>{"America/Los_Angeles"});
}

// A number's zones are those of the longest prefix of it that the zone map
// holds, its region's own; a prefix that holds none of them leaves what a
// shorter one gave, and a number still being typed has its record's.
TEST(Today, NumbersHoldTheZonesOfTheirLongestPrefix) {
  const struct {
    std::string_view text;
    std::vector<std::string_view> zones;
  } numbers[] = {
      {"+7 495 123 4567", {"Europe/Moscow"}},
      {"+7 3412 123456", {"Europe/Samara"}},  // 7341, under 734's Yekaterinburg
      {"+7 7172 123456", {"Asia/Almaty"}},
      {"+7 7112 123456", {"Asia/Aqtobe"}},
      {"+44 20 7946 0958", {"Europe/London"}},
      {"+44 1481 256789", {"Europe/Guernsey"}},
      {"+44 7797 123456", {"Europe/Jersey"}},  // 447's zones name none of Jersey's
      {"+34 922 123 456", {"Atlantic/Canary"}},
      {"+34 91 123 4567", {"Europe/Madrid"}},
      {"+593 2 123 4567", {"America/Guayaquil"}},
      {"+593 52 123 456", {"America/Guayaquil", "Pacific/Galapagos"}},  // back to the code's
      {"+1 219 881 1234", {"America/Chicago"}},  // 1219 is New York's; 121988 Chicago's
      {"+1 219 555 1234", {"America/New_York"}},
      {"+1 208", {"America/Boise", "America/Denver", "America/Los_Angeles"}},
      {"+1 208 3", {"America/Denver"}},
      {"+1 888 555 0123", {}},
  };
  for (const auto& number : numbers) {
    SCOPED_TRACE(std::string(number.text));
    const Records found = find(number.text, Sources::kTodayOnly);
    ASSERT_EQ(found.size(), 1U);
    EXPECT_EQ(zones(found[0]), number.zones);
  }
  // A code finds its listed records, with every zone of theirs.
  EXPECT_EQ(
      zones(find("208", Sources::kTodayOnly)[0]),
      (std::vector<std::string_view>{"America/Boise", "America/Denver", "America/Los_Angeles"}));
}

// A number's record is the record that it narrows, line and all.
TEST(Today, NumbersRecordsAreTheirListedRecords) {
  for (std::size_t i = today::kListedRecordCount; i < today::kRecordCount; ++i) {
    const Record number = today::record_at(i);
    const Record listed = today::record_at(today::listed_record_of(i));
    SCOPED_TRACE(std::string(number.line));
    EXPECT_LT(today::listed_record_of(i), today::kListedRecordCount);
    EXPECT_EQ(number.line, listed.line);
    EXPECT_EQ(number.region, listed.region);
    EXPECT_EQ(number.kind, listed.kind);
    EXPECT_FALSE(number.time_zones.empty());
  }
}

// Both sources by default, the directory's first; each asked alone gives only its own.
TEST(Today, FindAsksEachSourceOrBoth) {
  EXPECT_EQ(find("1", Sources::kTodayOnly).size(), 25U);  // every region of North America's plan
  const Records both = find("212");
  ASSERT_EQ(both.size(), 5U);
  EXPECT_EQ(both[0].source, Source::kDirectoryLines);
  EXPECT_EQ(both[1].source, Source::kDirectoryLines);
  EXPECT_EQ(both[2].line, "212 - New York, NY, United States [today]");
  EXPECT_TRUE(both[1].region.empty() && both[1].country.empty() && both[1].time_zones.empty());
  for (const Record& record : find("new york", Sources::kDirectoryOnly)) {
    EXPECT_EQ(record.source, Source::kDirectoryLines);
  }
  EXPECT_EQ(find("42", Sources::kTodayOnly).size(), 0U);  // Czechoslovakia's, then
  EXPECT_EQ(find("42", Sources::kDirectoryOnly).size(), 1U);
}

}  // namespace
}  // namespace orvalen
