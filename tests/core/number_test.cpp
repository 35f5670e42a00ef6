#include "core/number.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "case_table.hpp"
#include "core/orvalen.hpp"
#include "restated_number.hpp"

namespace orvalen {
namespace {

// ---- Proved at compile time ----

constexpr std::string_view line_of(std::string_view text) {
  const LineAt at = number_line(text);
  return at.found() ? built::kEntries[at.entry].lines[at.line] : std::string_view();
}
static_assert(line_of("+44 20 7946 0958") == "44 - United Kingdom");
static_assert(line_of("+1 212 555 0123") == "212 - New York City (Includes Manhattan)");
static_assert(line_of("+212 522 123456") == "212 - Morocco");
static_assert(line_of("1-800-FLOWERS") == "800 - 800 Service");
static_assert(line_of("+420 123 456 789").empty() && line_of("555-0123").empty());
// Bytes that no string of the other languages can hold: a UTF-8 separator's
// lead byte without its continuation is no separator.
static_assert(line_of("+44 20\xe2\x80\x90"
                      "7946 0958") == "44 - United Kingdom");
static_assert(line_of("+44 20\xc2 7946 0958").empty() && line_of("+44 20\xe2\x80 7946").empty());
// A lead byte that ASCII passes while it waits, completed only by the last byte.
static_assert(line_of("+44 20\xc2 7946 0958\xa0").empty());

// ---- The case table that the JavaScript and Python tests read too ----

TEST(Number, AnswersEveryCaseOfTheTable) {
  const std::vector<test::Case> cases = test::read_cases(ORVALEN_NUMBER_CASES);
  ASSERT_GE(cases.size(), 50U);
  for (const test::Case& c : cases) {
    ASSERT_LE(c.lines.size(), 1U) << c.text;
    const std::optional<std::string_view> line = lookup_number(c.text);
    EXPECT_EQ(line.value_or("(none)"), c.lines.empty() ? "(none)" : c.lines[0])
        << '"' << c.text << '"';
    // The plain restatement that the property and the fuzz target trust agrees.
    EXPECT_EQ(restated::lookup_number(c.text), line) << '"' << c.text << '"';
  }
}

// ---- A property, against a plain restatement ----

// Every area and country code of the directory in many shapes: with and without
// each prefix, each separator, an extension, and a digit more or less.
// The pieces, one after another (appended, not added: GCC 12 warns falsely of
// overlapping copies in chains of + at -O3).
std::string joined(std::initializer_list<std::string_view> pieces) {
  std::string text;
  for (const std::string_view piece : pieces) {
    text.append(piece);
  }
  return text;
}

TEST(Number, FindsWhatTheRulesFindForEveryCodeInManyShapes) {
  std::vector<std::string> texts;
  for (const DirectoryEntry& entry : kDirectory.entries().first(241)) {
    const std::string_view code = entry.key;
    for (const std::string_view rest : {"", "1", "5550", "5550123", "555012345678"}) {
      for (const std::string_view prefix :
           {"", "+", "+1", "011", "00", "1", "tel:", "Phone: ", "\u202a+", "\uff0b"}) {
        texts.push_back(joined({prefix, code, rest}));
        texts.push_back(joined({prefix, " (", code, ") ", rest, " x12"}));
        texts.push_back(joined({prefix, code, "-", rest, "-FLOWERS"}));
        texts.push_back(joined({prefix, code, "\u2014", rest, " (office)"}));
        texts.push_back(joined({prefix, "(", code, ")", rest, ";ext=12"}));
        texts.push_back(joined({prefix, code, "\u200b", rest, ";isub=1;ext=1234567"}));
      }
    }
  }
  for (const std::string& text : texts) {
    EXPECT_EQ(lookup_number(text), restated::lookup_number(text)) << '"' << text << '"';
  }
}

// A text of any length is read only as far as it decides the answer.
TEST(Number, TakesTextOfAnyLength) {
  const std::string blanks(1'000'000, ' ');
  EXPECT_EQ(lookup_number(blanks + "+44 20 7946 0958" + blanks), "44 - United Kingdom");
  EXPECT_EQ(lookup_number("+44" + blanks + "20 7946 0958"), "44 - United Kingdom");
  EXPECT_EQ(lookup_number(std::string(1'000'000, '1')), std::nullopt);
  EXPECT_EQ(lookup_number(std::string(1'000'000, '#')), std::nullopt);
}

}  // namespace
}  // namespace orvalen
