// In process: run() as a library caller meets it, with signal handlers of its own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>
#include <thread>

#include "core/answer.hpp"
#include "orvalen/posix_edge.hpp"
#include "pipes.hpp"

namespace orvalen {
namespace {

std::atomic<int> interruptions{0};

void count_interruption(int /*signal*/) { interruptions.fetch_add(1); }

using testing::fill;
using testing::read_to_end;

// A handler installed without SA_RESTART makes a blocked write fail with EINTR;
// run() must resume it and still deliver the whole answer.
TEST(Run, ResumesAWriteThatASignalInterrupts) {
  std::array<int, 2> out{};
  ASSERT_EQ(::pipe(out.data()), 0);
  const std::size_t filled = fill(out[1]);

  struct sigaction handler = {};
  handler.sa_handler = count_interruption;
  sigemptyset(&handler.sa_mask);
  handler.sa_flags = 0;
  struct sigaction previous = {};
  ASSERT_EQ(::sigaction(SIGUSR1, &handler, &previous), 0);
  interruptions = 0;

  const pthread_t writer = ::pthread_self();
  std::string received;
  std::thread reader([&] {
    // run() is blocked in its write long before this wakes.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ::pthread_kill(writer, SIGUSR1);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    received = read_to_end(out[0]);
  });

  const std::array<const char*, 1> arguments{"CA"};
  const int null = ::open("/dev/null", O_WRONLY);
  const int status = run(arguments, out[1], null);
  ::close(out[1]);
  reader.join();
  ::close(out[0]);
  ::close(null);
  ::sigaction(SIGUSR1, &previous, nullptr);

  EXPECT_EQ(interruptions, 1);
  EXPECT_EQ(status, kExitSuccess);
  ASSERT_EQ(received.size(), filled + answer_of_arguments(arguments).size());
  EXPECT_EQ(received.substr(filled), answer_of_arguments(arguments));
}

}  // namespace
}  // namespace orvalen
