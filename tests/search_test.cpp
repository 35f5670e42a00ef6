#include "search.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "built_places.hpp"
#include "orvalen.hpp"
#include "restated_search.hpp"
#include "utf8.hpp"

namespace orvalen {
namespace {

// ---- Proved at compile time, from the same tables ----

constexpr const Places& places = built::kBuiltPlaces;

static_assert(places.search("boston").size() == 2);
static_assert(places.search("boston")[0] == "508 - Eastern Massachusetts (Excluding Boston)");
static_assert(places.search("  New   YORK ").size() == 9);
static_assert(places.search("ne").size() == 39);
static_assert(places.search("dakota").size() == 2);
static_assert(places.search("dakota")[1] == "701 - North Dakota");  // not the padded copy
static_assert(places.search("alberta")[1] == "403 - Alberta");
static_assert(places.search("a").empty() && places.search("").empty());

// ---- The case table that the JavaScript package is tested against too ----

// A row's text: \t \n \r \v \f \\ and \uXXXX, a UTF-16 unit as the bridges hand it
// over, as UTF-8 bytes (a lone surrogate as if it were a character), by utf8_of,
// whose bytes command_line_test.cpp pins at every length boundary.
std::string unescape(std::string_view text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      bytes += text[i];
      continue;
    }
    const char kind = text[++i];
    if (kind == 'u') {
      const auto unit =
          static_cast<unsigned>(std::stoul(std::string(text.substr(i + 1, 4)), nullptr, 16));
      i += 4;
      std::array<char, kMaxUtf8Bytes> unit_bytes{};
      bytes.append(unit_bytes.data(), utf8_of(unit, unit_bytes));
      continue;
    }
    const std::string_view from = "tnrvf\\";
    const std::string_view to = "\t\n\r\v\f\\";
    bytes += to.at(from.find(kind));
  }
  return bytes;
}

struct SearchCase {
  std::string text;
  std::vector<std::string> lines;
};

std::vector<SearchCase> read_cases() {
  std::ifstream file(ORVALEN_SEARCH_CASES);
  std::vector<SearchCase> cases;
  std::string row;
  while (std::getline(file, row)) {
    if (row.starts_with('#')) {
      continue;
    }
    std::istringstream fields(row);
    std::string field;
    std::getline(fields, field, '\t');
    SearchCase search_case{unescape(field), {}};
    while (std::getline(fields, field, '\t')) {
      search_case.lines.push_back(field);
    }
    cases.push_back(search_case);
  }
  return cases;
}

TEST(Search, AnswersEveryCaseOfTheTable) {
  const std::vector<SearchCase> cases = read_cases();
  ASSERT_GE(cases.size(), 20U);
  for (const SearchCase& search_case : cases) {
    const SearchResults results = search(search_case.text);
    EXPECT_EQ(std::vector<std::string>(results.begin(), results.end()), search_case.lines)
        << '"' << search_case.text << '"';
  }
}

// ---- A property over the whole directory, against a plain restatement ----

// Every piece of every place, of two to five characters, in its own case and in
// capitals: a line is returned exactly when its place holds the text.
TEST(Search, ReturnsExactlyTheLinesWhosePlaceHoldsTheText) {
  std::vector<std::string> texts;
  for (const restated::Place& place : restated::places()) {
    const std::string_view text = place.line.substr(place.line.find(" - ") + 3);
    for (std::size_t size = 2; size <= 5 && size <= text.size(); ++size) {
      texts.emplace_back(text.substr(text.size() / 3, size));
    }
    std::string shouted(text);
    for (char& c : shouted) {
      c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    }
    texts.push_back(shouted);
  }
  for (const std::string& text : texts) {
    const SearchResults results = search(text);
    EXPECT_EQ(std::vector<std::string_view>(results.begin(), results.end()), restated::search(text))
        << '"' << text << '"';
  }
}

// A text of any length is read only as far as it can match: a million blanks
// around it are trimmed, and a million letters find nothing.
TEST(Search, TakesTextOfAnyLength) {
  const std::string blanks(1'000'000, ' ');
  EXPECT_EQ(search(blanks + "monaco" + blanks).size(), 1U);
  EXPECT_EQ(search("new" + blanks + "york").size(), 9U);
  EXPECT_TRUE(search(std::string(1'000'000, 'e')).empty());
}

}  // namespace
}  // namespace orvalen
