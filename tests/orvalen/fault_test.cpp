// End to end under hostile conditions: output that fails or goes away, and command
// lines far longer than any code.
#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <cstddef>
#include <string>
#include <vector>

#include "child_process.hpp"

namespace orvalen {
namespace {

using testing::Outcome;
using testing::run_orvalen;
using testing::StdoutTarget;

const std::string k212 =
    "Orvalen 1.1\r\n\r\n212 - New York City (Includes Manhattan)\r\n212 - Morocco\r\n";

// The report, in the words of the command's own C library.
std::string write_error(int error) {
  return "orvalen: write error: " + testing::command_strerror(error) + "\n";
}

TEST(Faults, WriteErrorsAreReportedWhateverTheAnswer) {
  for (const char* code : {"CA", "212", "", "nope"}) {
    const Outcome full = run_orvalen({code}, StdoutTarget::kDevFull);
    EXPECT_EQ(full.err, write_error(ENOSPC)) << code;
    EXPECT_EQ(full.exit_status, 1) << code;
    const Outcome closed = run_orvalen({code}, StdoutTarget::kClosed);
    EXPECT_EQ(closed.err, write_error(EBADF)) << code;
    EXPECT_EQ(closed.exit_status, 1) << code;
  }
}

// A file that takes only the first 100 bytes: the write stores part of the answer
// and the next one fails. The part must not pass for the whole.
TEST(Faults, AShortWriteIsReportedNotTakenAsComplete) {
  const std::string whole = run_orvalen({"CA"}).out;
  ASSERT_GT(whole.size(), testing::kFileSizeLimit);
  const Outcome outcome = run_orvalen({"CA"}, StdoutTarget::kFileOf100Bytes);
  EXPECT_EQ(outcome.out, whole.substr(0, testing::kFileSizeLimit));
  EXPECT_EQ(outcome.err, write_error(EFBIG));
  EXPECT_EQ(outcome.exit_status, 1);
}

// A file that takes one byte: the next write must go on from the second byte, and
// fail for the file's size, not for anything else.
TEST(Faults, AWriteOfOneByteGoesOnFromTheSecond) {
  const Outcome outcome = run_orvalen({"212"}, StdoutTarget::kFileOf1Byte);
  EXPECT_EQ(outcome.out, "O");
  EXPECT_EQ(outcome.err, write_error(EFBIG));
  EXPECT_EQ(outcome.exit_status, 1);
}

// A full non-blocking pipe: the reason, "Resource temporarily unavailable" in
// either C library, is reported whole.
TEST(Faults, AFullNonBlockingPipeIsReportedInFull) {
  const Outcome outcome = run_orvalen({"CA"}, StdoutTarget::kFullPipe);
  EXPECT_EQ(outcome.err, write_error(EAGAIN));
  EXPECT_EQ(outcome.exit_status, 1);
}

// The program ends, whether its one write beat the reader's leaving (status 0) or
// the default SIGPIPE ended it; it never hangs and never crashes.
TEST(Faults, AReaderThatLeavesAfterOneByte) {
  for (int attempt = 0; attempt < 20; ++attempt) {
    const Outcome outcome = run_orvalen({"CA"}, StdoutTarget::kPipeReaderLeaves);
    EXPECT_EQ(outcome.out, "O");
    EXPECT_TRUE((outcome.exit_status == 0 && outcome.err.empty()) || outcome.signal == SIGPIPE)
        << "status " << outcome.exit_status << ", signal " << outcome.signal << ", " << outcome.err;
  }
}

// The largest single argument Linux passes is 128 KiB with its terminating NUL.
constexpr std::size_t kLargestArgument = 128 * 1024 - 1;

TEST(Faults, OneArgumentOf128KiB) {
  const Outcome blanks_then_code = run_orvalen({std::string(kLargestArgument - 3, ' ') + "212"});
  EXPECT_EQ(blanks_then_code.out, k212);
  EXPECT_EQ(blanks_then_code.exit_status, 0);

  const Outcome code_then_junk = run_orvalen({"212" + std::string(kLargestArgument - 3, 'x')});
  EXPECT_EQ(code_then_junk.out, "Orvalen 1.1\r\n\r\nInvalid Code!\r\n");
  EXPECT_EQ(code_then_junk.exit_status, 0);
}

TEST(Faults, TwentyThousandArguments) {
  std::vector<std::string> arguments(20'000, " ");
  arguments.emplace_back("212");
  const Outcome outcome = run_orvalen(arguments);
  EXPECT_EQ(outcome.out, k212);
  EXPECT_EQ(outcome.exit_status, 0);
}

// Memory stays that of a plain run plus the 1 MiB command line that the kernel
// itself holds (1280 KiB leaves room for its pages and pointers, not for a copy):
// the tail is never copied.
TEST(Faults, OneMebibyteOfBlanksOverSeveralArgumentsBeforeTheCode) {
  constexpr std::size_t kBlanks = std::size_t{1024} * 1024;
  std::vector<std::string> arguments(kBlanks / kLargestArgument,
                                     std::string(kLargestArgument, ' '));
  arguments.emplace_back(kBlanks % kLargestArgument, ' ');
  arguments.emplace_back("212");

  const Outcome outcome = run_orvalen(arguments);
  EXPECT_EQ(outcome.out, k212);
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.exit_status, 0);

#if defined(ORVALEN_EMULATOR)
  GTEST_SKIP() << "under an emulator, peak memory is the emulator's";
#endif
  const long plain = testing::peak_memory_kib({"212"});
  const long blanks = testing::peak_memory_kib(arguments);
  EXPECT_LT(blanks, plain + 1280) << "plain run: " << plain << " KiB";
}

}  // namespace
}  // namespace orvalen
