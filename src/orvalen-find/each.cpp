#include "each.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "core/orvalen.hpp"
#include "core/records.hpp"
#include "core/utf8.hpp"
#include "io.hpp"
#include "json.hpp"
#include "options.hpp"
#include "output.hpp"
#include "remembered.hpp"

namespace orvalen::find_command {
namespace {

// What the input's first bytes say of its encoding: a byte order mark of UTF-8
// (as Excel and Notepad write one) or of UTF-16 (Excel's "Unicode Text"), which
// is dropped, or none. It decides as soon as the bytes allow, so that a line
// typed at a terminal is answered at once: at most four bytes.
enum class Encoding { kUndecided, kUtf8, kUtf16Le, kUtf16Be, kUtf16Unmarked };

class InputStart {
 public:
  // Takes what it needs of bytes to decide, and says how much.
  std::size_t take(std::string_view bytes) {
    std::size_t taken = 0;
    while (taken < bytes.size() && encoding_ == Encoding::kUndecided) {
      head_[size_++] = bytes[taken++];
      if (size_ == head_.size() || !may_still_be_marked()) {
        decide();
      }
    }
    return taken;
  }

  // At the end of the input: what came is all there is.
  void end() {
    if (encoding_ == Encoding::kUndecided) {
      decide();
    }
  }

  [[nodiscard]] Encoding encoding() const { return encoding_; }
  // The first bytes' text, after the mark.
  [[nodiscard]] std::string_view rest() const { return {head_.data() + mark_, size_ - mark_}; }

 private:
  struct Mark {
    std::string_view bytes;
    Encoding encoding;
  };
  static constexpr std::array<Mark, 3> kMarks = {{{"\xEF\xBB\xBF", Encoding::kUtf8},
                                                  {"\xFF\xFE", Encoding::kUtf16Le},
                                                  {"\xFE\xFF", Encoding::kUtf16Be}}};

  [[nodiscard]] std::string_view head() const { return {head_.data(), size_}; }

  void decide() {
    for (const Mark& mark : kMarks) {
      if (head().starts_with(mark.bytes)) {
        encoding_ = mark.encoding;
        mark_ = mark.bytes.size();
        return;
      }
    }
    encoding_ = size_ == head_.size() && nul_every_other_byte() ? Encoding::kUtf16Unmarked
                                                                : Encoding::kUtf8;
  }

  // The bytes so far begin a byte order mark, or UTF-16 without one.
  [[nodiscard]] bool may_still_be_marked() const {
    return nul_every_other_byte() ||
           std::any_of(kMarks.begin(), kMarks.end(),
                       [&](const Mark& mark) { return mark.bytes.starts_with(head()); });
  }

  // Each byte so far is a NUL where the other ones are not: ASCII as UTF-16, in
  // either order.
  [[nodiscard]] bool nul_every_other_byte() const {
    bool little = true;
    bool big = true;
    for (std::size_t i = 0; i < size_; ++i) {
      const bool nul = head_[i] == '\0';
      little = little && nul == (i % 2 == 1);
      big = big && nul == (i % 2 == 0);
    }
    return little || big;
  }

  std::array<char, 4> head_{};
  std::size_t size_ = 0;
  std::size_t mark_ = 0;
  Encoding encoding_ = Encoding::kUndecided;
};

// UTF-16 in either byte order, a read at a time, as UTF-8: a unit may be split
// between reads, and a surrogate pair too; a lone surrogate or a last odd byte
// is U+FFFD, as a WHATWG TextDecoder makes it.
class Utf16Input {
 public:
  // Hands the UTF-8 of bytes to take(piece), a piece at a time; false where
  // take() was.
  template <typename Take>
  bool decode(std::string_view bytes, bool little_endian, Take take) {
    for (const char byte : bytes) {
      if (!has_byte_) {
        first_byte_ = static_cast<unsigned char>(byte);
        has_byte_ = true;
        continue;
      }
      has_byte_ = false;
      const unsigned second = static_cast<unsigned char>(byte);
      unit(little_endian ? first_byte_ | (second << 8U) : (first_byte_ << 8U) | second);
      if (size_ + 2 * kMaxUtf8Bytes > utf8_.size() && !flush(take)) {
        return false;
      }
    }
    return flush(take);
  }

  // At the end of the input: what is left over is U+FFFD.
  template <typename Take>
  bool end(Take take) {
    if (high_ != 0 || has_byte_) {
      put(kReplacement);
    }
    high_ = 0;
    has_byte_ = false;
    return flush(take);
  }

 private:
  static constexpr unsigned kReplacement = 0xFFFDU;

