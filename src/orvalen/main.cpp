// Picks the platform's edge: how the command tail arrives and how the answer leaves.
#if defined(_WIN32)

#include "windows_edge.hpp"

// The wide command line is the input, split by the edge itself: the C runtime's
// narrow argv would best-fit text outside ASCII into ASCII.
int main() { return orvalen::run_windows(); }

#else

#include <cstddef>
#include <span>

#include "posix_edge.hpp"

int main(int argc, char** argv) {
  // Everything after the program's name is the command tail.
  const std::span<const char* const> arguments(argv, static_cast<std::size_t>(argc));
  return orvalen::run(arguments.subspan(arguments.empty() ? 0 : 1), 1, 2);
}

#endif
