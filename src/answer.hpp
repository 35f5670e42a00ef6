// The bytes of one run's answer, assembled in place so that they leave in one write.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "directory.hpp"
#include "version.hpp"

namespace orvalen {

inline constexpr std::string_view kTitleLine = "Orvalen " ORVALEN_VERSION;
inline constexpr std::string_view kNotFoundLine = "Invalid Code!";
// Every line ends with carriage return and line feed, whatever stdout is.
inline constexpr std::string_view kLineEnd = "\r\n";

// The title line, an empty line, then the entry's lines, or the not-found line
// when there is no entry.
class Answer {
 public:
  static constexpr std::size_t kCapacity = kTitleLine.size() + 2 * kLineEnd.size() +
                                           kMaxLinesPerEntry * (kMaxLineLength + kLineEnd.size());

  explicit Answer(const DirectoryEntry* entry);

  [[nodiscard]] std::string_view bytes() const { return {bytes_.data(), size_}; }

 private:
  void add_line(std::string_view line);

  // Left uninitialised: only the bytes written are ever read.
  std::array<char, kCapacity> bytes_;
  std::size_t size_ = 0;
};

static_assert(kNotFoundLine.size() <= kMaxLineLength && kTitleLine.size() <= kMaxLineLength);

}  // namespace orvalen
