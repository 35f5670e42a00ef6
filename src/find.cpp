#include "find.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

#include "built_directory.hpp"
#include "built_places.hpp"
#include "number.hpp"
#include "query.hpp"
#include "questions.hpp"
#include "search.hpp"
#include "utf8.hpp"
#include "version.hpp"

namespace orvalen::find {
namespace {

using namespace std::string_view_literals;

constexpr std::string_view kUsage =
    "usage: orvalen-find [--json] TEXT...\n"
    "       orvalen-find [--json] --all\n"
    "       orvalen-find --each < LINES\n";

constexpr std::string_view kHelpBody =
    "\n"
    "Tell where a dialling code, a place or a whole telephone number leads, one\n"
    "directory line a line: the code's own lines, then the number's, then the\n"
    "places that the text finds.\n"
    "\n"
    "  --json     each line as a JSON object: {\"code\":...,\"place\":...,\"found_by\":...}\n"
    "  --all      every line of the directory\n"
    "  --each     answer each line of standard input as JSON Lines, the line first\n"
    "  --help     show this help\n"
    "  --version  show the version\n"
    "  --         end the options\n"
    "\n"
    "Exit status: 0 when a line was written, 1 when nothing was found, 2 on an error.\n";

constexpr std::string_view kVersionLine = "orvalen-find " ORVALEN_VERSION "\n";

// The bytes from one place in a text to another, both within it. Unlike substr
// it has no way to throw: the command links no C++ runtime.
constexpr std::string_view between(std::string_view text, std::size_t from, std::size_t to) {
  return {text.data() + from, to - from};
}

// Bytes to where they go, a word at a time: most pieces of a line of output are
// a few bytes long, and a call of the C library's memcpy costs more to start than
// such a copy takes (musl's most of all).
void copy_bytes(std::string_view bytes, char* to) {
  const char* from = bytes.data();
  std::size_t size = bytes.size();
  for (; size >= sizeof(std::uint64_t); size -= sizeof(std::uint64_t)) {
    std::uint64_t word = 0;
    std::memcpy(&word, from, sizeof word);
    std::memcpy(to, &word, sizeof word);
    from += sizeof word;
    to += sizeof word;
  }
  for (; size > 0; --size) {
    *to++ = *from++;
  }
}

// ---- Options ----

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

namespace {

// ---- The directory's lines, as orvalen-find writes them ----

// A line in JSON is its code and its place, each copied as it stands: every
// line is printable ASCII with no quote or backslash, which JSON would escape.
constexpr bool needs_no_escape(std::string_view line) {
  return std::all_of(line.begin(), line.end(),
                     [](char c) { return c >= ' ' && c <= '~' && c != '"' && c != '\\'; });
}
static_assert(std::all_of(built::kLines.begin(), built::kLines.end(), needs_no_escape));

// --all: each line of the directory once, where it first stands. A line that
// repeats another in bytes also does once folded, and equal lines share their
// code, so only those lines are compared, and only with the earlier lines of
// their code: the work stays within what a compiler evaluates.
consteval std::array<bool, built::kLineCount> first_of_their_bytes() {
  std::array<std::size_t, built::kLineCount> codes{};
  for (std::size_t i = 0; i < built::kLineCount; ++i) {
    codes[i] = built::code_number(built::kLines[i]);
  }
  std::array<bool, built::kLineCount> first{};
  for (std::size_t i = 0; i < built::kLineCount; ++i) {
    first[i] = true;
    for (std::size_t j = 0; j < i && first[i] && !built::kFirstOfTheirFold[i]; ++j) {
      first[i] = codes[j] != codes[i] || built::kLines[j] != built::kLines[i];
    }
  }
  return first;
}
constexpr auto kFirstOfTheirBytes = first_of_their_bytes();

// Where an entry's lines stand among the directory's lines.
constexpr std::size_t first_line_of(std::size_t entry) {
  return static_cast<std::size_t>(built::kEntries[entry].lines.data() - built::kLines.data());
}

// Each line's JSON between its braces, laid out at compile time, found_by's
// value last and left open: "code":"212","place":"Morocco","found_by":"
constexpr std::string_view kCodeKey = R"("code":")";
constexpr std::string_view kPlaceKey = R"(","place":")";
constexpr std::string_view kFoundByKey = R"(","found_by":")";

consteval std::size_t json_bodies_size() {
  std::size_t size = 0;
  for (const std::string_view line : built::kLines) {
    size += kCodeKey.size() + line.size() - built::kPlaceMark.size() + kPlaceKey.size() +
            kFoundByKey.size();
  }
  return size;
}

struct JsonBodies {
  std::array<char, json_bodies_size()> bytes;
  std::array<std::uint16_t, built::kLineCount + 1> starts;
};
static_assert(json_bodies_size() <= UINT16_MAX, "the JSON bodies outgrow their offsets");

consteval JsonBodies lay_out_json_bodies() {
  JsonBodies bodies{};
  std::size_t end = 0;
  const auto add = [&](std::string_view text) {
    for (const char c : text) {
      bodies.bytes[end++] = c;
    }
  };
  for (std::size_t i = 0; i < built::kLineCount; ++i) {
    const std::string_view line = built::kLines[i];
    const std::size_t place = built::place_start(line);
    bodies.starts[i] = static_cast<std::uint16_t>(end);
    add(kCodeKey);
    add(line.substr(0, place - built::kPlaceMark.size()));
    add(kPlaceKey);
    add(line.substr(place));
    add(kFoundByKey);
  }
  bodies.starts[built::kLineCount] = static_cast<std::uint16_t>(end);
  return bodies;
}
constexpr JsonBodies kJsonBodies = lay_out_json_bodies();

constexpr std::string_view json_body_of(std::size_t line) {
  return {kJsonBodies.bytes.data() + kJsonBodies.starts[line],
          static_cast<std::size_t>(kJsonBodies.starts[line + 1] - kJsonBodies.starts[line])};
}

// How a line was found: the end of its JSON object, found_by's value and all.
enum class FoundBy { kCode, kNumber, kPlace, kAll };

constexpr std::string_view json_end_of(FoundBy found_by) {
  switch (found_by) {
    case FoundBy::kCode:
      return "code\"}\n";
    case FoundBy::kNumber:
      return "number\"}\n";
    case FoundBy::kPlace:
      return "place\"}\n";
    case FoundBy::kAll:
      break;
  }
  return "all\"}\n";
}

// Calls found(line, how) for each line that the text finds, each once, line
// being where it stands in the directory's lines: the entry that the command
// finds for the text, then the whole number's line, then the places. Search
// gives each place once, and an entry's lines differ, so only a search line or
// the number's can repeat one already found, which may stand elsewhere.
template <typename Found>
void for_each_line_found(std::string_view text, Found found) {
  std::array<std::string_view, kMaxLinesPerEntry + 1> earlier{};
  std::size_t earlier_count = 0;
  const auto is_new = [&](std::size_t line) {
    const std::span<const std::string_view> seen(earlier.data(), earlier_count);
    return std::find(seen.begin(), seen.end(), built::kLines[line]) == seen.end();
  };
  if (const std::size_t entry = position_of_query(form_query(text).text()); entry < kEntryCount) {
    const std::size_t first = first_line_of(entry);
    for (std::size_t line = first; line < first + built::kEntries[entry].lines.size(); ++line) {
      found(line, FoundBy::kCode);
      earlier[earlier_count++] = built::kLines[line];
    }
  }
  if (const LineAt at = number_line(text); at.found()) {
    if (const std::size_t line = first_line_of(at.entry) + at.line; is_new(line)) {
      found(line, FoundBy::kNumber);
      earlier[earlier_count++] = built::kLines[line];
    }
  }
  built::kPlaceIndex.for_each_found(FoldedText(text), [&](std::size_t place, Mark /*where*/) {
    if (const std::size_t line = built::kPlaceLineIndexes[place]; is_new(line)) {
      found(line, FoundBy::kPlace);
    }
  });
}

// ---- Output ----

// Standard output through the room's output, one write when it fills and at
// each flush. After a write fails nothing more is written; error() tells why.
class Output {
 public:
  Output(const Io& io, std::span<char> room) : io_(io), room_(room) {}

