#include "options.hpp"

#include <cstddef>
#include <span>
#include <string_view>

namespace orvalen::find_command {
namespace {

constexpr bool is_option(std::string_view argument) {
  return argument.size() > 1 && argument.front() == '-';
}

}  // namespace

Options parse_options(std::span<const char* const> arguments) {
  Options options;
  bool all = false;
  bool each = false;
  bool help = false;
  bool version = false;
  std::size_t at = 0;
  for (; at < arguments.size(); ++at) {
    const std::string_view argument = arguments[at];
    if (argument == "--") {
      ++at;
      break;
    }
    if (!is_option(argument)) {
      break;
    }
    if (argument == "--json") {
      options.json = true;
    } else if (argument == "--all") {
      all = true;
    } else if (argument == "--each") {
      each = true;
    } else if (argument == "--help") {
      help = help || !version;
    } else if (argument == "--version") {
      version = version || !help;
    } else {
      return {.action = Action::kMisuse,
              .json = false,
              .text_start = 0,
              .problem = "unknown option: ",
              .argument = argument};
    }
  }
  options.text_start = at;
  const bool has_text = at < arguments.size();
  const auto misuse = [](std::string_view problem) {
    return Options{.action = Action::kMisuse,
                   .json = false,
                   .text_start = 0,
                   .problem = problem,
                   .argument = {}};
  };
  if (help || version) {
    options.action = help ? Action::kHelp : Action::kVersion;
  } else if (all && each) {
    return misuse("--all and --each cannot be given together");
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
