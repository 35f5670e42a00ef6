#include "core/search.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "case_table.hpp"
#include "core/built_places.hpp"
#include "core/orvalen.hpp"
#include "restated_search.hpp"

namespace orvalen {
namespace {

// ---- Proved at compile time, from the same tables ----

constexpr const Places& places = built::kBuiltPlaces;

// A word's start finds it; what a place excludes does not serve.
static_assert(places.search("boston").size() == 1);
static_assert(places.search("boston")[0] ==
              "617 - Far Eastern Massachusetts (Only Boston and surrounding areas)");
static_assert(places.search("boston").marked(0) == "Boston");
static_assert(places.search("excluding boston")[0] ==
              "508 - Eastern Massachusetts (Excluding Boston)");
static_assert(places.search("manhattan").size() == 1 && places.search("pittsburgh").empty());
static_assert(places.search("bost").size() == 1 && places.search("ork").empty());
// Bytes that no string of the other languages can hold: a lead byte, ASCII
// letters, then a continuation byte, is not UTF-8.
static_assert(places.search("bos\xc3ton\xa9").empty() && places.search("bos\xc3ton").empty());
// The nearest spelling, only where nothing matched.
static_assert(places.search("cincinnati")[0] == "513 - Southwestern Ohio (Includes Cincinatti)");
static_assert(places.search("cincinnati").nearest_spelling());
static_assert(places.search("cincinnati").marked(0) == "Cincinatti");
static_assert(!places.search("boston").nearest_spelling());
static_assert(places.search("dakota").size() == 2);
static_assert(places.search("dakota")[1] == "701 - North Dakota");  // not the padded copy
static_assert(places.search("alberta")[1] == "403 - Alberta");
static_assert(places.search("a").empty() && places.search("").empty());
// A match across words marks the line's own punctuation between them.
static_assert(places.search("washington dc").marked(0) == "Washington, DC");
static_assert(places.search("san fransisco").nearest_spelling());
static_assert(places.search("san fransisco").marked(0) == "San Francisco");
static_assert(places.search("westrn new yo").marked(0) == "Western New Yo");

// ---- The case table that the JavaScript package is tested against too ----

TEST(Search, AnswersEveryCaseOfTheTable) {
  const std::vector<test::Case> cases = test::read_cases(ORVALEN_SEARCH_CASES);
  ASSERT_GE(cases.size(), 50U);
  for (const test::Case& search_case : cases) {
    const SearchResults results = search(search_case.text);
    EXPECT_EQ(std::vector<std::string>(results.begin(), results.end()), search_case.lines)
        << '"' << search_case.text << '"';
  }
}

// ---- A property over the whole directory, against a plain restatement ----

// The library and the restatement find the same lines, mark the same part of each,
// and agree on whether they are the nearest spelling.
void expect_as_restated(std::string_view text) {
  const SearchResults results = search(text);
  const restated::Results expected = restated::search_marked(text);
  std::vector<std::string_view> lines;
  std::vector<std::string_view> marked;
  for (std::size_t i = 0; i < results.size(); ++i) {
    lines.push_back(results[i]);
    marked.push_back(results.marked(i));
  }
  std::vector<std::string_view> expected_lines;
  std::vector<std::string_view> expected_marked;
  for (const restated::Found& found : expected.found) {
    expected_lines.push_back(found.line);
    expected_marked.push_back(found.marked);
  }
  EXPECT_EQ(lines, expected_lines) << '"' << text << '"';
  EXPECT_EQ(marked, expected_marked) << '"' << text << '"';
  EXPECT_EQ(results.nearest_spelling(), expected.nearest) << '"' << text << '"';
}

// Misspellings of a word: one letter changed, doubled or dropped, or two swapped.
std::vector<std::string> misspelt(const std::string& word) {
  if (word.size() < 4) {
    return {};
  }
  return {word.substr(0, 2) + 'q' + word.substr(3), word.substr(0, 3) + word.substr(2),
          word.substr(0, 2) + word.substr(3),
          word.substr(0, 1) + word[2] + word[1] + word.substr(3)};
}

// Pieces of every place, of two, three, five and nine characters from each of its
// thirds, in its own case; the whole place in capitals, and with blanks for its
// punctuation; its first word misspelt alone, and either of its first two words
// misspelt with the other beside it.
TEST(Search, FindsWhatTheRulesFindForPiecesOfEveryPlace) {
  std::vector<std::string> texts;
  for (const restated::Place& place : restated::places()) {
    const std::string_view text = place.line.substr(place.place_start);
    for (std::size_t third = 0; third < 3; ++third) {
      for (const std::size_t size : {2U, 3U, 5U, 9U}) {
        texts.emplace_back(text.substr(text.size() * third / 3, size));
      }
    }
    std::string shouted(text);
    std::string unpunctuated(text);
    for (char& c : shouted) {
      c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    }
    for (char& c : unpunctuated) {
      c = restated::is_word_char(c) ? c : ' ';
    }
    texts.push_back(shouted);
    texts.push_back(unpunctuated);
    const std::vector<restated::PlaceWord>& words = place.words;
    if (!words.empty()) {
      for (const std::string& wrong : misspelt(words[0].text)) {
        texts.push_back(wrong);
        if (words.size() > 1) {
          texts.push_back(wrong + ' ' + words[1].text);
        }
      }
    }
    if (words.size() > 1) {
      for (const std::string& wrong : misspelt(words[1].text)) {
        texts.push_back(words[0].text + ", " + wrong);
      }
    }
  }
  for (const std::string& text : texts) {
    expect_as_restated(text);
  }
}

// Every place writes Saint as St., so a text's word saint is st, and only that
// whole word; the shorter fold still holds a text near the longest that a
// place can be, where the restatement must agree.
TEST(Search, FoldsTheWordSaintToSt) {
  const struct {
    std::string_view text;
    std::string_view folded;
  } folds[] = {
      {"saint kitts", "st kitts"},
      {"Saint", "st"},
      {"SAINT-Louis", "st louis"},
      {"st. kitts", "st kitts"},
      {"saints", "saints"},
      {"saintly x", "saintly x"},
      {"sain", "sain"},
      {"asaint", "asaint"},
      {"la saint ", "la st"},
      {"saint saint", "st st"},
      {"saint\u00e9", "sainte"},
  };
  for (const auto& fold : folds) {
    EXPECT_EQ(FoldedText(fold.text).text(), fold.folded) << '"' << fold.text << '"';
  }
  const std::string nearly_full(kMaxLineLength - 3, 'a');  // then " st" is the longest
  EXPECT_FALSE(FoldedText(nearly_full + " saint").matches_nothing());
  EXPECT_TRUE(FoldedText(nearly_full + " saints").matches_nothing());
  EXPECT_TRUE(FoldedText(nearly_full + "a saint").matches_nothing());
  for (const std::string& text : {nearly_full + " saint", nearly_full + " saints",
                                  nearly_full + "a saint", std::string("saint")}) {
    expect_as_restated(text);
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