  void put(std::string_view bytes) {
    if (bytes.size() > room_.size() - size_) {
      flush();
      if (bytes.size() > room_.size()) {
        write(bytes);
        return;
      }
    }
    copy_bytes(bytes, room_.data() + size_);
    size_ += bytes.size();
  }

  void put(char c) {
    if (size_ == room_.size()) {
      flush();
      if (room_.empty()) {
        write({&c, 1});
        return;
      }
    }
    room_[size_++] = c;
  }

  void flush() {
    write({room_.data(), size_});
    size_ = 0;
  }

  [[nodiscard]] unsigned error() const { return error_; }

 private:
  void write(std::string_view bytes) {
    if (error_ == 0 && !bytes.empty()) {
      error_ = io_.write_out(bytes);
    }
  }

  const Io& io_;
  std::span<char> room_;
  std::size_t size_ = 0;
  unsigned error_ = 0;
};

// A text from outside as a JSON string's contents: invalid UTF-8 made U+FFFD, as
// a WHATWG TextDecoder makes it, then what JSON must escape: the quote, the
// backslash and control characters (U+0000 to U+001F).
template <typename Sink>
void put_json_text(Sink& out, std::string_view bytes) {
  static constexpr std::string_view kHex = "0123456789abcdef";
  static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  for_each_utf8_run(
      bytes,
      [&](std::string_view run) {
        std::size_t plain = 0;
        for (std::size_t i = 0; i < run.size(); ++i) {
          const auto c = static_cast<unsigned char>(run[i]);
          if (c >= 0x20U && c != '"' && c != '\\') {
            continue;
          }
          out.put(between(run, plain, i));
          plain = i + 1;
          switch (c) {
            case '"':
              out.put("\\\""sv);
              break;
            case '\\':
              out.put("\\\\"sv);
              break;
            case '\n':
              out.put("\\n"sv);
              break;
            case '\r':
              out.put("\\r"sv);
              break;
            case '\t':
              out.put("\\t"sv);
              break;
            default:
              out.put("\\u00"sv);
              out.put(kHex[c >> 4U]);
              out.put(kHex[c & 0xFU]);
          }
        }
        out.put(between(run, plain, run.size()));
      },
      [&] { out.put(kReplacement); });
}

// A line of input for "input": its bytes, or their JSON form already made.
struct JsonInput {
  std::string_view text;
  bool escaped = false;
};

// The one writer of JSON Lines: each call writes one object, then LF. Keys in
// this order, no blanks: "input" (--each only), then "code", the line's text
// before its first " - ", "place", the rest, and "found_by": "code", "number",
// "place" or "all". With no line, code, place and found_by are null.
void put_json(Output& out, const JsonInput* input, std::optional<std::size_t> line,
              FoundBy found_by) {
  out.put('{');
  if (input != nullptr) {
    out.put(R"("input":")"sv);
    input->escaped ? out.put(input->text) : put_json_text(out, input->text);
    out.put(R"(",)"sv);
  }
  if (!line) {
    out.put(R"("code":null,"place":null,"found_by":null})"
            "\n"sv);
    return;
  }
  out.put(json_body_of(*line));
  out.put(json_end_of(found_by));
}

// A line's JSON form made once, for each of its objects, where it fits the room.
class EscapedText {
 public:
  explicit EscapedText(std::span<char> room) : room_(room) {}
  void put(std::string_view bytes) {
    fits_ = fits_ && bytes.size() <= room_.size() - size_;
    if (fits_) {
      copy_bytes(bytes, room_.data() + size_);
      size_ += bytes.size();
    }
  }
  void put(char c) { put(std::string_view(&c, 1)); }
  // The input as put_json takes it: its JSON form, or, where that did not fit,
  // its bytes, escaped anew for each object.
  [[nodiscard]] JsonInput input_for(std::string_view bytes) const {
    return fits_ ? JsonInput{.text = {room_.data(), size_}, .escaped = true}
                 : JsonInput{.text = bytes, .escaped = false};
  }

