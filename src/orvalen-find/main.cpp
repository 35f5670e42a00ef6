// orvalen-find: picks the platform's edge, as orvalen/main.cpp does for orvalen.
#if defined(_WIN32)

#include "windows_edge.hpp"

int main() { return orvalen::find_command::run_windows(); }

#else

#include <cstddef>
#include <span>

#include "posix_edge.hpp"

int main(int argc, char** argv) {
  const std::span<const char* const> arguments(argv, static_cast<std::size_t>(argc));
  return orvalen::find_command::run_posix(arguments.subspan(arguments.empty() ? 0 : 1), 0, 1, 2);
}

#endif
