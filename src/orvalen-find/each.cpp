#include "each.hpp"

#include <algorithm>
#include <cstddef>
#include <span>
#include <string_view>

#include "core/orvalen.hpp"
#include "core/records.hpp"
#include "io.hpp"
#include "json.hpp"
#include "output.hpp"

namespace orvalen::find_command {
namespace {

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
    const Records records = find(line);
    for (const FoundLine& found : records.lines()) {
      put_json(out_, &input, found.line, name_of(found.found_by));
    }
    if (records.empty()) {
      put_json(out_, &input, std::nullopt, {});
    }
    outcome_.found = outcome_.found || !records.empty();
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

}  // namespace

Outcome answer_each(Output& out, const Io& io, const Room& room) {
  return EachLine(out, io, room).run();
}

}  // namespace orvalen::find_command
