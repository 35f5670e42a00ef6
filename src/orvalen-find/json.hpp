// orvalen-find's JSON Lines: the one writer of its objects, and a text from
// outside as a JSON string's contents.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "output.hpp"

namespace orvalen::find_command {

// A line of input for "input": its bytes, or their JSON form already made, or
// none (a CSV row without the column); and the input's line that it began on.
struct JsonInput {
  std::string_view text;
  bool escaped = false;
  bool absent = false;
  std::string_view line_number = {};  // in decimal, made once for all the line's objects
  // Where it fit the room: each object's start, "input" and "line" with the comma
  // after them, laid out once for all the line's objects (lay_out_json_start).
  std::string_view laid_out = {};
};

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
    return fits_ ? JsonInput{.text = laid_out(), .escaped = true}
                 : JsonInput{.text = bytes, .escaped = false};
  }
  // What was put, or nothing where it did not fit.
  [[nodiscard]] std::string_view laid_out() const {
    return fits_ ? std::string_view(room_.data(), size_) : std::string_view();
  }

 private:
  std::span<char> room_;
  std::size_t size_ = 0;
  bool fits_ = true;
};

// A text from outside as a JSON string's contents: invalid UTF-8 made U+FFFD, as
// a WHATWG TextDecoder makes it, then what JSON must escape: the quote, the
// backslash and control characters (U+0000 to U+001F).
void put_json_text(Output& out, std::string_view bytes);
void put_json_text(EscapedText& out, std::string_view bytes);

// The input's part of each of its objects, {"input":"TEXT","line":N, laid out
// once in the room; where it does not fit, put_json writes it anew each time.
JsonInput lay_out_json_start(EscapedText& room, std::string_view text,
                             std::string_view line_number);

// The one writer of JSON Lines: each call writes one object, then LF. Keys in
// this order, no blanks: "input" and "line" (--each only), then "code", the line's text
// before its first " - ", "place", the rest (for today's records, the place
// alone), "found_by", as given ("code", "number", "place", "near" or "all"),
// "kind": "area" or "country", "source": "directory" or "today", then "region",
// "country" and "time_zones", which only today's records fill (null, null and
// []). With no line, all are null. A line is a directory line's position, or
// from Records::kFirstToday on, a today record's.
void put_json(Output& out, const JsonInput* input, std::optional<std::size_t> line,
              std::string_view found_by);

}  // namespace orvalen::find_command
