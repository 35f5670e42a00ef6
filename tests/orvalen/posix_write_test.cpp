// In process: run() with a stand-in for write(2) that plays a script, for what no
// real file does on demand: a write that takes nothing, with any errno left over.
#include <gtest/gtest.h>
#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/answer.hpp"
#include "orvalen/posix_edge.hpp"

namespace orvalen {
namespace {

constexpr int kOut = 11;
constexpr int kErr = 12;

// What the stand-in does at each write to kOut: take this many bytes, or fail
// with this errno; past the script it fails with EBADF, so that a loop ends.
struct Step {
  ssize_t result;
  int error_after = 0;  // errno as the call leaves it
};

std::vector<Step> script;
std::size_t out_calls = 0;
std::string out_bytes;
std::string err_bytes;

ssize_t scripted_write(int fd, const void* bytes, std::size_t size) {
  const std::string_view given(static_cast<const char*>(bytes), size);
  if (fd == kErr) {
    err_bytes.append(given);
    return static_cast<ssize_t>(size);
  }
  if (fd != kOut || out_calls == script.size()) {
    ++out_calls;
    errno = EBADF;
    return -1;
  }
  const Step step = script[out_calls++];
  errno = step.error_after;
  if (step.result > 0) {
    out_bytes.append(given.substr(0, static_cast<std::size_t>(step.result)));
  }
  return step.result;
}

struct Outcome {
  int status;
  std::string out;
  std::string err;
  std::size_t calls;
};

Outcome run_scripted(std::vector<Step> steps) {
  script = std::move(steps);
  out_calls = 0;
  out_bytes.clear();
  err_bytes.clear();
  const std::vector<const char*> arguments{"212"};
  const int status = run(arguments, kOut, kErr, scripted_write);
  return {status, out_bytes, err_bytes, out_calls};
}

std::string report(int error) {
  return "orvalen: write error: " + std::string(std::strerror(error)) + "\n";
}

const std::string k212(answer_of_query("212"));

// A write that takes nothing of a non-empty answer is a failure in itself, EIO's,
// whatever errno was left holding: never success, never a second try.
TEST(PosixWrite, AWriteThatTakesNothingFailsWithEio) {
  for (const int stale : {0, ENOSPC, EAGAIN, EINTR}) {
    SCOPED_TRACE("errno left at " + std::to_string(stale));
    const Outcome nothing = run_scripted({{0, stale}});
    EXPECT_EQ(nothing.status, kExitWriteError);
    EXPECT_EQ(nothing.err, report(EIO));
    EXPECT_EQ(nothing.calls, 1U);

    const Outcome after_a_part = run_scripted({{5, stale}, {0, stale}});
    EXPECT_EQ(after_a_part.status, kExitWriteError);
    EXPECT_EQ(after_a_part.out, k212.substr(0, 5));
    EXPECT_EQ(after_a_part.err, report(EIO));
    EXPECT_EQ(after_a_part.calls, 2U);
  }
}

TEST(PosixWrite, PartsAndInterruptionsAreResumedAndErrorsReported) {
  const Outcome parts =
      run_scripted({{1}, {-1, EINTR}, {3}, {static_cast<ssize_t>(k212.size() - 4)}});
  EXPECT_EQ(parts.status, kExitSuccess);
  EXPECT_EQ(parts.out, k212);
  EXPECT_EQ(parts.err, "");

  const Outcome full = run_scripted({{7}, {-1, ENOSPC}});
  EXPECT_EQ(full.status, kExitWriteError);
  EXPECT_EQ(full.out, k212.substr(0, 7));
  EXPECT_EQ(full.err, report(ENOSPC));
}

}  // namespace
}  // namespace orvalen
