// The command tail of a whole wide command line, as Windows hands it over.
#include "command_line.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace orvalen {
namespace {

struct TailCase {
  std::u16string_view line;
  std::u16string_view tail;
};

TEST(CommandLine, TheTailFollowsTheProgramsName) {
  const std::vector<TailCase> cases = {
      {u"orvalen 212", u" 212"},
      {u"orvalen", u""},
      {u"", u""},
      {u"orvalen\t212", u"\t212"},               // a tab ends the name too
      {u"\"C:\\a b\\orvalen.exe\" ny", u" ny"},  // quoted: up to the closing quote
      {u"\"C:\\orvalen.exe\"212", u"212"},
      {u"\"C:\\orvalen.exe", u""},    // no closing quote: all name
      {u"or\"val\"en 212", u" 212"},  // a quote inside the name is no quote
      {u"orvalen \"212\"", u" \"212\""},
  };
  for (const TailCase& c : cases) {
    EXPECT_EQ(command_tail(c.line), c.tail);
  }
}

struct QueryCase {
  std::u16string_view line;
  std::string_view query;
};

TEST(CommandLine, TextOutsideAsciiNeverBecomesAKey) {
  const std::vector<QueryCase> cases = {
      {u"orvalen   ny", "NY"},
      {u"orvalen 212 ", "212 "},
      {u"orvalen \"212\"", "\"212"},
      {u"orvalen\t212", "\t212"},
      {u"orvalen 212\rX", "212"},
      {u"orvalen \uFF12\uFF11\uFF12", "\xEF\xBC\x92\xEF"},  // fullwidth 212, as UTF-8
      {u"orvalen \uFF4E\uFF59", "\xEF\xBD\x8E\xEF"},        // fullwidth ny
      {u"orvalen \u00E9", "\xC3\xA9"},
      {u"orvalen \u0662\u0661\u0662", "\xD9\xA2\xD9\xA1"},  // Arabic-Indic 212
      {u"orvalen \xD83D", "\xED\xA0\xBD"},                  // a lone surrogate
  };
  for (const QueryCase& c : cases) {
    EXPECT_EQ(form_query_from_command_line(c.line).text(), c.query);
  }
}

TEST(CommandLine, ALongTailIsReadOnlyAsFarAsItDecides) {
  const std::u16string blanks_then_code = u"orvalen" + std::u16string(32'000, u' ') + u"212";
  EXPECT_EQ(form_query_from_command_line(std::u16string_view(blanks_then_code)).text(), "212");
  const std::u16string long_code = u"orvalen " + std::u16string(32'000, u'\uFF12');
  EXPECT_EQ(form_query_from_command_line(std::u16string_view(long_code)).text(),
            "\xEF\xBC\x92\xEF");
}

}  // namespace
}  // namespace orvalen
