// Test helper, linked as the command is: writes strerror(N) of that C library, so
// that the tests expect the command's own words for an error, whichever libc it has.
// Usage: strerror_of N
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <span>

int main(int argc, char** argv) {
  const std::span<char*> arguments(argv, static_cast<std::size_t>(argc));
  if (arguments.size() != 2) {
    return 2;
  }
  const long error = std::strtol(arguments[1], nullptr, 10);
  const char* message = std::strerror(static_cast<int>(error));
  const std::size_t size = std::strlen(message);
  return ::write(1, message, size) == static_cast<ssize_t>(size) ? 0 : 1;
}
