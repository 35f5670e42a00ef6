#include <cstddef>
#include <span>

#include "run.hpp"

int main(int argc, char** argv) {
  // Everything after the program's name is the command tail.
  const std::span<const char* const> arguments(argv, static_cast<std::size_t>(argc));
  return orvalen::run(arguments.subspan(arguments.empty() ? 0 : 1), 1, 2);
}
