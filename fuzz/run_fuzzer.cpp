// Drives the whole run, short of the write, from an arbitrary command line and
// checks the shape of the bytes it would write.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/answer.hpp"
#include "fuzz/fuzzing.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using orvalen::fuzz::require;
  const orvalen::fuzz::CommandLine line = orvalen::fuzz::split_arguments(data, size);
  std::string_view bytes = orvalen::answer_of_arguments(line.arguments);

  constexpr std::string_view kHead = "Orvalen 1.1\r\n\r\n";
  require(bytes.starts_with(kHead));
  bytes.remove_prefix(kHead.size());
  require(!bytes.empty());
  std::size_t lines = 0;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find("\r\n");
    require(end != std::string_view::npos && end <= 71);
    for (const char c : bytes.substr(0, end)) {
      require(c >= ' ' && c <= '~');
    }
    bytes.remove_prefix(end + 2);
    ++lines;
  }
  require(lines >= 1 && lines <= 13);
  return 0;
}
