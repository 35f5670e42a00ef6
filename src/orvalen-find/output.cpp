/*
 * Builds a one-line error report in a fixed buffer and hands it to write_err in a single call.
 */
#include "output.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "io.hpp"

namespace orvalen::find_command {

void report(const Io& io, std::initializer_list<std::string_view> parts) {
  std::array<char, 512> bytes{};
  std::size_t size = 0;
  const auto add = [&](std::string_view part) {
    // One byte is held back for the newline, so long parts are cut and a report is at most 512
    // bytes.
    const std::size_t taken = std::min(part.size(), bytes.size() - 1 - size);
    std::copy_n(part.begin(), taken, bytes.begin() + static_cast<std::ptrdiff_t>(size));
    size += taken;
  };
  add(kProgram);
  add(": ");
  for (const std::string_view part : parts) {
    add(part);
  }
  bytes[size++] = '\n';
  io.write_err({bytes.data(), size});
}

}  // namespace orvalen::find_command
