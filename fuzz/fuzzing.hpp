// What the fuzz targets share: a check that stops the fuzzer, and fuzz input turned
// into a command line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace orvalen::fuzz {

// A broken check aborts, which libFuzzer reports as a crash with its input.
inline void require(bool condition) {
  if (!condition) {
    std::abort();
  }
}

struct CommandLine {
  std::vector<std::string> storage;
  std::vector<const char*> arguments;
};

// NUL bytes separate the arguments, as no argument of a real command line can hold
// one.
inline CommandLine split_arguments(const std::uint8_t* data, std::size_t size) {
  CommandLine line;
  line.storage.emplace_back();
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      line.storage.emplace_back();
    } else {
      line.storage.back().push_back(static_cast<char>(data[i]));
    }
  }
  for (const std::string& argument : line.storage) {
    line.arguments.push_back(argument.c_str());
  }
  return line;
}

}  // namespace orvalen::fuzz
