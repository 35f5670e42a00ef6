// orvalen-find end to end: the built executable, its exact stdout bytes, stderr
// and exit status, on each platform started its own way.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "child_process.hpp"
#include "core/case_table.hpp"

#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#endif

namespace orvalen {
namespace {

using testing::Outcome;
using testing::run_orvalen_find;
using testing::StdoutTarget;

// The misuse cases below compare this byte for byte with standard error, so a changed usage text
// in the command has to change here too.
const std::string kUsage =
    "usage: orvalen-find [--json] [--directory | --today] TEXT...\n"
    "       orvalen-find [--json] [--directory | --today] --all\n"
    "       orvalen-find --each [--csv COLUMN [--separator C]]\n"
    "                    [--directory | --today] < INPUT\n";

// The status is 0 when something is found, 1 when nothing is, and 2 for misuse, where standard
// output stays empty and the usage follows the message. Finding nothing is no error: standard
// error stays empty too.
TEST(FindRun, AnswersWithStatusAsGrepDoes) {
  struct Case {
    std::vector<std::string> arguments;
    std::string out;
    std::string err;
    int status;
  };
  const std::vector<Case> cases = {
      {{"boston"}, "617 - Far Eastern Massachusetts (Only Boston and surrounding areas)\n", "", 0},
      {{"--directory", "--json", "+44 20 7946 0958"},
       "{\"code\":\"44\",\"place\":\"United Kingdom\",\"found_by\":\"number\",\"kind\":"
       "\"country\",\"source\":\"directory\",\"region\":null,\"country\":null,\"time_zones\":[]}\n",
       "",
       0},
      // Text outside ASCII arrives whole, and search folds its accents.
      {{"Ivöry", "Coast"},
       "225 - Ivory Coast\n225 - C\xC3\xB4te d\xE2\x80\x99Ivoire [today]\n",
       "",
       0},
      {{"xyzzy"}, "", "", 1},
      {{}, "", "orvalen-find: no text: give TEXT, --all or --each\n" + kUsage, 2},
      {{"--color", "212"}, "", "orvalen-find: unknown option: --color\n" + kUsage, 2},
      {{"--version"}, "orvalen-find 1.1\n", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const Outcome outcome = run_orvalen_find(c.arguments);
    EXPECT_EQ(outcome.out, c.out);
    EXPECT_EQ(outcome.err, c.err);
    EXPECT_EQ(outcome.exit_status, c.status);
  }
}

// --json says of each line what the libraries' records say: the case table of
// find, which every library's tests read, answered by the built command, three
// times over: a text that came before is answered from what was found for it
// then.
TEST(FindRun, EachWritesWhatTheRecordsTableSays) {
  // The input and the output it should give grow side by side, one table case at a time, and the
  // command runs just once on the whole.
  std::string input;
  std::string expected;
  std::size_t line_number = 0;
  const std::vector<test::Case> cases = test::read_cases(ORVALEN_FIND_CASES);
  std::vector<test::Case> passes;
  for (int pass = 0; pass < 3; ++pass) {
    passes.insert(passes.end(), cases.begin(), cases.end());
  }
  for (const test::Case& c : passes) {
    input += c.text + "\n";
    // The number goes up once a case, outside the loop over records, so all objects of one text
    // share a line number, and it runs on through the three passes. The text goes in unescaped, so
    // a case that needs JSON escapes would not match.
    const std::string start =
        "{\"input\":\"" + c.text + "\",\"line\":" + std::to_string(++line_number) + ",";
    // A text that finds nothing still gets one object. Its time_zones is null, while a directory
    // record has an empty list.
    if (c.lines.empty()) {
      expected += start +
                  "\"code\":null,\"place\":null,\"found_by\":null,\"kind\":null,\"source\":null,"
                  "\"region\":null,\"country\":null,\"time_zones\":null}\n";
    }
    for (const std::string& record : c.lines) {
      // how it was found, its kind, its mark, then its line
      const std::size_t kind = record.find(' ') + 1;
      const std::size_t mark = record.find(' ', kind) + 1;
      const std::size_t line = record.find(' ', mark) + 1;
      const std::size_t place = record.find(" - ", line);
      expected += start + "\"code\":\"" + record.substr(line, place - line) + "\",\"place\":\"" +
                  record.substr(place + 3) + "\",\"found_by\":\"" + record.substr(0, kind - 1) +
                  "\",\"kind\":\"" + record.substr(kind, mark - 1 - kind) +
                  "\",\"source\":\"directory\",\"region\":null,\"country\":null,"
                  "\"time_zones\":[]}\n";
    }
  }
  // The expected objects all name the directory as their source, so today's records must be kept
  // out.
  const Outcome outcome = run_orvalen_find({"--each", "--directory"}, input);
  EXPECT_EQ(outcome.out, expected);
  EXPECT_EQ(outcome.exit_status, 0);
}

TEST(FindRun, EachAnswersStandardInput) {
  // Three line ends in one input: a CR LF, whose CR is dropped, a bare LF, and none at all, where
  // the last line still counts. Its byte FF is not valid UTF-8 and comes back as U+FFFD, the bytes
  // EF BF BD.
  const Outcome outcome = run_orvalen_find({"--each", "--directory"}, "44\r\nnowhere\n\xff");
  const std::string none =
      R"("code":null,"place":null,"found_by":null,"kind":null,"source":null,"region":null,)"
      R"("country":null,"time_zones":null})"
      "\n";
  EXPECT_EQ(outcome.out,
            R"({"input":"44","line":1,"code":"44","place":"United Kingdom","found_by":"code",)"
            R"("kind":"country","source":"directory","region":null,"country":null,"time_zones":[]})"
            "\n"
            R"({"input":"nowhere","line":2,)" +
                none + "{\"input\":\"\xEF\xBF\xBD\",\"line\":3," + none);
  EXPECT_EQ(outcome.err, "");
  // One line of the three found something, which is enough for status 0; the run below, where no
  // line does, ends with 1.
  EXPECT_EQ(outcome.exit_status, 0);
  EXPECT_EQ(run_orvalen_find({"--each"}, "nowhere\n").exit_status, 1);
}

#if !defined(_WIN32)
TEST(FindRun, AWriteThatFailsIsReportedWithStatus2) {
  const Outcome full = run_orvalen_find({"--all"}, "", StdoutTarget::kDevFull);
  EXPECT_EQ(full.err, "orvalen-find: write error: " + testing::command_strerror(ENOSPC) + "\n");
  EXPECT_EQ(full.exit_status, 2);
  // With standard output closed the write itself fails, with EBADF, so an answer that was found
  // still ends in status 2.
  const Outcome closed = run_orvalen_find({"212"}, "", StdoutTarget::kClosed);
  EXPECT_EQ(closed.err, "orvalen-find: write error: " + testing::command_strerror(EBADF) + "\n");
  EXPECT_EQ(closed.exit_status, 2);
}

// The text has a room of 1 MiB, joining blanks included: nine arguments (each
// within the system's limit for one) that fill it exactly, then one byte more.
TEST(FindRun, ATextOverItsRoomOfOneMibIsAnError) {
  constexpr std::size_t kRoom = 1'048'576;
  // Eight blanks join nine arguments, so the letters are text_size - 8, and the last argument
  // takes the remainder. For 1048576 that is 1048568 letters: nine times 116507, and 5 more in the
  // last.
  const auto arguments_of = [](std::size_t text_size) {
    std::vector<std::string> arguments(9, std::string((text_size - 8) / 9, 'a'));
    arguments.back().append((text_size - 8) % 9, 'a');
    return arguments;
  };
  const Outcome fits = run_orvalen_find(arguments_of(kRoom));
  EXPECT_EQ(fits.err, "");
  // Status 1, not 2: the text was accepted whole and merely finds nothing.
  EXPECT_EQ(fits.exit_status, 1);
  const Outcome over = run_orvalen_find(arguments_of(kRoom + 1));
  EXPECT_EQ(over.out, "");
  EXPECT_EQ(over.err, "orvalen-find: the text is longer than 1048576 bytes\n");
  EXPECT_EQ(over.exit_status, 2);
}

// As orvalen does: SIGPIPE ends it, and nothing is said.
TEST(FindRun, AReaderThatLeavesEndsItQuietly) {
  // Each empty line is answered with an object of over 100 bytes, so more than 20 MB are due, far
  // beyond what a pipe holds, and the command is still writing when its reader leaves.
  const Outcome gone = run_orvalen_find({"--each"}, std::string(200'000, '\n') + "212\n",
                                        StdoutTarget::kPipeReaderLeaves);
  EXPECT_EQ(gone.signal, SIGPIPE);
  EXPECT_EQ(gone.err, "");
}

// Memory stays flat however much comes in: a million distinct lines.
TEST(FindRun, EachKeepsItsMemoryFlat) {
#if defined(ORVALEN_EMULATOR)
  GTEST_SKIP() << "the emulator's own memory would be measured";
#elif defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer's shadow memory would be measured";
#else
  // An array, not a pointer to a literal, because mkstemp writes the name it chose over the X's.
  char path[] = "/tmp/orvalen-lines-XXXXXX";
  const int fd = ::mkstemp(path);
  ASSERT_GE(fd, 0);
  std::string lines;
  // The number added to each shape makes every line differ, as in "boston 1", "2" and "x4", so
  // keeping each text seen would make memory grow.
  const std::vector<std::string> shapes = {"+1 212 555 ", "boston ", "", "+44 20 7946 ", "x"};
  for (unsigned i = 0; i < 1'000'000; ++i) {
    lines.append(shapes[i % shapes.size()]).append(std::to_string(i)).push_back('\n');
  }
  ASSERT_EQ(::write(fd, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
  ::close(fd);
  const long peak = testing::find_peak_memory_kib({"--each"}, path);
  // The bound is 8 MiB and the input about 13 MB, so reading it in whole would exceed it.
  EXPECT_LE(peak, 8 * 1024);
  // A peak of 0 would pass the bound above without anything having been measured.
  EXPECT_GT(peak, 0);
  // The same lines as a million CSV rows, each with a quoted field before the
  // column that is answered.
  std::string rows = "note,phone\r\n";
  for (unsigned i = 0; i < 1'000'000; ++i) {
    // For 7 this writes "row, ""7""", which reads as row, "7": a comma and doubled quotes that
    // must not end the field early.
    rows.append("\"row, \"\"").append(std::to_string(i)).append("\"\"\",");
    rows.append(shapes[i % shapes.size()]).append(std::to_string(i)).append("\r\n");
  }
  const int csv = ::open(path, O_WRONLY | O_TRUNC);
  ASSERT_GE(csv, 0);
  ASSERT_EQ(::write(csv, rows.data(), rows.size()), static_cast<ssize_t>(rows.size()));
  ::close(csv);
  const long csv_peak = testing::find_peak_memory_kib({"--each", "--csv", "phone"}, path);
  ::unlink(path);
  EXPECT_LE(csv_peak, 8 * 1024);
  EXPECT_GT(csv_peak, 0);
#endif
}
#else
TEST(FindRun, RunsFromABatchFileThroughCmd) {
  // The first list holds the files to write, the second those to read back. Of the three runs,
  // only the first and the last have their status echoed.
  const testing::BatchOutcome batch =
      testing::run_batch_file({{"run.bat",
                                "@echo off\r\n"
                                "orvalen-find --json boston > out.txt\r\n"
                                // The redirection first: "1>>" would be a redirection of handle 1.
                                "> status.txt echo %ERRORLEVEL%\r\n"
                                "orvalen-find --each --directory < calls.txt >> out.txt\r\n"
                                "orvalen-find xyzzy >> out.txt\r\n"
                                ">> status.txt echo %ERRORLEVEL%\r\n"},
                               {"calls.txt", "212\r\n"}},
                              {"out.txt", "status.txt"});
  const std::string directory =
      R"(,"source":"directory","region":null,"country":null,"time_zones":[]})"
      "\n";
  // One object for boston, two for 212, and nothing from xyzzy. They end in a bare LF, while
  // echo's lines in status.txt end in CR LF, so the command's output must not pass through a text
  // mode that adds CRs.
  EXPECT_EQ(batch.files.at("out.txt"),
            R"x({"code":"617","place":"Far Eastern Massachusetts (Only Boston and surrounding )x"
            R"x(areas)","found_by":"place","kind":"area")x" +
                directory +
                R"x({"input":"212","line":1,"code":"212","place":"New York City (Includes )x"
                R"x(Manhattan)","found_by":"code","kind":"area")x" +
                directory +
                R"({"input":"212","line":1,"code":"212","place":"Morocco","found_by":"code",)"
                R"("kind":"country")" +
                directory);
  EXPECT_EQ(batch.files.at("status.txt"), "0\r\n1\r\n");
  EXPECT_EQ(batch.run.err, "");
}

TEST(FindRun, AReaderThatHasGoneIsReportedWithStatus2) {
  const Outcome gone = run_orvalen_find({"--all"}, "", StdoutTarget::kPipeReaderGone);
  // Only the start is compared, leaving the system's wording of the reason open. Unlike the POSIX
  // run that SIGPIPE ends, this one reports the failure and exits by itself.
  EXPECT_TRUE(gone.err.starts_with("orvalen-find: write error: ")) << gone.err;
  EXPECT_EQ(gone.exit_status, 2);
}
#endif

}  // namespace
}  // namespace orvalen
