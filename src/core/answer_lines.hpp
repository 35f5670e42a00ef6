// The lines of every answer a run can give, at compile time: the words that every
// answer is made of, then each entry's lines, in directory order, and the
// not-found line alone. Internal, for laying answers out: answer.cpp lays out the
// command's, blocks.hpp the library module's.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "built_directory.hpp"
#include "directory.hpp"
#include "version.hpp"

namespace orvalen {

inline constexpr std::string_view kTitleLine = "Orvalen " ORVALEN_VERSION;
inline constexpr std::string_view kNotFoundLine = "Invalid Code!";
// Every line ends with carriage return and line feed, whatever stdout is.
inline constexpr std::string_view kLineEnd = "\r\n";

// The position that find gives is the answer's position.
inline constexpr std::size_t kAnswerCount = built::kEntryCount + 1;

template <typename Visit>
constexpr void for_each_answer_lines(Visit visit) {
  for (const DirectoryEntry& entry : built::kEntries) {
    visit(entry.lines);
  }
  visit(std::span<const std::string_view>(&kNotFoundLine, 1));
}

}  // namespace orvalen
