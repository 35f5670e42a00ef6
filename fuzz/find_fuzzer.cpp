// orvalen-find's run on any bytes, as standard input to --each and as its
// arguments (split at NUL bytes): it ends with a status of 0, 1 or 2; with
// --each every line it writes is one object, ended by LF, of well-formed UTF-8
// with no control character, and there is one object or more for each line of
// input; the same bytes whatever the reads it gets them in. And the core's find
// of the same bytes is what lookup, lookup_number and search give, each line
// once, in that order, each record whole. With --csv, one object or more for
// each record after the header, told apart by their lines, as a plain reading
// of the same CSV counts the records and the lines they begin on.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/orvalen.hpp"
#include "core/records.hpp"
#include "core/utf8.hpp"
#include "fuzz/fuzzing.hpp"
#include "orvalen-find/run.hpp"

namespace {

class FuzzIo {
 public:
  FuzzIo(std::string_view input, std::size_t read_size) : input_(input), read_size_(read_size) {}
  unsigned write_out(std::string_view bytes) {
    out.append(bytes);
    return 0;
  }
  void write_err(std::string_view bytes) { err.append(bytes); }
  orvalen::find_command::ReadStep read_in(std::span<char> room) {
    const std::size_t size = std::min({room.size(), read_size_, input_.size()});
    std::copy_n(input_.begin(), size, room.begin());
    input_.remove_prefix(size);
    return {.size = size};
  }
  static std::string_view reason(unsigned /*error*/) { return "fault"; }
  static bool err_is_terminal() { return false; }

  std::string out;
  std::string err;

