#include "core/query.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/orvalen.hpp"

namespace orvalen {
namespace {

using namespace std::string_literals;

struct TextCase {
  std::string tail;
  std::string query;
};

TEST(FormQuery, FromOneText) {
  const std::vector<TextCase> cases = {
      {"", ""},
      {"   ", ""},
      {"212", "212"},
      {"   212", "212"},
      {"ny", "NY"},
      {"Ny", "NY"},
      {"nY", "NY"},
      {"ca", "CA"},
      {"212 ", "212 "},    // a trailing blank stays
      {"2 12", "2 12"},    // so does an inner one
      {"\t212", "\t212"},  // only blanks are skipped
      {"212\rX", "212"},   // a carriage return ends the query
      {"212\0X"s, "212"},  // so does NUL
      {"212\n", "212\n"},  // a line feed is an ordinary character
      {"ny\n", "NY\n"},
      {"  \r212", ""},                   // even before anything is taken
      {"`az{", "`AZ{"},                  // only a to z change: '`' and '{' border them
      {"@AZ[", "@AZ["},                  // capitals and their neighbours stay
      {"\x80\xe9\xff", "\x80\xe9\xff"},  // bytes from 128 up stay
      {"2120", "2120"},
      {std::string(200, 'x'), "XXXX"},          // held up to its capacity
      {std::string(5000, ' ') + "212", "212"},  // leading blanks never count against it
      {"  \t 212", "\t 21"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE("tail: \"" + c.tail + "\"");
    EXPECT_EQ(form_query(c.tail).text(), c.query);
  }
}

// A tail that counts what is read of it, in a count that the caller keeps.
struct CountingTail {
  std::string_view text;
  std::size_t* reads;
  constexpr char next() const {
    const std::size_t at = (*reads)++;
    return at < text.size() ? text[at] : '\0';
  }
};

constexpr std::size_t bytes_read(std::string_view tail) {
  std::size_t reads = 0;
  (void)QueryFormer::form(CountingTail{tail, &reads});
  return reads;
}

// The blanks, then exactly as many bytes as the query holds or the one that ends
// it: never a byte after the last that can decide the query.
static_assert(bytes_read("   2125xxxx") == 7);
static_assert(bytes_read("2120") == 4);
static_assert(bytes_read("212") == 4);  // the end, read as '\0'
static_assert(bytes_read("  \r212") == 3);
static_assert(bytes_read("") == 1);

struct ArgumentsCase {
  std::vector<const char*> arguments;
  std::string query;
};

// Arguments are joined by one blank: the same query as the joined text.
TEST(FormQuery, FromArguments) {
  const std::vector<ArgumentsCase> cases = {
      {{}, ""},
      {{"ny"}, "NY"},
      {{"2", "12"}, "2 12"},
      {{"", "", "212"}, "212"},
      {{" ", "  ", "212"}, "212"},
      {{"212", ""}, "212 "},
      {{"21\r", "x"}, "21"},
      {{"ca", "\r"}, "CA "},
      {{"\t", "212"}, "\t 21"},
  };
  for (const ArgumentsCase& c : cases) {
    std::string joined;
    for (std::size_t i = 0; i < c.arguments.size(); ++i) {
      joined += (i == 0 ? "" : " ");
      joined += c.arguments[i];
    }
    SCOPED_TRACE("joined: \"" + joined + "\"");
    EXPECT_EQ(form_query(c.arguments).text(), c.query);
    EXPECT_EQ(form_query(joined).text(), c.query);
  }
}

TEST(FormQuery, ManyBlankArgumentsBeforeTheCode) {
  std::vector<const char*> arguments(20'000, " ");
  arguments.push_back("ca");
  EXPECT_EQ(form_query(arguments).text(), "CA");
}

// The library's front door forms the query exactly as the command does.
TEST(Lookup, FormsTheQueryThenFinds) {
  const DirectoryEntry* new_york = kDirectory.find("NY");
  const DirectoryEntry* area_212 = kDirectory.find("212");
  ASSERT_NE(new_york, nullptr);
  ASSERT_NE(area_212, nullptr);
  EXPECT_EQ(lookup("ny"), new_york);
  EXPECT_EQ(lookup("NY"), new_york);
  EXPECT_EQ(lookup("  212"), area_212);
  EXPECT_EQ(lookup("212\rX"), area_212);
  EXPECT_EQ(lookup("212 "), nullptr);
  EXPECT_EQ(lookup(""), nullptr);
  // Only the view is read, not the text behind it.
  EXPECT_EQ(lookup(std::string_view("212x", 3)), area_212);
  EXPECT_EQ(lookup(std::string_view("nyc", 2)), new_york);
  EXPECT_EQ(lookup(std::string_view("21", 1)), nullptr);
}

}  // namespace
}  // namespace orvalen
