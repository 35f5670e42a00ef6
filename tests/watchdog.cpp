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

// What the watching thread and the listener share; made once and never freed,
// so that the thread may wait on it until the process ends.
struct Watch {
  std::mutex mutex;
  std::condition_variable changed;
  std::string name;
  std::chrono::steady_clock::time_point deadline;
  bool running = false;
};

[[noreturn]] void watch(Watch& watch) {
  std::unique_lock<std::mutex> lock(watch.mutex);
  for (;;) {
    watch.changed.wait(lock, [&] { return watch.running; });
    if (!watch.changed.wait_until(lock, watch.deadline, [&] { return !watch.running; })) {
      (void)std::fprintf(stderr, "watchdog: %s did not end within %lld s\n", watch.name.c_str(),
                         static_cast<long long>(kBound.count()));
      (void)std::fflush(stderr);
      std::_Exit(EXIT_FAILURE);
    }
  }
}

class Watchdog : public ::testing::EmptyTestEventListener {
 public:
  Watchdog() {
    std::thread([watch = watch_] { orvalen::testing::watch(*watch); }).detach();
  }

  void OnTestStart(const ::testing::TestInfo& test) override {
    const std::lock_guard<std::mutex> lock(watch_->mutex);
    watch_->name = std::string(test.test_suite_name()) + "." + test.name();
    watch_->deadline = std::chrono::steady_clock::now() + kBound;
    watch_->running = true;
    watch_->changed.notify_one();
  }

  void OnTestEnd(const ::testing::TestInfo&) override {
    const std::lock_guard<std::mutex> lock(watch_->mutex);
    watch_->running = false;
    watch_->changed.notify_one();
  }

 private:
  Watch* watch_ = new Watch;
};

// Registered as the executable starts, before any test runs; the listener list
// owns it.
const bool kWatching = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new Watchdog);
  return true;
}();

}  // namespace
}  // namespace orvalen::testing