 private:
  std::span<char> room_;
  std::size_t size_ = 0;
  bool fits_ = true;
};

void put_line(Output& out, bool json, std::size_t line, FoundBy found_by) {
  if (json) {
    put_json(out, nullptr, line, found_by);
  } else {
    out.put(built::kLines[line]);
    out.put('\n');
  }
}

// ---- Reports ----

// One line on standard error: the program's name, then the parts.
void report(const Io& io, std::initializer_list<std::string_view> parts) {
  std::array<char, 512> bytes{};
  std::size_t size = 0;
  const auto add = [&](std::string_view part) {
    const std::size_t taken = std::min(part.size(), bytes.size() - 1 - size);
    std::copy_n(part.begin(), taken, bytes.begin() + static_cast<std::ptrdiff_t>(size));
    size += taken;
  };
  add(kProgram);
  add(": ");
  for (const std::string_view part : parts) {
    add(part);
  }
  bytes[size++] = '\n';
  io.write_err({bytes.data(), size});
}

// A count in decimal, for a report.
struct Decimal {
  explicit Decimal(std::size_t value) {
    do {
      digits[--start] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value != 0);
  }
  [[nodiscard]] std::string_view text() const {
    return {digits.data() + start, digits.size() - start};
  }
  std::array<char, 20> digits{};
  std::size_t start = digits.size();
};

// ---- The three ways to run ----

// What a run found, and whether it failed (after its report).
struct Outcome {
  bool found = false;
  bool failed = false;
};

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
  Outcome outcome;
  for_each_line_found(*whole, [&](std::size_t line, FoundBy found_by) {
    outcome.found = true;
    put_line(out, json, line, found_by);
  });
  return outcome;
}

Outcome answer_all(bool json, Output& out) {
  for (std::size_t i = 0; i < built::kLineCount; ++i) {
    if (kFirstOfTheirBytes[i]) {
      put_line(out, json, i, FoundBy::kAll);
    }
  }
  return {.found = true};
}

// --each: standard input a line at a time, each answered as it is read. Each
// read waits only after what came before it has been written.
class EachLine {
 public:
  EachLine(Output& out, const Io& io, const Room& room) : out_(out), io_(io), room_(room) {}

