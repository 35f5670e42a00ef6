// A whole wide command line, as Windows hands it over: split as the C runtime
// splits it, joined by one blank, and formed into a query as on POSIX.
#include "platform/windows_command_line.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
// windows.h first
#include <shellapi.h>
#endif

namespace orvalen {
namespace {

// The arguments joined, read to the end without any bound.
std::u16string joined_arguments(std::u16string_view line) {
  std::u16string joined;
  WindowsArguments<char16_t> arguments(line);
  for (unsigned unit = arguments.next(); unit != 0; unit = arguments.next()) {
    joined += static_cast<char16_t>(unit);
  }
  return joined;
}

// The same, compared unit by unit, as a constant expression.
constexpr bool joins_to(std::u16string_view line, std::u16string_view joined) {
  WindowsArguments<char16_t> arguments(line);
  for (const char16_t unit : joined) {
    if (arguments.next() != unit) {
      return false;
    }
  }
  return arguments.next() == 0;
}

struct SplitCase {
  std::u16string_view line;
  std::u16string_view joined;
  // Inside quotes, "" is where CommandLineToArgvW has differed from the C runtime
  // between Windows versions: the C runtime's documented rule holds, and the line
  // is not checked against the system's split.
  bool rule_only = false;
};

constexpr std::array kSplits = std::to_array<SplitCase>({
    {u"orvalen 212", u"212"},
    {u"orvalen", u""},
    {u"", u""},
    {u"orvalen   212", u"212"},
    {u"orvalen\t212", u"212"},  // a tab ends the name too
    {u"orvalen 212 ", u"212"},  // cmd leaves this blank before > | &
    {u"orvalen 212\t", u"212"},
    {u"orvalen 2  12", u"2 12"},  // several blanks part two arguments, as in bash
    {u"orvalen 2\t \t12", u"2 12"},
    {u"orvalen \"212\"", u"212"},
    {u"orvalen \"2\"12", u"212"},  // a quoted stretch inside an argument
    {u"orvalen 2\"1\"2", u"212"},
    {u"orvalen \"2 12\"", u"2 12"},
    {u"orvalen \"212 \"", u"212 "},
    {u"orvalen \"  212\"", u"  212"},
    {u"orvalen \"\t212\"", u"\t212"},
    {u"orvalen \"\" 212", u" 212"},  // an empty argument still counts
    {u"orvalen \"\"", u""},
    {u"orvalen \"\" \"\"", u" "},
    {u"orvalen \"212", u"212"},  // an unterminated quote runs to the end
    {u"orvalen \"2 12", u"2 12"},
    {u"orvalen a\\b", u"a\\b"},  // backslashes are literal unless a quote follows
    {u"orvalen a\\\\b", u"a\\\\b"},
    {u"orvalen \\", u"\\"},
    {u"orvalen \\\\", u"\\\\"},
    {u"orvalen \\\"212\\\"", u"\"212\""},  // one backslash: a literal quote
    {u"orvalen \\\\\"212\"", u"\\212"},    // two: one backslash, and the quote groups
    {u"orvalen \\\\\\\"212", u"\\\"212"},  // three: one backslash and a literal quote
    {u"orvalen \\\\\\\\\"2 12\"", u"\\\\2 12"},
    {u"orvalen \"\\\"\"", u"\""},
    {u"orvalen \"a\"\"b\"", u"a\"b", true},      // "" inside quotes: a literal quote
    {u"orvalen \"a\"\"b c\"", u"a\"b c", true},  // and the quoted stretch goes on
    {u"orvalen a\"b\"\" c d", u"ab\" c d", true},
    // The C runtime's own examples.
    {u"x \"a b c\" d e", u"a b c d e"},
    {u"x \"ab\\\"c\" \"\\\\\" d", u"ab\"c \\ d"},
    {u"x a\\\\\\b d\"e f\"g h", u"a\\\\\\b de fg h"},
    {u"x a\\\\\\\"b c d", u"a\\\"b c d"},
    {u"x a\\\\\\\\\"b c\" d e", u"a\\\\b c d e"},
    // The program's name.
    {u"\"C:\\Program Files\\orvalen.exe\" ny", u"ny"},
    {u"\"C:\\orvalen.exe\"212", u"212"},  // a quoted name ends at its closing quote
    {u"\"C:\\orvalen.exe", u""},
    {u"or\"val\"en 212", u"212"},  // an unquoted name ends at the first blank
    {u"C:\\a\\orvalen.exe 212", u"212"},
    // Nothing else parts or ends an argument.
    {u"orvalen 212\rX", u"212\rX"},
    {u"orvalen ^212 & | > <", u"^212 & | > <"},
});

constexpr bool splits_as_listed() {
  return std::ranges::all_of(kSplits,
                             [](const SplitCase& c) { return joins_to(c.line, c.joined); });
}
static_assert(splits_as_listed());

std::string shown(std::u16string_view text) {
  std::string ascii;
  for (const char16_t unit : text) {
    ascii += (unit >= u' ' && unit < 0x7F) ? static_cast<char>(unit) : '?';
  }
  return ascii;
}

#if defined(_WIN32)
// What Windows' own splitter makes of the line, joined the same way.
std::u16string system_joined(std::u16string_view line) {
  const std::wstring wide(line.begin(), line.end());
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(wide.c_str(), &count);
  std::u16string joined;
  for (int i = 1; i < count; ++i) {
    joined += (i == 1 ? u"" : u" ");
    joined += reinterpret_cast<const char16_t*>(arguments[i]);
  }
  LocalFree(arguments);
  return joined;
}
#endif

TEST(CommandLine, SplitsAsTheCRuntimeDoesAndJoinsByOneBlank) {
  for (const SplitCase& c : kSplits) {
    SCOPED_TRACE("line: " + shown(c.line));
    EXPECT_EQ(joined_arguments(c.line), c.joined);
#if defined(_WIN32)
    // An empty line gives the executable's path as the name: no argument either way.
    if (!c.line.empty() && !c.rule_only) {
      EXPECT_EQ(shown(system_joined(c.line)), shown(c.joined));
    }
#endif
  }
}

struct QueryCase {
  std::u16string_view line;
  std::string_view query;
};

constexpr std::array kQueries = std::to_array<QueryCase>({
    {u"orvalen ny", "NY"},
    {u"orvalen   ny", "NY"},
    {u"orvalen \"212\"", "212"},
    {u"orvalen 212 ", "212"},
    {u"orvalen \"212 \"", "212 "},
    {u"orvalen 2  12", "2 12"},
    {u"orvalen \"\" 212", "212"},
    {u"orvalen \"   \" 212", "212"},
    {u"orvalen\t212", "212"},
    {u"orvalen \"\t212\"", "\t212"},
    {u"orvalen 212\rX", "212"},
    {u"orvalen 212\n", "212\n"},  // a line feed stays in its argument
    {u" 212", "212"},             // an empty program name
    {u"\t212", "212"},
    {u"orvalen 212 X", "212 "},
    {u"orvalen 2125", "2125"},  // a fourth character is read: 2125 is no key
    {u"orvalen", ""},
    {{}, ""},  // an empty view with no text behind it
    // Nothing outside ASCII becomes a key: each unit is its UTF-8 bytes, all from
    // 128 up, the query holding the first four.
    {u"orvalen \uFF12\uFF11\uFF12", "\xEF\xBC\x92\xEF"},  // fullwidth 212
    {u"orvalen \uFF4E\uFF59", "\xEF\xBD\x8E\xEF"},        // fullwidth ny
    {u"orvalen \u0662\u0661\u0662", "\xD9\xA2\xD9\xA1"},  // Arabic-Indic 212
    {u"orvalen 21\u007F", "21\x7F"},                      // the last of ASCII is itself
    {u"orvalen 21\u0080", "21\xC2\x80"},                  // the first unit of two bytes
    {u"orvalen 2\u07FF", "2\xDF\xBF"},                    // the last of two
    {u"orvalen 2\u0800", "2\xE0\xA0\x80"},                // the first of three
    {u"orvalen 2\uFFFF", "2\xEF\xBF\xBF"},                // the last unit of all
    {u"orvalen \xD83D", "\xED\xA0\xBD"},                  // lone surrogates, each as if a
    {u"orvalen 2\xDE00", "2\xED\xB8\x80"},                // character of its own
    {u"orvalen n\u0131", "N\xC4\xB1"},                    // dotless i is no i
});

constexpr bool queries_as_listed() {
  return std::ranges::all_of(kQueries, [](const QueryCase& c) {
    return form_query_from_command_line(c.line).text() == c.query;
  });
}
static_assert(queries_as_listed());

// Each boundary of UTF-8's lengths, up to the code points past the BMP that the
// Python bridge hands over whole.
constexpr bool utf8_of_gives(unsigned unit, std::string_view expected) {
  std::array<char, kMaxUtf8Bytes> bytes{};
  const std::size_t size = utf8_of(unit, bytes);
  return std::string_view(bytes.data(), size) == expected;
}
static_assert(utf8_of_gives(0x7F, "\x7F") && utf8_of_gives(0x80, "\xC2\x80") &&
              utf8_of_gives(0x7FF, "\xDF\xBF") && utf8_of_gives(0x800, "\xE0\xA0\x80") &&
              utf8_of_gives(0xD800, "\xED\xA0\x80") && utf8_of_gives(0xFFFF, "\xEF\xBF\xBF") &&
              utf8_of_gives(0x10000, "\xF0\x90\x80\x80") &&
              utf8_of_gives(0x10FFFF, "\xF4\x8F\xBF\xBF"));

// Lines that end exactly where their storage ends: at compile time a read past the
// view is an error, not a guess.
constexpr std::array<char16_t, 11> kNoSlack = {u'o', u'r', u'v', u'a', u'l', u'e',
                                               u'n', u' ', u'2', u'1', u'2'};
static_assert(form_query_from_command_line(std::u16string_view(kNoSlack.data(), kNoSlack.size()))
                  .text() == "212");
static_assert(form_query_from_command_line(std::u16string_view(kNoSlack.data(), 10)).text() ==
              "21");

TEST(CommandLine, FormsTheQueryFromTheJoinedArguments) {
  for (const QueryCase& c : kQueries) {
    SCOPED_TRACE("line: " + shown(c.line));
    EXPECT_EQ(form_query_from_command_line(c.line).text(), c.query);
  }
}

// A line held in storage of exactly its own size, so that AddressSanitizer sees a
// read past its end; and lines as long as Windows allows.
TEST(CommandLine, ALongLineIsReadOnlyAsFarAsItDecides) {
  const auto query_of = [](const std::u16string& text) {
    const std::vector<char16_t> exact(text.begin(), text.end());
    return std::string(
        form_query_from_command_line(std::u16string_view(exact.data(), exact.size())).text());
  };
  EXPECT_EQ(query_of(u"orvalen" + std::u16string(32'000, u' ') + u"212"), "212");
  EXPECT_EQ(query_of(u"orvalen" + std::u16string(16'000, u' ') + u"\"\" \"\" 212"), "212");
  EXPECT_EQ(query_of(u"orvalen \"" + std::u16string(32'000, u' ') + u"\" ny"), "NY");
  EXPECT_EQ(query_of(u"orvalen " + std::u16string(32'000, u'\uFF12')), "\xEF\xBC\x92\xEF");
  EXPECT_EQ(query_of(u"orvalen " + std::u16string(32'000, u'\\') + u"\"212"), std::string(4, '\\'));
  EXPECT_EQ(query_of(u"orvalen 212"), "212");
  EXPECT_EQ(query_of(u"orvalen \\"), "\\");
  EXPECT_EQ(query_of(u"orvalen \"212"), "212");
}

}  // namespace
}  // namespace orvalen