 private:
  std::string_view input_;
  std::size_t read_size_;
};

struct Run {
  int status;
  std::string out;
};

Run run(std::span<const char* const> arguments, std::string_view input, std::size_t read_size) {
  std::vector<char> text(4096);
  std::vector<char> in(512);
  std::vector<char> out(300);
  std::vector<char> escaped(64);
  FuzzIo io(input, read_size);
  const int status =
      orvalen::find_command::run(arguments, orvalen::find_command::Io(io),
                                 {.text = text, .input = in, .output = out, .escaped = escaped});
  orvalen::fuzz::require(status >= 0 && status <= 2);
  return {status, io.out};
}

// Well-formed UTF-8 throughout: nothing in it would a TextDecoder replace.
bool is_utf8(std::string_view bytes) {
  bool well_formed = true;
  orvalen::for_each_utf8_run(
      bytes, [](std::string_view /*run*/) {}, [&] { well_formed = false; });
  return well_formed;
}

// The input begins with UTF-16's byte order mark, in either order.
bool is_marked_utf16(std::string_view input) {
  return input.starts_with("\xFF\xFE") || input.starts_with("\xFE\xFF");
}

// Well-formed UTF-8 as UTF-16 with its byte order mark, in either order.
std::string as_utf16(std::string_view utf8, bool little_endian) {
  std::string bytes = little_endian ? "\xFF\xFE" : "\xFE\xFF";
  const auto put = [&](unsigned unit) {
    const auto low = static_cast<char>(unit & 0xFFU);
    const auto high = static_cast<char>(unit >> 8U);
    bytes += little_endian ? std::string{low, high} : std::string{high, low};
  };
  orvalen::Utf8Decoder decoder;
  for (const char c : utf8) {
    decoder.push(
        static_cast<unsigned char>(c),
        [&](std::uint32_t point) {
          if (point < 0x10000U) {
            put(point);
          } else {
            put(0xD800U + ((point - 0x10000U) >> 10U));
            put(0xDC00U + ((point - 0x10000U) & 0x3FFU));
          }
        },
        [] { orvalen::fuzz::require(false); });
  }
  return bytes;
}

// Today's records: each once, each line what its fields say, each mark within
// its place; and find of both sources, the directory's records then these.
void check_today(std::string_view text, const orvalen::Records& directory) {
  const orvalen::Records today = orvalen::find(text, orvalen::Sources::kTodayOnly);
  std::vector<std::string_view> seen;
  for (const orvalen::Record record : today) {
    orvalen::fuzz::require(std::find(seen.begin(), seen.end(), record.line) == seen.end());
    seen.push_back(record.line);
    std::string line = std::string(record.code).append(" - ").append(record.place);
    if (!record.country.empty() && record.country != record.place) {
      line.append(", ").append(record.country);
    }
    orvalen::fuzz::require(record.line == line.append(" [today]") && !record.region.empty() &&
                           record.source == orvalen::Source::kTodaysPlan);
    for (const orvalen::Span span : record.marks) {
      orvalen::fuzz::require(span.start < span.end && span.end <= record.place.size());
    }
  }
  const orvalen::Records both = orvalen::find(text);
  orvalen::fuzz::require(both.size() == directory.size() + today.size());
  for (std::size_t i = 0; i < both.size(); ++i) {
    orvalen::fuzz::require(
        both[i].line ==
        (i < directory.size() ? directory[i].line : today[i - directory.size()].line));
  }
}

// find, against the three calls that it joins.
void check_find(std::string_view text) {
  std::vector<std::string_view> lines;
  const auto add = [&](std::string_view line) {
    if (std::find(lines.begin(), lines.end(), line) == lines.end()) {
      lines.push_back(line);
    }
  };
  const orvalen::DirectoryEntry* entry = orvalen::lookup(text);
  if (entry == nullptr) {  // today's HI, NL and QC are the directory's HA, NF and PQ
    const orvalen::Query formed = orvalen::form_query(text);
    for (const auto& [today, directory] : {std::pair{"HI", "HA"}, {"NL", "NF"}, {"QC", "PQ"}}) {
      entry = formed.text() == today ? orvalen::lookup(directory) : entry;
    }
  }
  if (entry != nullptr) {
    lines.assign(entry->lines.begin(), entry->lines.end());
  }
  if (const std::optional<std::string_view> line = orvalen::lookup_number(text)) {
    add(*line);
  }
  for (const std::string_view line : orvalen::search(text)) {
    add(line);
  }
  const orvalen::Records records = orvalen::find(text, orvalen::Sources::kDirectoryOnly);
  orvalen::fuzz::require(records.size() == lines.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    const orvalen::Record record = records[i];
    orvalen::fuzz::require(record.line == lines[i] &&
                           record.line.size() == record.code.size() + 3 + record.place.size());
    for (const orvalen::Span span : record.marks) {
      orvalen::fuzz::require(span.start < span.end && span.end <= record.place.size());
    }
  }
  check_today(text, records);
}

std::string_view without_byte_order_mark(std::string_view input) {
  return input.starts_with("\xEF\xBB\xBF") ? input.substr(3) : input;
}

// Past a quoted field that starts at i (its closing quote), a doubled quote
// inside it standing for a quote; the line count goes on over its line ends.
std::size_t past_quoted_field(std::string_view text, std::size_t i, std::size_t& line) {
  for (++i; i < text.size(); ++i) {
    if (text[i] == '"' && (i + 1 == text.size() || text[i + 1] != '"')) {
      break;
    }
    if (text[i] == '"') {
      ++i;  // the doubled quote's second
    } else if (text[i] == '\n') {
      ++line;
    }
  }
  return i + 1;  // past the closing quote
}

// The separator, read the plain way: the first comma, semicolon or tab of the
// header row outside quotes (which only its first field can open before one),
// else a comma.
char csv_separator(std::string_view text) {
  std::size_t line = 1;
  std::size_t i = !text.empty() && text[0] == '"' ? past_quoted_field(text, 0, line) : 0;
  for (; i < text.size() && text[i] != '\n'; ++i) {
    if (text[i] == ',' || text[i] == ';' || text[i] == '\t') {
      return text[i];
    }
  }
  return ',';
}

// The lines that CSV's records begin on, from 1, read the plain way: the whole
// text at once, a quote opening a quoted field only at the field's start, and a
// doubled quote inside one standing for a quote.
std::vector<std::size_t> csv_record_lines(std::string_view text) {
  const char separator = csv_separator(text);
  std::vector<std::size_t> starts;
  std::size_t line = 1;
  std::size_t i = 0;
  while (i < text.size()) {
    starts.push_back(line);
    bool record_over = false;
    while (!record_over && i < text.size()) {  // a field
      if (text[i] == '"') {
        i = past_quoted_field(text, i, line);
      }
      for (; i < text.size() && text[i] != separator && text[i] != '\n'; ++i) {
      }
      if (i < text.size() && text[i] == '\n') {
        ++line;
        record_over = true;
      }
      ++i;
    }
  }
  return starts;
}

void check_csv(std::string_view input) {
  const std::array<const char*, 3> csv = {"--each", "--csv", "1"};
  const Run whole = run(csv, input, input.size() + 1);
  if (whole.status == 2) {
    return;  // a field outgrew its room, or a quote was never closed
  }
  std::vector<std::size_t> lines;
  for (std::size_t at = 0; at < whole.out.size();) {
    const std::size_t end = whole.out.find('\n', at);
    const std::string_view object(whole.out.data() + at, end - at);
    orvalen::fuzz::require(object.starts_with(R"({"input":)") && object.ends_with("}"));
    const std::size_t key = object.find(R"(,"line":)");
    orvalen::fuzz::require(key != std::string_view::npos);
    std::size_t number = 0;
    for (std::size_t d = key + 8; d < object.size() && object[d] >= '0' && object[d] <= '9'; ++d) {
      number = number * 10 + static_cast<std::size_t>(object[d] - '0');
    }
    if (lines.empty() || lines.back() != number) {
      lines.push_back(number);
    }
    at = end + 1;
  }
  std::vector<std::size_t> expected = csv_record_lines(without_byte_order_mark(input));
  if (!expected.empty()) {
    expected.erase(expected.begin());  // the header's
  }
  orvalen::fuzz::require(lines == expected);
  orvalen::fuzz::require(run(csv, input, 7).out == whole.out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);  // NOLINT
  check_find(input);
  const std::array<const char*, 1> each = {"--each"};
  const Run whole = run(each, input, input.size() + 1);
  if (whole.status != 2) {
    orvalen::fuzz::require(is_utf8(whole.out) && (whole.out.empty() || whole.out.back() == '\n'));
    std::size_t objects = 0;
    for (std::size_t at = 0; at < whole.out.size(); ++objects) {
      const std::size_t end = whole.out.find('\n', at);
      const std::string_view line(whole.out.data() + at, end - at);
      orvalen::fuzz::require(line.starts_with(R"({"input":")") && line.ends_with("}") &&
                             std::none_of(line.begin(), line.end(), [](char c) {
                               return static_cast<unsigned char>(c) < 0x20;
                             }));
      at = end + 1;
    }
    // A byte order mark at the start is no line's; UTF-16's bytes are no lines'.
    const std::string_view text = without_byte_order_mark(input);
    const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) +
                              (text.empty() || text.back() == '\n' ? 0 : 1);
    orvalen::fuzz::require(is_marked_utf16(input) || objects >= lines);
    orvalen::fuzz::require(run(each, input, 7).out == whole.out);
  }
  if (!is_marked_utf16(input)) {
    check_csv(input);
  }
  // The same text as UTF-16 with its mark, in either order, reads the same.
  if (whole.status != 2 && is_utf8(input) && !input.starts_with("\xEF\xBB\xBF")) {
    for (const bool little_endian : {true, false}) {
      orvalen::fuzz::require(run(each, as_utf16(input, little_endian), 5).out == whole.out);
    }
  }
  // The same bytes as arguments: options, text or both.
  const orvalen::fuzz::CommandLine line = orvalen::fuzz::split_arguments(data, size);
  const Run arguments = run(line.arguments, "212\n", 512);
  orvalen::fuzz::require(arguments.out.empty() || arguments.out.back() == '\n');
  return 0;
}