  void unit(unsigned unit) {
    if (high_ != 0 && is_low_surrogate(unit)) {
      put(point_of_surrogates(high_, unit));
      high_ = 0;
      return;
    }
    if (high_ != 0) {
      put(kReplacement);
      high_ = 0;
    }
    if (is_high_surrogate(unit)) {
      high_ = unit;
    } else {
      put(is_low_surrogate(unit) ? kReplacement : unit);
    }
  }

  void put(unsigned point) {
    std::array<char, kMaxUtf8Bytes> bytes{};
    const std::size_t size = utf8_of(point, bytes);
    std::copy_n(bytes.begin(), size, utf8_.begin() + static_cast<std::ptrdiff_t>(size_));
    size_ += size;
  }

  template <typename Take>
  bool flush(Take take) {
    const bool taken = size_ == 0 || take(std::string_view(utf8_.data(), size_));
    size_ = 0;
    return taken;
  }

  unsigned first_byte_ = 0;
  bool has_byte_ = false;
  unsigned high_ = 0;  // a high surrogate waiting for its low one
  std::array<char, 4096> utf8_{};
  std::size_t size_ = 0;
};

// Each text's objects, with its line of input: what every reader of standard
// input hands its texts to. A short text that came before is answered from what
// was found for it then.
class Answers {
 public:
  Answers(Output& out, const Room& room, RememberedFinds& remembered, Sources sources)
      : out_(out), room_(room), remembered_(remembered), sources_(sources) {}

  void answer(std::string_view text, std::size_t line_number) {
    EscapedText start(room_.escaped);
    const Decimal number(line_number);
    const JsonInput input = lay_out_json_start(start, text, number.text());
    RememberedFind& slot = remembered_.slot_for(text);
    if (slot.holds(text)) {
      put_objects(input, slot.lines());
      return;
    }
    // Static, as the room is: room for every record a text can give.
    constinit static Records records;
    find_into(records, text, sources_);
    if (RememberedFind::fits(text, records)) {
      slot.keep(text, records);
    }
    put_objects(input, records.lines());
  }

  // A CSV row that has no field in the column: one object, all null.
  void answer_absent(std::size_t line_number) {
    const Decimal number(line_number);
    const JsonInput input{
        .text = {}, .escaped = false, .absent = true, .line_number = number.text()};
    put_json(out_, &input, std::nullopt, {});
  }

  [[nodiscard]] bool found() const { return found_; }

 private:
  // One object for each record, or one all null where there is none.
  void put_objects(const JsonInput& input, std::span<const FoundLine> found) {
    for (const FoundLine& record : found) {
      put_json(out_, &input, record.line, name_of(record.found_by));
    }
    if (found.empty()) {
      put_json(out_, &input, std::nullopt, {});
    }
    found_ = found_ || !found.empty();
  }

  Output& out_;
  const Room& room_;
  RememberedFinds& remembered_;
  Sources sources_;
  bool found_ = false;
};

// The text of one line, or of one CSV field, as its bytes come: in the room's
// text, which it may not outgrow.
class Kept {
 public:
  explicit Kept(std::span<char> room) : room_(room) {}
  [[nodiscard]] bool add(std::string_view bytes) {
    if (bytes.size() > room_.size() - size_) {
      return false;
    }
    std::copy(bytes.begin(), bytes.end(), room_.begin() + static_cast<std::ptrdiff_t>(size_));
    size_ += bytes.size();
    return true;
  }
  [[nodiscard]] std::string_view text() const { return {room_.data(), size_}; }
  void clear() { size_ = 0; }

 private:
  std::span<char> room_;
  std::size_t size_ = 0;
};

// Lines: each ended by LF (a CR before it dropped), the last with or without one.
// A line longer than its room is reported and skipped, and the run goes on with
// the next; it then ends as a failure.
class LineReader {
 public:
  LineReader(Answers& answers, const Io& io, const Room& room)
      : answers_(answers), io_(io), room_(room), kept_(room.text) {}

  bool take(std::string_view bytes) {
    while (!bytes.empty()) {
      const std::size_t end = bytes.find('\n');
      keep(between(bytes, 0, std::min(end, bytes.size())));
      if (end == std::string_view::npos) {
        return true;
      }
      answer_line();
      bytes.remove_prefix(end + 1);
    }
    return true;
  }

  // False where a line was skipped.
  bool finish() {
    if (partial_) {
      answer_line();
    }
    return !skipped_any_;
  }

 private:
  void keep(std::string_view piece) {
    partial_ = true;
    if (skipping_ || kept_.add(piece)) {
      return;
    }
    report(io_, {"line ", Decimal(line_number_ + 1).text(), " is longer than ",
                 Decimal(room_.text.size()).text(), " bytes: skipped"});
    skipping_ = true;
    skipped_any_ = true;
  }

  void answer_line() {
    std::string_view line = kept_.text();
    if (line.ends_with('\r')) {
      line.remove_suffix(1);
    }
    ++line_number_;
    if (!skipping_) {
      answers_.answer(line, line_number_);
    }
    kept_.clear();
    partial_ = false;
    skipping_ = false;
  }

