// A command line that arrives as one wide text, as Windows hands it over, split into
// arguments as the Microsoft C runtime splits it, and the bytes a query is formed
// from. Plain constexpr functions of the text, so that every platform tests them.
#pragma once

#include <cstddef>
#include <string_view>

#include "core/query.hpp"
#include "core/utf8.hpp"

namespace orvalen {

// Wide text in UTF-16 units: Windows' wchar_t, or char16_t.
template <typename Unit>
concept Utf16Unit = sizeof(Unit) == 2;

constexpr bool is_blank_or_tab(unsigned unit) { return unit == ' ' || unit == '\t'; }

// Where the program's name ends: just after its closing quote if the line starts
// with a quote, otherwise at the first blank or tab. This is how Windows itself
// finds the program (CreateProcess, CommandLineToArgvW); the C runtime's own rule
// would let a quoted name run on past its closing quote ("C:\orvalen.exe"212 would
// be one name), which no program's path needs.
template <Utf16Unit Unit>
constexpr std::size_t program_name_end(std::basic_string_view<Unit> line) {
  std::size_t end = 0;
  if (!line.empty() && line.front() == Unit{'"'}) {
    end = line.find(Unit{'"'}, 1);
    return end == line.npos ? line.size() : end + 1;
  }
  while (end < line.size() && !is_blank_or_tab(line[end])) {
    ++end;
  }
  return end;
}

// The arguments after the program's name, as the C runtime splits them (its
// "parsing C command-line arguments"), read as one text with one blank between
// each two, as on POSIX:
// - blanks and tabs part arguments; a double quote starts or ends a quoted
//   stretch, which may sit inside an argument and keeps its blanks;
// - inside a quoted stretch, "" is a literal quote and the stretch goes on;
// - 2n backslashes before a quote give n backslashes and the quote groups; 2n+1
//   give n backslashes and a literal quote; other backslashes are literal.
// An empty argument ("") still counts, so "" 212 joins to " 212", as bash's
// '' 212 does. Each unit is read once, when it is needed, apart from a run of
// backslashes, which is read to its end to learn whether a quote follows.
template <Utf16Unit Unit>
class WindowsArguments {
 public:
  constexpr explicit WindowsArguments(std::basic_string_view<Unit> line)
      : line_(line), at_(program_name_end(line)) {}

  // The next unit of the joined text, or 0 once it is over.
  constexpr unsigned next() {
    if (backslashes_ > 0) {
      --backslashes_;
      return '\\';
    }
    if (quote_follows_) {
      quote_follows_ = false;
      return '"';
    }
    while (at_ < line_.size()) {
      const unsigned unit = unit_at(at_);
      if (!in_quotes_ && is_blank_or_tab(unit)) {
        in_argument_ = false;
        ++at_;
        continue;
      }
      if (!in_argument_) {
        in_argument_ = true;
        if (arguments_++ > 0) {
          return ' ';  // the unit that starts this argument is read next time
        }
      }
      if (unit == '\\') {
        return backslash_run();
      }
      ++at_;
      if (unit == '"') {
        if (in_quotes_ && at_ < line_.size() && unit_at(at_) == '"') {
          ++at_;
          return '"';
        }
        in_quotes_ = !in_quotes_;
        continue;
      }
      return unit;
    }
    return 0;
  }

  // How many arguments have started: the blank that next() gives between two
  // arguments is the one it gives as this count passes 1.
  [[nodiscard]] constexpr std::size_t arguments_started() const { return arguments_; }

 private:
  [[nodiscard]] constexpr unsigned unit_at(std::size_t at) const {
    return static_cast<unsigned>(line_[at]);
  }

  // The first unit that a run of backslashes gives; the rest wait in backslashes_
  // and quote_follows_. A quote after an even run is left to group.
  constexpr unsigned backslash_run() {
    std::size_t count = 0;
    while (at_ < line_.size() && unit_at(at_) == '\\') {
      ++count;
      ++at_;
    }
    if (at_ < line_.size() && unit_at(at_) == '"') {
      if (count % 2 == 1) {
        quote_follows_ = true;
        ++at_;
      }
      count /= 2;
    }
    if (count == 0) {  // one backslash before a quote: the quote alone
      quote_follows_ = false;
      return '"';
    }
    backslashes_ = count - 1;
    return '\\';
  }

  std::basic_string_view<Unit> line_;
  std::size_t at_;
  std::size_t arguments_ = 0;
  std::size_t backslashes_ = 0;
  bool quote_follows_ = false;
  bool in_quotes_ = false;
  bool in_argument_ = false;
};

// The query that a whole Windows command line gives: the same as its arguments
// give on every other platform.
template <Utf16Unit Unit>
constexpr Query form_query_from_command_line(std::basic_string_view<Unit> line) {
  return QueryFormer::form(Utf8Bytes(WindowsArguments<Unit>(line)));
}

}  // namespace orvalen
