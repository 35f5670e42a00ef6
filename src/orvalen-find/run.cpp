#include "run.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "core/built_directory.hpp"
#include "core/built_places.hpp"
#include "core/orvalen.hpp"
#include "core/records.hpp"
#include "core/today.hpp"
#include "each.hpp"
#include "io.hpp"
#include "json.hpp"
#include "options.hpp"
#include "output.hpp"

namespace orvalen::find_command {
namespace {

// A line found, by its position: the directory's, or from Records::kFirstToday
// on, a today record's.
void put_line(Output& out, bool json, std::size_t line, std::string_view found_by) {
  if (json) {
    put_json(out, nullptr, line, found_by);
    return;
  }
  out.put(line >= Records::kFirstToday ? today::record_at(line - Records::kFirstToday).line
                                       : built::kLines[line]);
  out.put('\n');
}

// The text's arguments joined by one blank, as the command joins them.
std::optional<std::string_view> joined(std::span<const char* const> arguments,
                                       const Options& options, std::span<char> room) {
  std::size_t size = 0;
  bool first = true;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (!is_text_argument(arguments, options, i)) {
      continue;
    }
    const std::string_view argument = arguments[i];
    if (argument.size() + (first ? 0 : 1) > room.size() - size) {
      return std::nullopt;
    }
    if (!first) {
      room[size++] = ' ';
    }
    first = false;
    std::copy(argument.begin(), argument.end(), room.begin() + static_cast<std::ptrdiff_t>(size));
    size += argument.size();
  }
  return std::string_view(room.data(), size);
}

// A person at a terminal is told that nothing was found; a script has the status.
// The text is quoted as JSON quotes it, so that no byte of it reaches the
// terminal as a control character.
void say_nothing_found(const Io& io, std::string_view text, const Room& room) {
  if (!io.err_is_terminal()) {
    return;
  }
  EscapedText quoted(room.escaped);
  put_json_text(quoted, text);
  const JsonInput shown = quoted.input_for(text);
  report(io, {"nothing found for \"", shown.escaped ? shown.text : std::string_view("..."), "\""});
}

Outcome answer_text(std::span<const char* const> arguments, const Options& options, Output& out,
                    const Io& io, const Room& room) {
  const std::optional<std::string_view> whole = joined(arguments, options, room.text);
  if (!whole) {
    report(io, {"the text is longer than ", Decimal(room.text.size()).text(), " bytes"});
    return {.failed = true};
  }
  // Static: room for every record a text can give, which the stack need not hold.
  constinit static Records records;
  find_into(records, *whole, options.sources);
  for (const FoundLine& found : records.lines()) {
    put_line(out, options.json, found.line, name_of(found.found_by));
  }
  if (records.empty()) {
    say_nothing_found(io, *whole, room);
  }
  return {.found = !records.empty()};
}

// Every distinct line of the directory, then every record of today's plan.
Outcome answer_all(const Options& options, Output& out) {
  if (options.sources != Sources::kTodayOnly) {
    for (std::size_t i = 0; i < built::kLineCount; ++i) {
      if (built::kFirstOfTheirBytes[i] == i) {
        put_line(out, options.json, i, "all");
      }
    }
  }
  if (options.sources != Sources::kDirectoryOnly) {
    for (std::size_t i = 0; i < today::kListedRecordCount; ++i) {
      put_line(out, options.json, Records::kFirstToday + i, "all");
    }
  }
  return {.found = true};
}

// The exit status, from the two facts that decide it.
constexpr int exit_status(const Outcome& outcome) {
  if (outcome.failed) {
    return kExitError;
  }
  return outcome.found ? kExitFound : kExitNothingFound;
}

}  // namespace

Room process_room() {
  static std::array<char, std::size_t{1} << 20U> text;
  static std::array<char, std::size_t{1} << 16U> input;
  static std::array<char, std::size_t{1} << 16U> output;
  static std::array<char, std::size_t{1} << 16U> escaped;
  return {.text = text, .input = input, .output = output, .escaped = escaped};
}

int run(std::span<const char* const> arguments, const Io& io, const Room& room) {
  const Options options = parse_options(arguments);
  Output out(io, room.output);
  Outcome outcome;
  switch (options.action) {
    case Action::kMisuse:
      report(io, {options.problem, options.argument});
      io.write_err(kUsage);
      return kExitError;
    case Action::kHelp:
      out.put(kUsage);
      out.put(kHelpBody);
      outcome.found = true;
      break;
    case Action::kVersion:
      out.put(kVersionLine);
      outcome.found = true;
      break;
    case Action::kAll:
      outcome = answer_all(options, out);
      break;
    case Action::kEach:
      outcome = answer_each(options, out, io, room);
      break;
    case Action::kText:
      outcome = answer_text(arguments, options, out, io, room);
      break;
  }
  out.flush();
  if (out.error() != 0) {
    report(io, {"write error: ", io.reason(out.error())});
    outcome.failed = true;
  }
  return exit_status(outcome);
}

}  // namespace orvalen::find_command
