// The answer's bytes, in process and end to end: the built executable, its exact
// stdout bytes, stderr and exit status.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "child_process.hpp"
#include "core/answer.hpp"
#include "core/directory.hpp"

namespace orvalen {
namespace {

using testing::Outcome;
using testing::run_orvalen;
using testing::StdoutTarget;

// The bytes of a whole answer: title line, empty line, then the lines, all in CRLF.
std::string answer(const std::vector<std::string_view>& lines) {
  // The title is spelled out here instead of being taken from the core, so a change to the core's
  // layout shows up as a mismatch. For example, answer({"7 - Russia"}) gives "Orvalen 1.1\r\n\r\n7
  // - Russia\r\n"; an empty list would give the title and the empty line alone.
  std::string bytes = "Orvalen 1.1\r\n\r\n";
  for (const std::string_view line : lines) {
    bytes.append(line).append("\r\n");
  }
  return bytes;
}

const std::string kInvalid = answer({"Invalid Code!"});
const std::string k212 = answer({"212 - New York City (Includes Manhattan)", "212 - Morocco"});

// One run of the executable: the arguments in order, where an empty vector means none at all, and
// the whole stdout expected, title included.
struct RunCase {
  std::vector<std::string> arguments;
  std::string out;
};

TEST(Run, WritesTheExactAnswer) {
  // Blanks before the code are skipped but blanks after it count, so "   212" is found and "212 "
  // is not. Separate arguments are joined by one blank: {"", "212"} reads as " 212" and is found,
  // {"2", "12"} reads as "2 12" and is not. Expected lines are compared byte for byte, so their
  // spelling and trailing blanks must stay as the directory has them.
  const std::vector<RunCase> cases = {
      {{}, kInvalid},
      {{"   "}, kInvalid},
      {{"212"}, k212},
      {{"   212"}, k212},
      {{"212\rX"}, k212},
      {{"212\n"}, kInvalid},  // only CR and NUL end the code; a line feed is part of it
      {{"ny\n"}, kInvalid},
      {{"", "212"}, k212},
      {{std::string(5000, ' ') + "212"}, k212},
      {{"212 "}, kInvalid},
      {{"2 12"}, kInvalid},
      {{"2", "12"}, kInvalid},
      {{"\t212"}, kInvalid},
      {{"999"}, kInvalid},
      {{"\xc3\xa9"}, kInvalid},
      {{"\xb2\x31\x32"}, kInvalid},  // 212, its first byte with the top bit set
      {{std::string(200, '2')}, kInvalid},
      {{"ny"},
       answer({"212 - New York City (Includes Manhattan)",
               "315 - Central New York (Includes Syracuse)", "516 - New York (Only Long Island)",
               "518 - Upstate New York (Includes Albany)",
               "607 - Upstate New York (Includes Binghamton)", "716 - Western New York",
               "718 - New York City (Excludes Manhattan)", "914 - Upstate New York"})},
      {{"CA"},
       answer({"209 - Central California (Includes Fresno)",
               "213 - Southern California (Includes Los Angeles)",
               "310 - Southern California (Includes Suburban Los Angeles)",
               "408 - Central California (Includes San Jose)",
               "415 - Western California (Includes San Francisco)",
               "510 - Western California (Includes areas outside of San Francisco)",
               "619 - Southern California (Includes San Diego)", "707 - Northwestern California",
               "714 - Southern California (Includes Orange)",
               "805 - Central California (Includes Bakersfield)",
               "818 - Southern California (Includes suberbs outside Los Angeles)",
               "909 - Southern California (Includes San Bernadino)",
               "916 - Northeastern California"})},
      {{"33"}, answer({"33 - France", "33 - Monaco"})},
      {{"7"}, answer({"7 - Russia"})},
      {{"671"}, answer({"671 - Guam "})},
      {{"nd"}, answer({"701 - North Dakota             "})},
      {{"NM"}, answer({"505 - Mew Mexico"})},
      {{"814"},
       answer({"814 - Western Pennsylvania (Excluding Pittsburgh and surrounding areas)"})},
  };
  for (const RunCase& c : cases) {
    // front() needs a non-empty vector, hence the "(none)" branch. The cut at 20 characters keeps
    // the trace short for the case with 5000 blanks.
    const std::string shown = c.arguments.empty() ? "(none)" : c.arguments.front().substr(0, 20);
    SCOPED_TRACE("first argument: \"" + shown + "\"");
    const Outcome outcome = run_orvalen(c.arguments);
    EXPECT_EQ(outcome.out, c.out);
    // An unknown code is an ordinary answer, not an error: it too leaves stderr empty and exits
    // with 0.
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.exit_status, 0);
  }
}

// The answers laid out at compile time say exactly what the directory holds.
TEST(Answer, EveryEntryAnswersWithItsOwnLines) {
  for (const DirectoryEntry& entry : kDirectory.entries()) {
    // The key goes in exactly as the directory stores it; other spellings, such as lower case, are
    // left to the table above.
    EXPECT_EQ(answer_of_query(entry.key),
              answer(std::vector<std::string_view>(entry.lines.begin(), entry.lines.end())))
        << entry.key;
  }
  EXPECT_EQ(answer_of_query(""), kInvalid);
  EXPECT_EQ(answer_of_query("WJ"), kInvalid);
}

TEST(Run, AFileReceivesTheSameBytesAsAPipe) {
  // One answer of many lines and one for an unknown code.
  for (const char* code : {"CA", "nope"}) {
    const Outcome piped = run_orvalen({code}, StdoutTarget::kPipe);
    const Outcome filed = run_orvalen({code}, StdoutTarget::kFile);
    // This shows only that the two targets agree; the exact bytes through a pipe are pinned by
    // WritesTheExactAnswer.
    EXPECT_EQ(filed.out, piped.out) << code;
    EXPECT_EQ(filed.exit_status, 0) << code;
  }
}

}  // namespace
}  // namespace orvalen