  Answers& answers_;
  const Io& io_;
  const Room& room_;
  Kept kept_;
  bool partial_ = false;   // some of a line has come since the last LF
  bool skipping_ = false;  // the line outgrew its room: the rest of it is dropped
  bool skipped_any_ = false;
  std::size_t line_number_ = 0;
};

// RFC 4180 CSV: fields split by commas, a record ended by LF or CRLF, a field in
// quotes holding commas, line ends and doubled quotes. The separator is the one
// that the header row uses, the first comma, semicolon or tab outside quotes
// (Excel writes semicolons where a comma is the decimal mark), else a comma;
// or the one that --separator names. The header row names the column (or the
// column is its number, from 1); each later record's field in it is answered,
// with the line that the record begins on. Only that field is kept, so memory
// stays flat however long the rows or the file; a record whose field outgrows
// its room is reported and skipped, and the run then ends as a failure.
class CsvReader {
 public:
  CsvReader(Answers& answers, const Io& io, const Room& room, std::string_view column,
            char separator)
      : answers_(answers),
        io_(io),
        room_(room),
        kept_(room.text),
        column_name_(column),
        column_(column_number(column)),
        separator_(separator) {}

  // False once the run failed (after the report).
  bool take(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [this](char c) { return step(c); });
  }

  // False when the header lacked the column, or a quote was never closed (after
  // the report), or a record was skipped.
  bool finish() {
    if (state_ == State::kQuoted) {
      report(io_, {"line ", Decimal(quote_line_).text(), ": a quote that is never closed"});
      return false;
    }
    if (cr_pending_) {
      cr_pending_ = false;
      add('\r');
    }
    if (record_started_ && !end_record()) {
      return false;
    }
    return !skipped_any_;
  }

 private:
  enum class State { kFieldStart, kUnquoted, kQuoted, kQuoteInQuoted };

  // The column's number from 1, as a count from 0; kNone for a name.
  static std::size_t column_number(std::string_view column) {
    std::size_t number = 0;
    for (const char c : column) {
      if (c < '0' || c > '9' || number > 1'000'000) {
        return kNone;
      }
      number = number * 10 + static_cast<std::size_t>(c - '0');
    }
    return number == 0 ? kNone : number - 1;
  }

  // Not inlined: one copy of the step serves every byte (inlined and unrolled
  // into each loop it is most of the command's growth).
  [[gnu::noinline]] bool step(char c) {
    if (!record_started_) {
      record_started_ = true;
      record_line_ = line_ + 1;
    }
    if (cr_pending_) {
      cr_pending_ = false;
      if (c == '\n') {
        ++line_;
        return end_record();
      }
      add('\r');
    }
    switch (state_) {
      case State::kFieldStart:
        if (c == '"') {
          state_ = State::kQuoted;
          quote_line_ = line_ + 1;
          return true;
        }
        state_ = State::kUnquoted;
        [[fallthrough]];
      case State::kUnquoted:
        return unquoted(c);
      case State::kQuoted:
        if (c == '"') {
          state_ = State::kQuoteInQuoted;
          return true;
        }
        line_ += c == '\n' ? 1 : 0;
        add(c);
        return true;
      case State::kQuoteInQuoted:
        if (c == '"') {
          state_ = State::kQuoted;
          add('"');
          return true;
        }
        // A quote that ends the quotes; anything but a comma or a line end after
        // it is taken as it stands, as spreadsheets take it.
        state_ = State::kUnquoted;
        return unquoted(c);
    }
    return true;
  }

  bool unquoted(char c) {
    if (header_ && separator_ == kNoSeparator && (c == ',' || c == ';' || c == '\t')) {
      separator_ = c;
    }
    if (c == separator_ && separator_ != kNoSeparator) {
      end_field();
      return true;
    }
    if (c == '\r') {
      cr_pending_ = true;
      return true;
    }
    if (c == '\n') {
      ++line_;
      return end_record();
    }
    add(c);
    return true;
  }

  void add(char c) {
    if (header_) {
      name_matches_ =
          name_matches_ && name_at_ < column_name_.size() && column_name_[name_at_] == c;
      ++name_at_;
      return;
    }
    if (field_ != column_ || skipping_ || kept_.add({&c, 1})) {
      return;
    }
    report(io_, {"line ", Decimal(record_line_).text(), ": the field is longer than ",
                 Decimal(room_.text.size()).text(), " bytes: skipped"});
    skipping_ = true;
    skipped_any_ = true;
  }

