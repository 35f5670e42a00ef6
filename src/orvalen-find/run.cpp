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
#include "each.hpp"
#include "io.hpp"
#include "json.hpp"
#include "options.hpp"
#include "output.hpp"

namespace orvalen::find_command {
namespace {

void put_line(Output& out, bool json, std::size_t line, std::string_view found_by) {
  if (json) {
    put_json(out, nullptr, line, found_by);
  } else {
    out.put(built::kLines[line]);
    out.put('\n');
  }
}

// The text's arguments joined by one blank, as the command joins them.
std::optional<std::string_view> joined(std::span<const char* const> arguments,
                                       std::span<char> room) {
  std::size_t size = 0;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument.size() + (i > 0 ? 1 : 0) > room.size() - size) {
      return std::nullopt;
    }
    if (i > 0) {
      room[size++] = ' ';
    }
    std::copy(argument.begin(), argument.end(), room.begin() + static_cast<std::ptrdiff_t>(size));
    size += argument.size();
  }
  return std::string_view(room.data(), size);
}

Outcome answer_text(std::span<const char* const> text, bool json, Output& out, const Io& io,
                    const Room& room) {
  const std::optional<std::string_view> whole = joined(text, room.text);
  if (!whole) {
    report(io, {"the text is longer than ", Decimal(room.text.size()).text(), " bytes"});
    return {.failed = true};
  }
  const Records records = find(*whole);
  for (const FoundLine& found : records.lines()) {
    put_line(out, json, found.line, name_of(found.found_by));
  }
  return {.found = !records.empty()};
}

Outcome answer_all(bool json, Output& out) {
  for (std::size_t i = 0; i < built::kLineCount; ++i) {
    if (built::kFirstOfTheirBytes[i] == i) {
      put_line(out, json, i, "all");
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
      outcome = answer_all(options.json, out);
      break;
    case Action::kEach:
      outcome = answer_each(out, io, room);
      break;
    case Action::kText:
      outcome = answer_text(arguments.subspan(options.text_start), options.json, out, io, room);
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
