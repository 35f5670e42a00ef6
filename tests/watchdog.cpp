// Every test of this executable ends within a bound, or the run stops there and
// names it: a fault that loops for ever (a write loop that takes no bytes off)
// then fails the one test that met it, not the whole run at the runner's limit.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace orvalen::testing {
namespace {

// Far above what any test takes, under an emulator on a loaded machine too.
constexpr auto kBound = std::chrono::seconds(180);

// What the watching thread and the listener share.
struct Watch {
  std::mutex mutex;
  std::condition_variable changed;
  std::string name;
  std::chrono::steady_clock::time_point deadline;
  bool running = false;
  bool finished = false;
};

void watch(Watch& watch) {
  std::unique_lock<std::mutex> lock(watch.mutex);
  for (;;) {
    watch.changed.wait(lock, [&] { return watch.running || watch.finished; });
    if (watch.finished) {
      return;
    }
    if (!watch.changed.wait_until(lock, watch.deadline, [&] { return !watch.running; })) {
      (void)std::fprintf(stderr, "watchdog: %s did not end within %lld s\n", watch.name.c_str(),
                         static_cast<long long>(kBound.count()));
      (void)std::fflush(stderr);
      std::_Exit(EXIT_FAILURE);
    }
  }
}

// The thread runs only while tests do (not for a listing of them) and ends with
// the last, before the process exits: a thread still there at exit races the
// exit itself (under Wine, glibc's loader then asserts now and again, failing a
// run whose tests all passed).
class Watchdog : public ::testing::EmptyTestEventListener {
 public:
  void OnTestProgramStart(const ::testing::UnitTest&) override {
    watching_ = std::thread([this] { orvalen::testing::watch(watch_); });
  }

  void OnTestStart(const ::testing::TestInfo& test) override {
    const std::lock_guard<std::mutex> lock(watch_.mutex);
    watch_.name = std::string(test.test_suite_name()) + "." + test.name();
    watch_.deadline = std::chrono::steady_clock::now() + kBound;
    watch_.running = true;
    watch_.changed.notify_one();
  }

  void OnTestEnd(const ::testing::TestInfo&) override {
    const std::lock_guard<std::mutex> lock(watch_.mutex);
    watch_.running = false;
    watch_.changed.notify_one();
  }

  void OnTestProgramEnd(const ::testing::UnitTest&) override {
    {
      const std::lock_guard<std::mutex> lock(watch_.mutex);
      watch_.finished = true;
      watch_.changed.notify_one();
    }
    if (watching_.joinable()) {
      watching_.join();
    }
  }

 private:
  Watch watch_;
  std::thread watching_;
};

// Registered as the executable starts, before any test runs; the listener list
// owns it.
const bool kWatching = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new Watchdog);
  return true;
}();

}  // namespace
}  // namespace orvalen::testing
