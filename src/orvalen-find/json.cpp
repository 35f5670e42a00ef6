#include "json.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/built_directory.hpp"
#include "core/records.hpp"
#include "core/today.hpp"
#include "core/utf8.hpp"
#include "output.hpp"

namespace orvalen::find_command {
namespace {

using namespace std::string_view_literals;

// Printable ASCII but the quote and the backslash: what most texts are, and
// what JSON takes as it stands.
constexpr bool is_plain_json(std::string_view bytes) {
  // Bytes from 0x80 up fail whether char is signed or not: they compare below the space or above
  // the tilde.
  return std::all_of(bytes.begin(), bytes.end(),
                     [](char c) { return c >= ' ' && c <= '~' && c != '"' && c != '\\'; });
}

// A line in JSON is its code and its place, each copied as it stands.
static_assert(std::all_of(built::kLines.begin(), built::kLines.end(), is_plain_json));

// Each line's JSON between its braces, laid out at compile time, found_by's
// value last and left open: "code":"212","place":"Morocco","found_by":"
constexpr std::string_view kCodeKey = R"("code":")";
// The quote it begins with closes the value before it, so the keys make valid JSON only in this
// order.
constexpr std::string_view kPlaceKey = R"(","place":")";
constexpr std::string_view kFoundByKey = R"(","found_by":")";

// "212 - Morocco" has 13 bytes and its body 8 + 13 - 3 + 11 + 14 = 43, as the mark between code
// and place is dropped. The sum must count just what lay_out_json_bodies adds: a write past the
// array stops the build.
consteval std::size_t json_bodies_size() {
  std::size_t size = 0;
  for (const std::string_view line : built::kLines) {
    size +=
        kCodeKey.size() + line.size() - kPlaceMark.size() + kPlaceKey.size() + kFoundByKey.size();
  }
  return size;
}

// The bodies stand end to end: body i runs from starts[i] to starts[i + 1], and the one extra
// start gives the last body its end.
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
    // For "212 - Morocco" this is 6, so the code is the first 6 - 3 = 3 bytes and the place is
    // everything from 6 on.
    const std::size_t place = place_start(line);
    bodies.starts[i] = static_cast<std::uint16_t>(end);
    add(kCodeKey);
    add(line.substr(0, place - kPlaceMark.size()));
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

// What follows found_by's value in a directory line's object: its kind, its
// source, the fields that only today's records fill, and the object's end.
constexpr std::string_view kAreaEnd =
    R"(","kind":"area","source":"directory","region":null,"country":null,"time_zones":[]})"
    "\n";
constexpr std::string_view kCountryEnd =
    R"(","kind":"country","source":"directory","region":null,"country":null,"time_zones":[]})"
    "\n";

// Today's texts stand in JSON as they are, UTF-8 and all: the core proves
// that none holds a quote, a backslash or a control character.

// A today record's object after its start, written as it goes.
void put_today_json(Output& out, const Record& today, std::string_view found_by) {
  out.put(kCodeKey);
  out.put(today.code);
  out.put(kPlaceKey);
  out.put(today.place);
  out.put(kFoundByKey);
  out.put(found_by);
  out.put(today.kind == Kind::kCountry ? R"(","kind":"country","source":"today","region":")"sv
                                       : R"(","kind":"area","source":"today","region":")"sv);
  out.put(today.region);
  // An empty country becomes null, whereas the region is put in quotes even when empty.
  if (today.country.empty()) {
    out.put(R"(","country":null,"time_zones":[)"sv);
  } else {
    out.put(R"(","country":")"sv);
    out.put(today.country);
    out.put(R"(","time_zones":[)"sv);
  }
  bool first = true;
  for (const std::string_view zone : today.time_zones) {
    // The separator closes one zone and opens the next: A and B go out as "A","B", the last quote
    // coming from the ending below. With no zones neither quote is written, which leaves [].
    out.put(first ? R"(")"sv : R"(",")"sv);
    out.put(zone);
    first = false;
  }
  out.put(today.time_zones.empty() ? "]}\n"sv : "\"]}\n"sv);
}

template <typename Sink>
void put_json_text_to(Sink& out, std::string_view bytes) {
  if (is_plain_json(bytes)) {
    out.put(bytes);
    return;
  }
  static constexpr std::string_view kHex = "0123456789abcdef";
  static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  for_each_utf8_run(
      bytes,
      [&](std::string_view run) {
        // Where the stretch not yet written begins. For a"b, the quote at 1 sends out a, then its
        // escape, and plain becomes 2, so b goes out after the loop. Bytes of multi-byte
        // characters are all 0x80 or more, so no cut falls inside one.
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

// An object's start: {, then for --each its input and its line.
void put_json_start(Output& out, const JsonInput* input) {
  out.put('{');
  if (input == nullptr) {
    return;
  }
  if (input->absent) {
    out.put(R"("input":null)"sv);
  } else {
    out.put(R"("input":")"sv);
    input->escaped ? out.put(input->text) : put_json_text_to(out, input->text);
    out.put('"');
  }
  out.put(R"(,"line":)"sv);
  out.put(input->line_number);
  out.put(',');
}

}  // namespace

void put_json_text(Output& out, std::string_view bytes) { put_json_text_to(out, bytes); }
void put_json_text(EscapedText& out, std::string_view bytes) { put_json_text_to(out, bytes); }

// The room must be fresh, and its bytes must outlive the result, which only views them. If any
// part does not fit, laid_out is empty and put_json escapes text again, which is why escaped stays
// false.
JsonInput lay_out_json_start(EscapedText& room, std::string_view text,
                             std::string_view line_number) {
  room.put(R"({"input":")"sv);
  put_json_text_to(room, text);
  room.put(R"(","line":)"sv);
  room.put(line_number);
  room.put(',');
  return {.text = text, .escaped = false, .line_number = line_number, .laid_out = room.laid_out()};
}

void put_json(Output& out, const JsonInput* input, std::optional<std::size_t> line,
              std::string_view found_by) {
  // A start that was laid out is never empty, as it begins with a brace; empty means that it did
  // not fit or was never made, as for an absent field.
  if (input != nullptr && !input->laid_out.empty()) {
    out.put(input->laid_out);
  } else {
    put_json_start(out, input);
  }
  if (!line) {
    out.put(R"("code":null,"place":null,"found_by":null,"kind":null,"source":null,)"
            R"("region":null,"country":null,"time_zones":null})"
            "\n"sv);
    return;
  }
  // Tested before the table is read, as json_body_of has bodies for directory lines alone.
  if (*line >= Records::kFirstToday) {
    put_today_json(out, today::record_at(*line - Records::kFirstToday), found_by);
    return;
  }
  out.put(json_body_of(*line));
  // Copied unescaped into the quotes that the body left open, so it must be text that JSON takes
  // as it stands.
  out.put(found_by);
  out.put(built::kCountryLines[*line] ? kCountryEnd : kAreaEnd);
}

}  // namespace orvalen::find_command
