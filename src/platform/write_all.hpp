// The write loop that both platform edges share: every byte goes out, whatever the
// platform's own write call takes at a time. Generic over that call, so that a
// fake one can show it every case: short counts, nothing taken, interruptions and
// errors.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace orvalen {

// What one call of the platform's write did.
struct WriteStep {
  std::size_t taken = 0;     // the bytes it took from the front
  unsigned error = 0;        // the platform's error, or 0
  bool interrupted = false;  // a signal came first: nothing was taken, try again
};

// Hands bytes to write_some (a WriteStep from a non-empty view) until all are
// taken. Returns 0, or the error of the call that failed; a call that takes nothing
// fails with took_nothing, since calling again could loop forever.
template <typename WriteSome>
constexpr unsigned write_all(std::string_view bytes, unsigned took_nothing, WriteSome write_some) {
  while (!bytes.empty()) {
    const WriteStep step = write_some(bytes);
    if (step.interrupted) {
      continue;
    }
    if (step.error != 0) {
      return step.error;
    }
    if (step.taken == 0) {
      return took_nothing;
    }
    bytes.remove_prefix(std::min(step.taken, bytes.size()));
  }
  return 0;
}

}  // namespace orvalen