  void end_field() {
    if (header_ && column_ == kNone && name_matches_ && name_at_ == column_name_.size()) {
      column_ = field_;
    }
    if (!header_ && field_ == column_) {
      has_column_ = true;
    }
    ++field_;
    name_at_ = 0;
    name_matches_ = true;
    state_ = State::kFieldStart;
  }

  bool end_record() {
    end_field();
    if (header_) {
      header_ = false;
      separator_ = separator_ == kNoSeparator ? ',' : separator_;
      if (column_ == kNone) {
        report(io_, {"the header row has no column named ", column_name_});
        return false;
      }
    } else if (skipping_) {
      skipping_ = false;
    } else if (has_column_) {
      answers_.answer(kept_.text(), record_line_);
    } else {
      answers_.answer_absent(record_line_);
    }
    kept_.clear();
    field_ = 0;
    has_column_ = false;
    record_started_ = false;
    return true;
  }

  Answers& answers_;
  const Io& io_;
  const Room& room_;
  Kept kept_;
  std::string_view column_name_;
  std::size_t column_ = kNone;  // from 0; kNone until the header names it
  State state_ = State::kFieldStart;
  bool header_ = true;
  bool name_matches_ = true;  // the header field so far is the column's name so far
  std::size_t name_at_ = 0;
  std::size_t field_ = 0;  // the field's number in its record, from 0
  bool has_column_ = false;
  bool cr_pending_ = false;
  bool record_started_ = false;
  bool skipping_ = false;  // the record's field outgrew its room: the record is dropped
  bool skipped_any_ = false;
  static constexpr char kNoSeparator = '\0';  // until the header row shows one
  char separator_;                            // --separator's, else kNoSeparator
  std::size_t quote_line_ = 0;                // the line that the last quoted field began on
  std::size_t line_ = 0;                      // the lines of input ended so far
  std::size_t record_line_ = 0;               // the line that the record began on, from 1
};

// Standard input to a reader, a read at a time, its byte order mark dropped and
// UTF-16 read as UTF-8. Each read waits only after what came before it has
// been written.
template <typename Reader>
Outcome read_all(Reader& reader, const Answers& answers, Output& out, const Io& io,
                 const Room& room) {
  InputStart start;
  Utf16Input utf16;
  const auto take = [&](std::string_view bytes) { return reader.take(bytes); };
  // The bytes as the reader takes them, in the input's encoding.
  const auto pass = [&](std::string_view bytes) {
    switch (start.encoding()) {
      case Encoding::kUtf16Le:
      case Encoding::kUtf16Be:
        return utf16.decode(bytes, start.encoding() == Encoding::kUtf16Le, take);
      default:
        return bytes.empty() || reader.take(bytes);
    }
  };
  // Once the start is decided: its own bytes after the mark, or the report.
  const auto begin = [&] {
    if (start.encoding() == Encoding::kUtf16Unmarked) {
      report(io, {"the input is UTF-16 without a byte order mark: save it as UTF-8, or as "
                  "UTF-16 with one"});
      return false;
    }
    return pass(start.rest());
  };
  for (;;) {
    out.flush();
    if (out.error() != 0) {
      return {.found = answers.found()};
    }
    const ReadStep step = io.read_in(room.input);
    if (step.error != 0) {
      report(io, {"read error: ", io.reason(step.error)});
      return {.failed = true};
    }
    std::string_view bytes(room.input.data(), step.size);
    if (step.size == 0) {
      const bool undecided = start.encoding() == Encoding::kUndecided;
      start.end();
      const bool ended =
          (!undecided || begin()) && (start.encoding() == Encoding::kUtf8 || utf16.end(take));
      const bool finished = ended && reader.finish();
      return {.found = answers.found(), .failed = !finished};
    }
    if (start.encoding() == Encoding::kUndecided) {
      bytes.remove_prefix(start.take(bytes));
      if (start.encoding() == Encoding::kUndecided) {
        continue;
      }
      if (!begin()) {
        return {.failed = true};
      }
    }
    if (!pass(bytes)) {
      return {.failed = true};
    }
  }
}

}  // namespace

Outcome answer_each(const Options& options, Output& out, const Io& io, const Room& room) {
  // Static, as the room is: over 100 KiB each. What one source answered serves
  // every run that asks the same sources, and none that asks others: a process
  // runs once, but a caller in process (the tests, the fuzzer) may ask each in
  // turn.
  static std::array<RememberedFinds, 3> remembered;
  static_assert(static_cast<std::size_t>(Sources::kBoth) < remembered.size());
  Answers answers(out, room, remembered[static_cast<std::size_t>(options.sources)],
                  options.sources);
  if (options.csv_column.empty()) {
    LineReader lines(answers, io, room);
    return read_all(lines, answers, out, io, room);
  }
  CsvReader rows(answers, io, room, options.csv_column, options.csv_separator);
  return read_all(rows, answers, out, io, room);
}

}  // namespace orvalen::find_command
