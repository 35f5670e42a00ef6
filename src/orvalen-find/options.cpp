/*
 * Turns the argument list into one Options value in a single left-to-right pass, then settles what
 * may stand together. Flags seen in the pass are kept in locals, and conflicts are judged only
 * after the loop, so the order of options does not matter to them. Positions recorded on the way
 * (the end of the options, and where separate option values stand) let is_text_argument later tell
 * text from options without parsing again, so it needs the same arguments and the Options made
 * from them.
 */
#include "options.hpp"

#include <cstddef>
#include <span>
#include <string_view>

namespace orvalen::find_command {
namespace {

constexpr bool is_option(std::string_view argument) {
  // A lone "-" and an empty argument are text, not options.
  return argument.size() > 1 && argument.front() == '-';
}

constexpr std::string_view kCsv = "--csv";
constexpr std::string_view kCsvIs = "--csv=";
constexpr std::string_view kCsvNeeds =
    "--csv needs a COLUMN: a name of the header row, or a number from 1";
constexpr std::string_view kSeparator = "--separator";
constexpr std::string_view kSeparatorIs = "--separator=";
constexpr std::string_view kSeparatorNeeds =
    "--separator needs one character, such as ; or a tab, that is no quote or line end";

// An option's value: the argument after it (at moves onto it, and value_at is
// where it stands), or what follows NAME= in the same argument.
struct OptionValue {
  std::string_view value;
  bool missing = false;
};

OptionValue value_of(std::span<const char* const> arguments, std::size_t& at,
                     std::string_view name_is, std::size_t& value_at) {
  std::string_view argument = arguments[at];
  if (argument.starts_with(name_is)) {
    argument.remove_prefix(name_is.size());  // no substr: it may throw
    return {.value = argument};
  }
  if (at + 1 == arguments.size()) {
    return {.value = {}, .missing = true};
  }
  // Moving at onto the value makes the caller's loop step past it: with --csv at 1, value_at and
  // at become 2 and the loop goes on at 3. The value is taken whatever it looks like, even "--" or
  // "--each".
  value_at = ++at;
  return {.value = arguments[at]};
}

Options misuse(std::string_view problem, std::string_view argument = {}) {
  // Starts from fresh Options, so nothing parsed before the problem is kept.
  Options options;
  options.action = Action::kMisuse;
  options.problem = problem;
  options.argument = argument;
  return options;
}

}  // namespace

bool is_text_argument(std::span<const char* const> arguments, const Options& options,
                      std::size_t at) {
  // At options_end itself both sides are false, so "--" is no text, and arguments[at] is not read
  // when options_end is the number of arguments.
  return at > options.options_end || (at < options.options_end && at != options.csv_column_at &&
                                      at != options.separator_at && !is_option(arguments[at]));
}

Options parse_options(std::span<const char* const> arguments) {
  Options options;
  bool all = false;
  bool each = false;
  bool csv = false;
  bool separator = false;
  bool help = false;
  bool version = false;
  bool has_text = false;
  bool directory = false;
  bool today = false;
  std::size_t at = 0;
  for (; at < arguments.size(); ++at) {
    const std::string_view argument = arguments[at];
    if (argument == "--") {
      // A "--" that stands last brings no text.
      has_text = has_text || at + 1 < arguments.size();
      break;
    }
    if (!is_option(argument)) {
      has_text = true;
    } else if (argument == "--json") {
      options.json = true;
    } else if (argument == "--directory") {
      directory = true;
    } else if (argument == "--today") {
      today = true;
    } else if (argument == "--all") {
      all = true;
    } else if (argument == "--each") {
      each = true;
    } else if (argument == kCsv || argument.starts_with(kCsvIs)) {
      csv = true;
      const OptionValue column = value_of(arguments, at, kCsvIs, options.csv_column_at);
      if (column.missing) {
        return misuse(kCsvNeeds);
      }
      options.csv_column = column.value;
    } else if (argument == kSeparator || argument.starts_with(kSeparatorIs)) {
      separator = true;
      const std::string_view value =
          value_of(arguments, at, kSeparatorIs, options.separator_at).value;
      // A missing value arrives empty and is refused here too. The size is in bytes, so a
      // character of several UTF-8 bytes is refused.
      if (value.size() != 1 || value[0] == '"' || value[0] == '\n' || value[0] == '\r') {
        return misuse(kSeparatorNeeds);
      }
      options.csv_separator = value[0];
    } else if (argument == "--help" || argument == "-h") {
      // Whichever of --help and --version comes first wins; the later one leaves its flag unset.
      help = help || !version;
    } else if (argument == "--version") {
      version = version || !help;
    } else {
      return misuse("unknown option: ", argument);
    }
  }
  options.options_end = at;
  // Both flags or neither ask both sources.
  options.sources = directory == today ? Sources::kBoth
                    : directory        ? Sources::kDirectoryOnly
                                       : Sources::kTodayOnly;
  if (help || version) {
    options.action = help ? Action::kHelp : Action::kVersion;
  } else if (all && each) {
    return misuse("--all and --each cannot be given together");
  } else if (csv && !each) {
    return misuse("--csv goes with --each, which reads standard input");
  } else if (separator && !csv) {
    return misuse("--separator goes with --csv");
  } else if (csv && options.csv_column.empty()) {
    // Catches an empty name, as in --csv=, which value_of does not report as missing.
    return misuse(kCsvNeeds);
  } else if ((all || each) && has_text) {
    return misuse(all ? "--all takes no text" : "--each takes no text: it reads standard input");
  } else if (all || each) {
    options.action = all ? Action::kAll : Action::kEach;
  } else if (!has_text) {
    return misuse("no text: give TEXT, --all or --each");
  }
  return options;
}

}  // namespace orvalen::find_command
