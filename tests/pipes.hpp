// Pipes for the in-process tests of both commands' POSIX edges: one filled until
// its next write blocks, and one read to its end.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <string>
#include <thread>
#include <vector>

namespace orvalen::testing {

// Fills the pipe until it takes no more, so that the next write blocks. Returns
// how many bytes it holds.
inline std::size_t fill(int write_end) {
  const int flags = ::fcntl(write_end, F_GETFL);
  ::fcntl(write_end, F_SETFL, flags | O_NONBLOCK);
  std::size_t filled = 0;
  std::array<char, 4096> chunk{};
  for (ssize_t n = 0; (n = ::write(write_end, chunk.data(), chunk.size())) > 0;) {
    filled += static_cast<std::size_t>(n);
  }
  ::fcntl(write_end, F_SETFL, flags);
  return filled;
}

// Every byte until the writer closes, a chunk at a time, resting between chunks.
inline std::string read_to_end(int fd, std::size_t chunk_size = 4096,
                               std::chrono::milliseconds rest = std::chrono::milliseconds(0)) {
  std::string bytes;
  std::vector<char> chunk(chunk_size);
  for (ssize_t n = 0; (n = ::read(fd, chunk.data(), chunk.size())) != 0;) {
    if (n > 0) {
      bytes.append(chunk.data(), static_cast<std::size_t>(n));
      std::this_thread::sleep_for(rest);
    }
  }
  return bytes;
}

}  // namespace orvalen::testing
