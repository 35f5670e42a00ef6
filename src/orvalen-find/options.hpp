// orvalen-find's options: what the arguments ask for, and the words of its usage,
// help and version.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "core/records.hpp"
#include "version.hpp"

namespace orvalen::find_command {

inline constexpr std::string_view kUsage =
    "usage: orvalen-find [--json] [--directory | --today] TEXT...\n"
    "       orvalen-find [--json] [--directory | --today] --all\n"
    "       orvalen-find --each [--csv COLUMN [--separator C]]\n"
    "                    [--directory | --today] < INPUT\n";

inline constexpr std::string_view kHelpBody =
    "\n"
    "Tell where a dialling code, a place or a whole telephone number leads, one\n"
    "line a line: the code's own lines, then the number's, then the places that\n"
    "the text finds; first from the directory, then from today's numbering plan,\n"
    "whose lines end in [today].\n"
    "\n"
    "  --json        each line as a JSON object: {\"code\":...,\"place\":...,\n"
    "                \"found_by\":...,\"kind\":...,\"source\":...,\"region\":...,\n"
    "                \"country\":...,\"time_zones\":[...]}\n"
    "  --directory   answer from the directory alone\n"
    "  --today       answer from today's numbering plan alone\n"
    "  --all         every line\n"
    "  --each        answer each line of standard input as JSON Lines, the line\n"
    "                and its number first\n"
    "  --csv COLUMN  with --each: read CSV, and answer the field of each row in the\n"
    "                column that the header row names COLUMN (or number COLUMN);\n"
    "                its separator the header's first comma, semicolon or tab\n"
    "  --separator C with --csv: fields are separated by the character C\n"
    "  -h, --help    show this help\n"
    "  --version     show the version\n"
    "  --            end the options: a text that begins with - follows it\n"
    "\n"
    "Options may stand anywhere before --.\n"
    "Exit status: 0 when a line was written, 1 when nothing was found, 2 on an error.\n";

inline constexpr std::string_view kVersionLine = "orvalen-find " ORVALEN_VERSION "\n";

// What the arguments ask for. Options may stand anywhere before "--"; every
// other argument, and every one after "--", is part of the text.
enum class Action {
  kText,     // answer the text
  kAll,      // every distinct line of the directory
  kEach,     // each line of standard input, or each row of CSV
  kHelp,     // the usage, on standard output
  kVersion,  // "orvalen-find 1.1"
  kMisuse,   // a message and the usage on standard error
};

inline constexpr std::size_t kNone = static_cast<std::size_t>(-1);

struct Options {
  Action action = Action::kText;
  bool json = false;
  Sources sources = Sources::kBoth;  // --directory or --today alone asks one
  // --csv COLUMN: the argument that names the column, and where it stands.
  std::string_view csv_column;
  std::size_t csv_column_at = kNone;
  // --separator C: the CSV's separator, and where it stands; '\0' where the
  // header row's own is taken.
  char csv_separator = '\0';
  std::size_t separator_at = kNone;
  std::size_t options_end = 0;  // where "--" stands, or the number of arguments
  // For kMisuse: what is wrong, and the argument it names, if one.
  std::string_view problem;
  std::string_view argument;
};

// Reads the options alone: no I/O, nothing but the arguments. --help and
// --version win over everything but an unknown option; conflicts are checked
// once every option is read.
[[nodiscard]] Options parse_options(std::span<const char* const> arguments);

// Whether the argument at `at` is one of the text's.
[[nodiscard]] bool is_text_argument(std::span<const char* const> arguments, const Options& options,
                                    std::size_t at);

}  // namespace orvalen::find_command
