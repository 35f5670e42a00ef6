// The write loop of both edges, against a fake write call that plays a script.
#include "platform/write_all.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orvalen {
namespace {

// Each case scripts what successive write calls report, and a fake call plays those steps back to
// write_all while gathering the bytes taken. The result, the gathered bytes and the number of
// calls must then all match the case.
constexpr unsigned kTookNothing = 5;
constexpr unsigned kUnscripted = 999;

struct WriteCase {
  const char* what;
  std::vector<WriteStep> script;  // one step for each call, in order
  // Zero on success, the failing step's error, or kTookNothing when a step takes no bytes without
  // error or interruption.
  unsigned result;
  std::string stored;  // what the calls took, in order
};

TEST(WriteAll, GoesOnUntilEveryByteIsTakenOrACallFails) {
  const std::string bytes = "Orvalen 1.1\r\n\r\n7 - Russia\r\n";  // 27 bytes
  const std::vector<WriteCase> cases = {
      {"all at once", {{.taken = 27}}, 0, bytes},
      {"short counts", {{.taken = 1}, {.taken = 3}, {.taken = 23}}, 0, bytes},
      {"one byte first", {{.taken = 1}, {.taken = 26}}, 0, bytes},
      {"interrupted", {{.interrupted = true}, {.taken = 27}}, 0, bytes},
      {"interrupted, with its errno", {{.error = 4, .interrupted = true}, {.taken = 27}}, 0, bytes},
      {"nothing taken", {{.taken = 0}}, kTookNothing, ""},
      {"nothing taken after a part",
       {{.taken = 10}, {.taken = 0}},
       kTookNothing,
       bytes.substr(0, 10)},
      {"an error", {{.error = 28}}, 28, ""},
      {"an error after one byte", {{.taken = 1}, {.error = 27}}, 27, "O"},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::size_t calls = 0;
    std::string stored;
    const unsigned result = write_all(bytes, kTookNothing, [&](std::string_view rest) -> WriteStep {
      EXPECT_FALSE(rest.empty());
      if (calls == c.script.size()) {
        // The counter stays put here, so an extra call shows up as a result of 999, which no case
        // expects.
        return {.error = kUnscripted};
      }
      const WriteStep step = c.script[calls++];
      // With steps of 1, 3 and 23, rest must start at offsets 0, 1 and 4 for stored to equal
      // bytes.
      stored.append(rest.substr(0, step.taken));
      return step;
    });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(stored, c.stored);
    // Catches a loop that stops before the script ends.
    EXPECT_EQ(calls, c.script.size());
  }
}

// A call would fail with 1, so a result of 0 shows none was made.
TEST(WriteAll, NothingToWriteMakesNoCall) {
  EXPECT_EQ(write_all({}, kTookNothing, [](std::string_view) { return WriteStep{.error = 1}; }),
            0U);
}

}  // namespace
}  // namespace orvalen