  Outcome run() {
    while (!outcome_.failed && out_.error() == 0) {
      out_.flush();
      if (out_.error() != 0) {
        break;
      }
      const ReadStep step = io_.read_in(room_.input);
      if (step.error != 0) {
        report(io_, {"read error: ", io_.reason(step.error)});
        outcome_.failed = true;
      } else if (step.size == 0) {
        if (size_ > 0 || partial_) {
          answer_line();
        }
        break;
      } else {
        take({room_.input.data(), step.size});
      }
    }
    return outcome_;
  }

 private:
  void take(std::string_view bytes) {
    while (!bytes.empty() && !outcome_.failed) {
      const std::size_t end = bytes.find('\n');
      const std::string_view piece = between(bytes, 0, std::min(end, bytes.size()));
      keep(piece);
      if (end == std::string_view::npos) {
        partial_ = true;
        return;
      }
      answer_line();
      bytes.remove_prefix(end + 1);
    }
  }

  void keep(std::string_view piece) {
    if (piece.size() > room_.text.size() - size_) {
      report(io_, {"line ", Decimal(line_number_ + 1).text(), " is longer than ",
                   Decimal(room_.text.size()).text(), " bytes"});
      outcome_.failed = true;
      return;
    }
    std::copy(piece.begin(), piece.end(), room_.text.begin() + static_cast<std::ptrdiff_t>(size_));
    size_ += piece.size();
  }

  void answer_line() {
    if (outcome_.failed) {
      return;
    }
    std::string_view line(room_.text.data(), size_);
    if (line.ends_with('\r')) {
      line.remove_suffix(1);
    }
    EscapedText escaped(room_.escaped);
    put_json_text(escaped, line);
    const JsonInput input = escaped.input_for(line);
    bool found = false;
    for_each_line_found(line, [&](std::size_t answer, FoundBy found_by) {
      found = true;
      put_json(out_, &input, answer, found_by);
    });
    if (!found) {
      put_json(out_, &input, std::nullopt, FoundBy::kAll);
    }
    outcome_.found = outcome_.found || found;
    size_ = 0;
    partial_ = false;
    ++line_number_;
  }

  Output& out_;
  const Io& io_;
  const Room& room_;
  Outcome outcome_;
  std::size_t size_ = 0;  // the line's bytes so far, in room_.text
  bool partial_ = false;  // some of the line has come
  std::size_t line_number_ = 0;
};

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
      outcome = EachLine(out, io, room).run();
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

}  // namespace orvalen::find
