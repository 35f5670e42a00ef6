// A command line that arrives as one wide text, as Windows hands it over: where the
// command tail starts, and its first characters as the bytes a query is formed from.
// Plain functions of the text, so that every platform can test them.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "query.hpp"

namespace orvalen {

// What follows the program's name, which ends where the Microsoft C runtime ends
// it: at the closing quote if the line starts with a quote, otherwise just before
// the first blank or tab. That blank or tab is the tail's first character.
template <typename Unit>
constexpr std::basic_string_view<Unit> command_tail(std::basic_string_view<Unit> line) {
  if (!line.empty() && line.front() == Unit{'"'}) {
    const std::size_t closing = line.find(Unit{'"'}, 1);
    return closing == line.npos ? line.substr(line.size()) : line.substr(closing + 1);
  }
  std::size_t end = 0;
  while (end < line.size() && line[end] != Unit{' '} && line[end] != Unit{'\t'}) {
    ++end;
  }
  return line.substr(end);
}

// The tail's bytes as far as they can decide the query: leading blanks, then the
// next Query::kCapacity characters at most, so that the work is bounded however
// long the tail is. Each ASCII unit is its own byte; every other unit becomes bytes
// from 128 up (its UTF-8 form; a lone surrogate as if it were a character), so that
// no text outside ASCII, such as fullwidth digits, ever becomes a key.
struct TailBytes {
  // Room for a character of three bytes after kCapacity - 1 bytes.
  std::array<char, Query::kCapacity + 2> bytes{};
  std::size_t size = 0;

  [[nodiscard]] constexpr std::string_view text() const { return {bytes.data(), size}; }
};

template <typename Unit>
constexpr TailBytes query_bytes(std::basic_string_view<Unit> tail) {
  static_assert(sizeof(Unit) == 2, "UTF-16 units, as Windows hands them over");
  TailBytes out;
  std::size_t at = 0;
  while (at < tail.size() && tail[at] == Unit{' '}) {
    ++at;
  }
  const auto add = [&out](unsigned value) { out.bytes[out.size++] = static_cast<char>(value); };
  for (; at < tail.size() && out.size < Query::kCapacity; ++at) {
    const auto unit = static_cast<unsigned>(tail[at]);
    if (unit < 0x80U) {
      add(unit);
    } else if (unit < 0x800U) {
      add(0xC0U | (unit >> 6U));
      add(0x80U | (unit & 0x3FU));
    } else {
      add(0xE0U | (unit >> 12U));
      add(0x80U | ((unit >> 6U) & 0x3FU));
      add(0x80U | (unit & 0x3FU));
    }
  }
  return out;
}

// The query that a whole command line gives, as the orvalen command forms it.
template <typename Unit>
Query form_query_from_command_line(std::basic_string_view<Unit> line) {
  return form_query(query_bytes(command_tail(line)).text());
}

}  // namespace orvalen
