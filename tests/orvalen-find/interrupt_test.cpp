// In process: orvalen-find's POSIX edge as a caller meets it, with a signal
// handler of its own, and with descriptors that another program left
// non-blocking.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "orvalen-find/posix_edge.hpp"
#include "orvalen-find/run.hpp"
#include "pipes.hpp"

namespace orvalen::find_command {
namespace {

using std::chrono::milliseconds;

std::atomic<int> interruptions{0};

void count_interruption(int /*signal*/) { interruptions.fetch_add(1); }

struct Pipe {
  Pipe() { EXPECT_EQ(::pipe(ends.data()), 0); }
  ~Pipe() {
    close_read();
    close_write();
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  [[nodiscard]] int read_end() const { return ends[0]; }
  [[nodiscard]] int write_end() const { return ends[1]; }
  void close_read() { close_end(0); }
  void close_write() { close_end(1); }
  void make_non_blocking(int end) const {
    ::fcntl(ends.at(static_cast<std::size_t>(end)), F_SETFL,
            ::fcntl(ends.at(static_cast<std::size_t>(end)), F_GETFL) | O_NONBLOCK);
  }

 private:
  void close_end(std::size_t end) {
    if (ends.at(end) >= 0) {
      ::close(ends.at(end));
      ends.at(end) = -1;
    }
  }
  std::array<int, 2> ends{-1, -1};
};

using orvalen::testing::fill;
using orvalen::testing::read_to_end;

struct Ran {
  int status;
  std::string out;
};

// A run on these descriptors, its standard output read by `drain` on a thread of
// its own, while `meanwhile` runs on another (given the thread of the run).
Ran run_on(
    const std::vector<const char*>& arguments, int in_fd, Pipe& out,
    const std::function<std::string(int)>& drain,
    const std::function<void(pthread_t)>& meanwhile = [](pthread_t) {}) {
  const pthread_t runner = ::pthread_self();
  std::string received;
  std::thread reader([&] { received = drain(out.read_end()); });
  std::thread other([&] { meanwhile(runner); });
  const int null = ::open("/dev/null", O_WRONLY);
  const int status = run_posix(arguments, in_fd, out.write_end(), null);
  ::close(null);
  out.close_write();
  other.join();
  reader.join();
  return {status, received};
}

// What the same arguments write into a plain pipe, read at once.
std::string plain_answer(const std::vector<const char*>& arguments, const std::string& input) {
  Pipe in;
  EXPECT_EQ(::write(in.write_end(), input.data(), input.size()), std::ssize(input));
  in.close_write();
  Pipe out;
  return run_on(arguments, in.read_end(), out, [](int fd) { return read_to_end(fd); }).out;
}

class WithAHandler : public ::testing::Test {
 protected:
  // Installed without SA_RESTART: a blocked read or write fails with EINTR.
  void SetUp() override {
    struct sigaction handler = {};
    handler.sa_handler = count_interruption;
    sigemptyset(&handler.sa_mask);
    handler.sa_flags = 0;
    ASSERT_EQ(::sigaction(SIGALRM, &handler, &previous_), 0);
    interruptions = 0;
  }
  void TearDown() override { ::sigaction(SIGALRM, &previous_, nullptr); }

 private:
  struct sigaction previous_ = {};
};

TEST_F(WithAHandler, EachResumesAReadThatASignalInterrupts) {
  Pipe in;
  Pipe out;
  const Ran ran = run_on(
      {"--each"}, in.read_end(), out, [](int fd) { return read_to_end(fd); },
      [&](pthread_t runner) {
        // The run is long blocked in its read when the signal comes.
        std::this_thread::sleep_for(milliseconds(200));
        ::pthread_kill(runner, SIGALRM);
        std::this_thread::sleep_for(milliseconds(50));
        EXPECT_EQ(::write(in.write_end(), "44\n", 3), 3);
        in.close_write();
      });
  EXPECT_EQ(interruptions, 1);
  EXPECT_EQ(ran.status, kExitFound);
  EXPECT_EQ(ran.out, plain_answer({"--each"}, "44\n"));
  EXPECT_NE(ran.out.find("\"United Kingdom\""), std::string::npos) << ran.out;
}

TEST_F(WithAHandler, AllResumesAWriteThatASignalInterrupts) {
  Pipe out;
  const std::size_t filled = fill(out.write_end());
  const Ran ran = run_on(
      {"--all"}, -1, out,
      [](int fd) {
        // The run is long blocked in its write when the signal comes.
        std::this_thread::sleep_for(milliseconds(300));
        return read_to_end(fd);
      },
      [](pthread_t runner) {
        std::this_thread::sleep_for(milliseconds(200));
        ::pthread_kill(runner, SIGALRM);
      });
  EXPECT_EQ(interruptions, 1);
  EXPECT_EQ(ran.status, kExitFound);
  ASSERT_GE(ran.out.size(), filled);
  EXPECT_EQ(ran.out.substr(filled), plain_answer({"--all"}, ""));
}

// Another program's non-blocking descriptors are waited on: a line that comes
// later is answered, and a reader slower than the answers gets every byte.
TEST(NonBlocking, EachWaitsForALineThatComesLater) {
  Pipe in;
  in.make_non_blocking(0);
  Pipe out;
  const Ran ran = run_on(
      {"--each"}, in.read_end(), out, [](int fd) { return read_to_end(fd); },
      [&](pthread_t) {
        std::this_thread::sleep_for(milliseconds(300));
        EXPECT_EQ(::write(in.write_end(), "44\n", 3), 3);
        in.close_write();
      });
  EXPECT_EQ(ran.status, kExitFound);
  EXPECT_EQ(ran.out, plain_answer({"--each"}, "44\n"));
}

TEST(NonBlocking, AllWaitsForASlowReader) {
  Pipe out;
  ::fcntl(out.write_end(), F_SETPIPE_SZ, 4096);
  out.make_non_blocking(1);
  const Ran ran = run_on({"--json", "--all"}, -1, out,
                         [](int fd) { return read_to_end(fd, 512, milliseconds(1)); });
  EXPECT_EQ(ran.status, kExitFound);
  const std::string expected = plain_answer({"--json", "--all"}, "");
  EXPECT_GT(expected.size(), 15'000U);
  EXPECT_EQ(ran.out, expected);
}

// Standard error on a terminal (a pseudo-terminal's far end): a person is told
// that nothing was found; on a pipe, nothing is said.
TEST(Terminal, NothingFoundIsSaidOnATerminalAlone) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  const int null = ::open("/dev/null", O_RDWR);
  const std::array<const char*, 1> arguments{"xyzzy"};
  EXPECT_EQ(run_posix(arguments, null, null, terminal), kExitNothingFound);
  ::close(terminal);
  std::array<char, 256> said{};
  const ssize_t size = ::read(master, said.data(), said.size());
  ::close(master);
  ASSERT_GT(size, 0);
  // The terminal's line discipline makes the LF a CR LF.
  EXPECT_EQ(std::string(said.data(), static_cast<std::size_t>(size)),
            "orvalen-find: nothing found for \"xyzzy\"\r\n");

  Pipe err;
  EXPECT_EQ(run_posix(arguments, null, null, err.write_end()), kExitNothingFound);
  err.close_write();
  EXPECT_EQ(read_to_end(err.read_end()), "");
  ::close(null);
}

}  // namespace
}  // namespace orvalen::find_command
