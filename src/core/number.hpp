// A whole telephone number, as people copy it from a call log, a contact card, a
// chat or a web page ("+44 20 7946 0958", "(212) 555-0123",
// "tel:+1-201-555-0123;ext=12", "Phone: +44 20 7946 0958 (office)"), and the one
// directory line that it leads to. The reader is fed the number's UTF-8 bytes
// one at a time, keeps no more than the digits that decide the answer, and says
// when nothing that follows can change it; everything is constexpr.
//
// The rules:
// - the marks that apps and pages put around and inside what they copy
//   (U+200B to U+200F, U+202A to U+202E, U+2060, U+2066 to U+2069, U+FEFF) are
//   not read at all; fullwidth digits, plus and parentheses (U+FF10 to U+FF19,
//   U+FF0B, U+FF08, U+FF09) are read as their ASCII forms;
// - ASCII white space at both ends is dropped, then a label: a letter, then
//   letters, blanks, tabs and dots, ending in ":" ("Phone:", "Tel.:"), and the
//   white space after it. "tel:" (any case) makes the number an RFC 3966 URI,
//   which ends at its first ";": every parameter after it is ignored, but for
//   ";ext=", whose value must be 1 to 6 digits;
// - at the end, one text in parentheses that holds no digit ("(office)"), then
//   an extension: "x", "ext", "ext." or "extension" (any case), "#", "," or
//   ";", blanks or tabs, and 1 to 6 digits;
// - an international prefix may come first: "+", "011" or "00"; the rest is
//   digits and separators (blank, tab, - . ( ) / and U+00A0, U+2009, U+202F,
//   U+2010 to U+2015, U+2212, U+FE58, U+FE63, U+FF0D, U+3000), and once three
//   digits have been given (not counting a 1 that begins them), letters, which
//   stand for their keypad digits;
// - with a prefix, digits that start with 1 are North American: 4 to 11 of them
//   (+1, an area code and up to seven digits more, a number whole or still being
//   typed) give the area code's first line; other digits, 1 to 3 of them, give
//   the directory's country for exactly that code, and 7 to 15 begin with a
//   calling code of today's plan, which gives the directory's country for
//   exactly that code, where it has one;
// - without a prefix, 10 digits, or 11 that start with 1, are North American, and
//   so are 4 to 11 where a separator follows the 1 that begins them ("1 809",
//   "1-809-555") and an area code alone in parentheses, "(212)";
// - anything else gives no line.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ascii.hpp"
#include "bits.hpp"
#include "built_directory.hpp"
#include "compile_time.hpp"
#include "data/today/plan.hpp"
#include "directory.hpp"
#include "tables.hpp"
#include "utf8.hpp"

namespace orvalen {

// A line of the directory by where it stands: the entry's position and the
// line's within it; no line at all where the entry is kNoEntry.
struct LineAt {
  static constexpr std::uint16_t kNoEntry = UINT16_MAX;
  std::uint16_t entry = kNoEntry;
  std::uint8_t line = 0;
  [[nodiscard]] constexpr bool found() const { return entry != kNoEntry; }
  friend constexpr bool operator==(LineAt, LineAt) = default;
};

// What a whole number dials: the code that it names (a calling code, or a North
// American area code) and the first digits after it, as many as tell apart the
// regions that share a code; nothing where it is no number.
struct Dialled {
  // The whole number, E.164's longest, which today's plan reads to tell apart
  // the regions of a shared code.
  static constexpr std::size_t kKeptDigits = 15;
  std::array<char, kKeptDigits> digits{};
  std::uint8_t code_size = 0;
  std::uint8_t size = 0;
  bool area = false;  // the code is an area code

  [[nodiscard]] constexpr bool found() const { return code_size > 0; }
  [[nodiscard]] constexpr std::string_view code() const { return {digits.data(), code_size}; }
  // After the code; cut where the digits hold them, as substr could throw.
  [[nodiscard]] constexpr std::string_view after_code() const {
    return {digits.data() + code_size, static_cast<std::size_t>(size - code_size)};
  }
};

namespace number {

inline constexpr std::size_t kMaxDigits = 15;  // E.164's longest number
inline constexpr std::size_t kMaxExtensionDigits = 6;
inline constexpr std::size_t kMaxCodeLength = 3;

// ---- Today's calling codes, as a set of every length ----

constexpr std::size_t code_value(std::string_view digits) {
  std::size_t value = 0;
  for (const char d : digits) {
    value = value * 10 + static_cast<std::size_t>(d - '0');
  }
  return value;
}

// Codes of one, two and three digits at 0-9, 10-109 and 110-1109.
constexpr std::size_t code_slot(std::string_view digits) {
  const std::size_t first_slot = digits.size() == 1 ? 0 : digits.size() == 2 ? 10 : 110;
  return first_slot + code_value(digits);
}
inline constexpr std::size_t kCodeSlots = 1110;

// One bit for each slot.
using CodeSet = Bits<kCodeSlots>;

consteval CodeSet plan_codes() {
  CodeSet codes;
  for (const data::today::CallingCode& code : data::today::kCallingCodes) {
    if (code.code.empty() || code.code.size() > kMaxCodeLength) {
      table_is_wrong("a calling code of today's plan is not one to three digits");
    }
    codes.add(code_slot(code.code));
  }
  return codes;
}

inline constexpr CodeSet kPlanCodes = plan_codes();

// How many of the digits make the plan's code that begins them, or 0 for none.
// No code begins another, so at most one does.
constexpr std::size_t plan_code_length(std::string_view digits) {
  for (std::size_t length = 1; length <= kMaxCodeLength && length <= digits.size(); ++length) {
    if (kPlanCodes.has(code_slot({digits.data(), length}))) {
      return length;
    }
  }
  return 0;
}

// ---- The directory's lines for a code ----

inline constexpr std::size_t kAreaEntries = data::kAreaCodes.size();
inline constexpr std::size_t kCountryEntriesEnd = built::kCodeEntryCount;

constexpr std::size_t position_of_key(std::string_view key) {
  return find_position(key, tables::kPackedKeys, tables::kIndex);
}

// The first line of the area-code entry with this key.
constexpr LineAt area_line(std::string_view code) {
  const std::size_t position = position_of_key(code);
  return position < kAreaEntries ? LineAt{static_cast<std::uint16_t>(position), 0} : LineAt{};
}

// The area codes that a country shares, whose entries name it second.
consteval std::array<bool, kAreaEntries> shared_area_codes() {
  std::array<bool, kAreaEntries> shared{};
  for (std::size_t i = 0; i < kAreaEntries; ++i) {
    shared[i] = built::kEntries[i].lines.size() == 2;
  }
  return shared;
}
inline constexpr std::array<bool, kAreaEntries> kSharedAreaCodes = shared_area_codes();

// The directory's country for exactly this code: a key of the country table, or
// the country that a two-line area code names second.
constexpr LineAt country_line(std::string_view code) {
  const std::size_t position = position_of_key(code);
  const auto at = static_cast<std::uint16_t>(position);
  if (position >= kAreaEntries && position < kCountryEntriesEnd) {
    return {at, 0};
  }
  if (position < kAreaEntries && kSharedAreaCodes[position]) {
    return {at, 1};
  }
  return {};
}

// The directory's line for what a number dials. Not inlined: the reader takes it
// only for a number that a note follows.
[[gnu::noinline]] constexpr LineAt directory_line(const Dialled& dialled) {
  if (!dialled.found()) {
    return {};
  }
  return dialled.area ? area_line(dialled.code()) : country_line(dialled.code());
}

// ---- The reader ----

constexpr bool is_blank_or_tab(char c) { return c == ' ' || c == '\t'; }

// A letter's digit on a telephone's keypad.
inline constexpr std::string_view kKeypad = "22233344455566677778889999";

constexpr bool is_separator(char c) {
  return c == ' ' || c == '\t' || c == '-' || c == '.' || c == '(' || c == ')' || c == '/';
}
// Those that neither are white space nor may open a note.
constexpr bool is_plain_separator(char c) { return c == '-' || c == '.' || c == ')' || c == '/'; }

// What the reader reads for a code point outside ASCII: the ASCII character that
// it stands for, kUnread for a mark that is not read at all, or kOther, which is
// no part of any number. Neither is ASCII, so no byte of the text is read as one.
inline constexpr char kUnread = '\xFF';
inline constexpr char kOther = '\xFE';

constexpr char read_as(std::uint32_t point) {
  if ((point >= 0x200B && point <= 0x200F) || (point >= 0x202A && point <= 0x202E) ||
      point == 0x2060 || (point >= 0x2066 && point <= 0x2069) || point == 0xFEFF) {
    return kUnread;
  }
  if (point >= 0xFF10 && point <= 0xFF19) {
    return static_cast<char>('0' + (point - 0xFF10));
  }
  switch (point) {
    case 0xFF0B:
      return '+';
    case 0xFF08:
      return '(';
    case 0xFF09:
      return ')';
    case 0xA0:
    case 0x2009:
    case 0x202F:
    case 0x2212:
    case 0xFE58:
    case 0xFE63:
    case 0xFF0D:
    case 0x3000:
      return '-';
    default:
      return point >= 0x2010 && point <= 0x2015 ? '-' : kOther;
  }
}

// RFC 3966's parameters after a tel: URI's number: ";name=value" each, all
// ignored but ";ext=", whose value must be 1 to 6 digits. White space is read
// as part of a name or a value once something follows it; white space that ends
// the text is no part of them.
class Parameters {
 public:
  constexpr void push(char c) {
    if (is_ascii_space(c)) {
      spaces_ = true;
      return;
    }
    if (spaces_) {
      spaces_ = false;
      in_value_ ? value(' ') : name(' ');
    }
    if (c == ';') {
      invalid_ = invalid_ || !current_valid();
      const bool invalid = invalid_;
      *this = Parameters();
      invalid_ = invalid;
    } else if (!in_value_ && c == '=') {
      in_value_ = true;
      is_ext_ = name_is_ext();
    } else {
      in_value_ ? value(c) : name(c);
    }
  }

  // Whether they are well formed, had the text ended here.
  [[nodiscard]] constexpr bool valid() const { return !invalid_ && current_valid(); }

 private:
  static constexpr std::string_view kExt = "ext";

  constexpr void name(char c) {
    matches_ext_ = matches_ext_ && name_size_ < kExt.size() && to_small(c) == kExt[name_size_];
    if (name_size_ <= kExt.size()) {
      ++name_size_;
    }
  }

  constexpr void value(char c) {
    if (is_ext_ && (!is_digit(c) || ++digits_ > kMaxExtensionDigits)) {
      invalid_ = true;
    }
  }

  [[nodiscard]] constexpr bool name_is_ext() const {
    return matches_ext_ && name_size_ == kExt.size();
  }

  // An ext needs its digits; any other parameter is as good as none.
  [[nodiscard]] constexpr bool current_valid() const {
    return in_value_ ? !is_ext_ || digits_ > 0 : !name_is_ext();
  }

  std::size_t name_size_ = 0;
  std::size_t digits_ = 0;
  bool matches_ext_ = true;
  bool in_value_ = false;
  bool is_ext_ = false;
  bool spaces_ = false;  // white space since the last character
  bool invalid_ = false;
};

// The number as read so far, before any extension: what a candidate extension
// keeps a copy of, to return to if it turns out to end the text. It reads ASCII
// (and kOther) alone: Utf8Decoder has read the UTF-8.
class Body {
 public:
  [[gnu::always_inline]] constexpr void push(char c) {
    if (invalid_) {
      return;
    }
    switch (stage_) {
      case Stage::kLeading:
        if (is_ascii_letter(c)) {
          stage_ = Stage::kLabel;
          label(c);
        } else if (!is_ascii_space(c)) {
          begin_number(c);
        }
        return;
      case Stage::kLabel:
        label(c);
        return;
      case Stage::kAfterLabel:
        if (!is_ascii_space(c)) {
          begin_number(c);
        }
        return;
      case Stage::kNumber:
        number_character(c);
        return;
      case Stage::kParameters:
        parameters_.push(c);
        return;
    }
  }

  [[nodiscard]] constexpr bool invalid() const { return invalid_; }
  // The text is known to be no number, whatever the reader would make of it.
  constexpr void rule_out() { fail(); }

  // Reading the number's digits and blanks with nothing else to follow: no
  // shape, no prefix still being read, no line break. Most of a number comes so,
  // and then a digit, a blank or tab, or a separator but "(" is taken by
  // plain_digit, plain_blank or plain_separator as number_character would take
  // it; the rest as ever.
  [[nodiscard]] constexpr bool plain() const {
    return stage_ == Stage::kNumber && !invalid_ && !broken_ && shape_ == kNoShape &&
           prefix_ == Prefix::kSettled;
  }
  [[gnu::always_inline]] constexpr void plain_digit(char d) {
    if (pending_space_) {
      pending_space_ = false;
      separator();
    }
    if (size_ == digits_.size()) {
      fail();  // as digit() does
      return;
    }
    digits_[size_++] = d;  // the prefix is settled: nothing more for digit() to do
  }
  constexpr void plain_blank() { pending_space_ = true; }
  // Once or twice, a separator settles the same.
  constexpr void plain_separator() {
    pending_space_ = false;
    separator();
  }
  // Digits or their separators are being read, not a label or parameters.
  [[nodiscard]] constexpr bool in_number() const { return stage_ == Stage::kNumber; }
  [[nodiscard]] constexpr bool past_label() const { return stage_ >= Stage::kNumber; }

  // The directory's line that the number leads to, had the text ended here;
  // inner is true where what followed is cut off as an extension, so that any
  // white space before it is inside the number.
  [[nodiscard]] constexpr LineAt line(bool inner) const {
    const NamedCode named = named_code(inner);
    if (named.at.size == 0) {
      return {};
    }
    const std::string_view code(digits_.data() + named.at.start, named.at.size);
    return named.area ? area_line(code) : country_line(code);
  }

  // What the number dials, had the text ended here, as line() reads it. Not
  // inlined into the reader's loop, which takes it at every "(".
  [[nodiscard, gnu::noinline]] constexpr Dialled dialled(bool inner) const {
    return dialled_from(named_code(inner));
  }

 private:
  enum class Stage : std::uint8_t { kLeading, kLabel, kAfterLabel, kNumber, kParameters };
  // How far an international prefix of "00" or "011" has been read.
  enum class Prefix : std::uint8_t { kNothingYet, kZero, kZeroOne, kSettled };
  // How much of "(" three digits ")" the number is so far; past it, kNoShape.
  static constexpr std::uint8_t kParenthesizedAreaCode = 5;
  static constexpr std::uint8_t kNoShape = 6;
  static constexpr std::string_view kTel = "tel";

  static constexpr bool is_ascii_letter(char c) {
    const char small = to_small(c);
    return small >= 'a' && small <= 'z';
  }

  // A label before the number: letters, blanks, tabs and dots, then ":"; "tel:"
  // makes it a URI, whose parameters follow a ";".
  constexpr void label(char c) {
    if (c == ':') {
      uri_ = label_is_tel_ && label_size_ == kTel.size();
      stage_ = Stage::kAfterLabel;
      return;
    }
    if (!is_ascii_letter(c) && c != ' ' && c != '\t' && c != '.') {
      fail();
      return;
    }
    label_is_tel_ = label_is_tel_ && label_size_ < kTel.size() && to_small(c) == kTel[label_size_];
    if (label_size_ <= kTel.size()) {
      ++label_size_;
    }
  }

  constexpr void begin_number(char c) {
    stage_ = Stage::kNumber;
    number_character(c);
  }

  constexpr void number_character(char c) {
    if (is_ascii_space(c)) {
      broken_ = broken_ || !is_blank_or_tab(c);
      pending_space_ = true;
      return;
    }
    if (broken_) {  // a line break or the like, inside the number
      fail();
      return;
    }
    if (uri_ && c == ';') {
      stage_ = Stage::kParameters;
      return;
    }
    if (pending_space_) {
      pending_space_ = false;
      separator();
      shape_ = shape_ == 0 ? 0 : kNoShape;
    }
    if (shape_ != kNoShape) {
      follow_shape(c);
    }
    character(c);
  }

  constexpr void follow_shape(char c) {
    const bool goes_on = (shape_ == 0 && c == '(') || (shape_ >= 1 && shape_ <= 3 && is_digit(c)) ||
                         (shape_ == 4 && c == ')');
    shape_ = goes_on ? static_cast<std::uint8_t>(shape_ + 1) : kNoShape;
  }

  constexpr void fail() { invalid_ = true; }

  [[nodiscard]] constexpr bool north_american() const {
    return !international_ || (size_ > 0 && digits_[0] == '1');
  }

  // Where the digits hold the code that they name.
  struct CodeAt {
    std::size_t start = 0;
    std::size_t size = 0;
  };
  struct NamedCode {
    CodeAt at;  // none where size is 0
    bool area = false;
  };

  [[nodiscard, gnu::always_inline]] constexpr NamedCode named_code(bool inner) const {
    if (invalid_ || (inner && broken_) || (stage_ == Stage::kParameters && !parameters_.valid())) {
      return {};
    }
    if (!inner && shape_ == kParenthesizedAreaCode && !international_) {
      return {.at = {.start = 0, .size = size_}, .area = true};
    }
    if (international_ && size_ == 1 && digits_[0] == '1') {
      return {.at = {.start = 0, .size = 1}, .area = false};  // +1 alone: North America's code
    }
    return {.at = code_named(), .area = north_american()};
  }

  // The code and the digits after it, as many as are kept.
  [[nodiscard]] constexpr Dialled dialled_from(NamedCode named) const {
    Dialled made;
    if (named.at.size == 0) {
      return made;
    }
    // All of them, whatever the count: one move, and a code starts at most one in.
    static_assert(Dialled::kKeptDigits + 1 <= std::tuple_size_v<decltype(digits_)>);
    for (std::size_t i = 0; i < Dialled::kKeptDigits; ++i) {
      made.digits[i] = digits_[named.at.start + i];
    }
    made.code_size = static_cast<std::uint8_t>(named.at.size);
    made.size = static_cast<std::uint8_t>(std::min(Dialled::kKeptDigits, size_ - named.at.start));
    made.area = named.area;
    return made;
  }

  // The code that the digits name: a North American area code, or a calling code;
  // none where they make no number.
  [[nodiscard]] constexpr CodeAt code_named() const {
    if (north_american()) {
      // After +1 (00 1, 011 1), or a 1 and a separator, an area code and up to
      // seven digits more: its number, whole or still being typed.
      const bool country_code_first =
          (international_ || one_apart_) ? size_ >= 4 && size_ <= 11 : size_ == 11;
      if (country_code_first && digits_[0] == '1') {
        return {.start = 1, .size = 3};
      }
      return !international_ && size_ == 10 ? CodeAt{.start = 0, .size = 3} : CodeAt{};
    }
    if (size_ >= 1 && size_ <= kMaxCodeLength) {
      return {.start = 0, .size = size_};
    }
    return size_ >= 7 && size_ <= kMaxDigits
               ? CodeAt{.start = 0, .size = plan_code_length({digits_.data(), size_})}
               : CodeAt{};
  }

  // A separator ends any prefix of "00" or "011" still being read; after a 1
  // alone, it sets North America's code apart from what follows.
  constexpr void separator() {
    prefix_ = Prefix::kSettled;
    one_apart_ = one_apart_ || (size_ == 1 && digits_[0] == '1' && !international_);
  }

  constexpr void character(char c) {
    if (c == '+') {
      if (prefix_ != Prefix::kNothingYet) {
        fail();
        return;
      }
      international_ = true;
      prefix_ = Prefix::kSettled;
      return;
    }
    if (is_digit(c)) {
      digit(c);
      return;
    }
    const char small = to_small(c);
    if (small >= 'a' && small <= 'z') {
      // Letters only once three digits have been given, a 1 that begins them aside.
      const std::size_t given = size_ - (size_ > 0 && digits_[0] == '1' ? 1 : 0);
      prefix_ = Prefix::kSettled;
      given >= 3 ? digit(kKeypad[static_cast<std::size_t>(small - 'a')]) : fail();
      return;
    }
    is_separator(c) ? separator() : fail();
  }

  constexpr void digit(char d) {
    if (size_ == digits_.size()) {
      fail();  // more digits than any number has
      return;
    }
    digits_[size_++] = d;
    switch (prefix_) {
      case Prefix::kNothingYet:
        prefix_ = d == '0' ? Prefix::kZero : Prefix::kSettled;
        return;
      case Prefix::kZero:
        if (d == '0') {
          drop_prefix(2);
        } else {
          prefix_ = d == '1' ? Prefix::kZeroOne : Prefix::kSettled;
        }
        return;
      case Prefix::kZeroOne:
        if (d == '1') {
          drop_prefix(3);
        } else {
          prefix_ = Prefix::kSettled;
        }
        return;
      case Prefix::kSettled:
        return;
    }
  }

  constexpr void drop_prefix(std::size_t length) {
    size_ -= length;
    international_ = true;
    prefix_ = Prefix::kSettled;
  }

  std::array<char, kMaxDigits + 1> digits_{};  // one more, to tell 16 from 15
  std::size_t size_ = 0;
  Parameters parameters_;
  std::uint8_t label_size_ = 0;
  std::uint8_t shape_ = 0;
  Stage stage_ = Stage::kLeading;
  Prefix prefix_ = Prefix::kNothingYet;
  bool label_is_tel_ = true;
  bool uri_ = false;
  bool international_ = false;
  bool one_apart_ = false;  // the digits begin with a 1 and a separator
  bool pending_space_ = false;
  bool broken_ = false;  // white space other than blanks and tabs since the last character
  bool invalid_ = false;
};

// A stretch of the text that may be an extension: its marker, blanks or tabs,
// digits, and white space to the end. It holds a copy of the number as it was
// before the marker.
class Extension {
 public:
  // Starts at a marker's first character, with the number as it was before it.
  constexpr void start(const Body& before, bool spelled) {
    before_ = before;
    progress_ = spelled ? 1 : kMarkerDone;  // "e" is read, or the one character
    digits_ = 0;
    trailing_ = false;
    alive_ = true;
  }

  constexpr void push(char c) {
    if (!alive_) {
      return;
    }
    if (progress_ != kMarkerDone && spell(to_small(c))) {
      return;
    }
    if (progress_ != kMarkerDone && !marker_complete()) {
      alive_ = false;
      return;
    }
    progress_ = kMarkerDone;
    if (is_digit(c) && !trailing_) {
      alive_ = ++digits_ <= kMaxExtensionDigits;
    } else if (is_blank_or_tab(c) && digits_ == 0) {
      // between the marker and its digits
    } else if (is_ascii_space(c) && digits_ > 0) {
      trailing_ = true;
    } else {
      alive_ = false;
    }
  }

  // Still a marker being spelled, and c can go on with it.
  [[nodiscard]] constexpr bool spelling(char c) const {
    return alive_ && progress_ != kMarkerDone && progress_ < kSpelled.size() &&
           kSpelled[progress_] == to_small(c);
  }
  [[nodiscard]] constexpr bool alive() const { return alive_; }
  // It ends the text: the number is what came before it.
  [[nodiscard]] constexpr bool ends_the_text() const { return alive_ && digits_ > 0; }
  [[nodiscard]] constexpr const Body& before() const { return before_; }

 private:
  static constexpr std::string_view kSpelled = "extension";
  static constexpr std::size_t kMarkerDone = 255;
  static constexpr std::size_t kDot = 254;  // "ext."

  constexpr bool spell(char small) {
    if (progress_ < kSpelled.size() && kSpelled[progress_] == small) {
      ++progress_;
      return true;
    }
    if (progress_ == 3 && small == '.') {
      progress_ = kDot;
      return true;
    }
    return false;
  }
  [[nodiscard]] constexpr bool marker_complete() const {
    return progress_ == 3 || progress_ == kDot || progress_ == kSpelled.size();
  }

  Body before_;
  std::size_t progress_ = kMarkerDone;
  std::size_t digits_ = 0;
  bool trailing_ = false;
  bool alive_ = false;
};

}  // namespace number

namespace number {

// A text in parentheses after the number that holds no digit, "(office)": it
// keeps the line that the text before it led to.
class Note {
 public:
  constexpr void start(const Dialled& before) {
    before_ = before;
    state_ = State::kOpen;
  }

  constexpr void push(char c) {
    if (state_ == State::kOpen) {
      const bool breaks = c == '\n' || c == '\v' || c == '\f' || c == '\r';
      if (c == ')') {
        state_ = State::kClosed;
      } else if (is_digit(c) || c == '(' || breaks) {
        state_ = State::kOff;
      }
    } else if (state_ == State::kClosed && !is_ascii_space(c)) {
      state_ = State::kOff;
    }
  }

  [[nodiscard]] constexpr bool alive() const { return state_ != State::kOff; }
  [[nodiscard]] constexpr bool ends_the_text() const { return state_ == State::kClosed; }
  [[nodiscard]] constexpr const Dialled& before() const { return before_; }

 private:
  enum class State : std::uint8_t { kOff, kOpen, kClosed };
  Dialled before_;
  State state_ = State::kOff;
};

}  // namespace number

// Reads a whole number a byte at a time.
class NumberReader {
 public:
  [[gnu::always_inline]] constexpr void push(char byte) {
    if (static_cast<unsigned char>(byte) < 0x80U && !code_points_.unfinished()) {
      read(byte);  // ASCII, the most of every number
      return;
    }
    code_points_.push(
        static_cast<unsigned char>(byte),
        [this](std::uint32_t point) {
          const char c = point < 0x80U ? static_cast<char>(point) : number::read_as(point);
          if (c != number::kUnread) {
            read(c);
          }
        },
        [this] { read(number::kOther); });
  }

  // What holds no digit dials nothing, so a text of none need not be read: a
  // byte outside ASCII may begin a digit (a fullwidth one), and letters count
  // only after digits.
  static constexpr bool may_dial(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
      return is_digit(c) || static_cast<unsigned char>(c) >= 0x80U;
    });
  }
  constexpr void rule_out() { body_.rule_out(); }

  // Nothing that follows can change the answer: the number is no number, and
  // neither an extension nor a note can cut off what made it so.
  [[nodiscard]] constexpr bool decided() const {
    return body_.invalid() && !spelled_.alive() && !single_.alive() && !note_.alive();
  }

  // What the text read so far dials.
  [[nodiscard]] constexpr Dialled dialled() const {
    if (code_points_.unfinished()) {
      // The text ended inside a character: it is read as one that no number has.
      NumberReader ended = *this;
      ended.code_points_ = {};
      ended.read(number::kOther);
      return ended.dialled();
    }
    return note_.ends_the_text() ? note_.before() : dialled_before_note();
  }

  // The directory's line that the text read so far leads to.
  [[nodiscard]] constexpr LineAt line() const {
    if (code_points_.unfinished()) {
      NumberReader ended = *this;
      ended.code_points_ = {};
      ended.read(number::kOther);
      return ended.line();
    }
    return note_.ends_the_text() ? number::directory_line(note_.before()) : line_before_note();
  }

 private:
  // Inlined into the loop over the text's bytes, as the per-byte step of a
  // number's every reader must be to keep lookup_number's speed.
  [[gnu::always_inline]] constexpr void read(char c) {
    // A blank or tab after one changes nothing that any reader makes of the
    // text: each reads a run of them as its first.
    const bool blank = number::is_blank_or_tab(c);
    if (blank && after_blank_) {
      return;
    }
    after_blank_ = blank;
    // Neither a note nor an extension is being read, and the number is plain:
    // a digit, a blank or a separator changes the number alone.
    if (plain_ && (blank || is_digit(c) || number::is_plain_separator(c))) {
      if (blank) {
        body_.plain_blank();
      } else if (is_digit(c)) {
        body_.plain_digit(c);
        plain_ = !body_.invalid();  // no room for it
      } else {
        body_.plain_separator();
      }
      return;
    }
    read_any(c);
    plain_ = body_.plain() && !note_.alive() && !spelled_.alive() && !single_.alive();
  }

  constexpr void read_any(char c) {
    note_.push(c);
    if (c == '(' && body_.past_label()) {
      note_.start(dialled_before_note());
    }
    if (body_.in_number() && !body_.invalid()) {
      const char small = to_small(c);
      if (small == 'e' && !spelled_.spelling(c)) {
        spelled_.start(body_, true);
      } else {
        spelled_.push(c);
      }
      if (small == 'x' || c == '#' || c == ',' || c == ';') {
        single_.start(body_, false);
      } else {
        single_.push(c);
      }
    } else {
      spelled_.push(c);
      single_.push(c);
    }
    body_.push(c);
  }

  [[nodiscard]] constexpr LineAt line_before_note() const {
    if (spelled_.ends_the_text()) {
      return spelled_.before().line(true);
    }
    if (single_.ends_the_text()) {
      return single_.before().line(true);
    }
    return body_.line(false);
  }

  [[nodiscard]] constexpr Dialled dialled_before_note() const {
    if (spelled_.ends_the_text()) {
      return spelled_.before().dialled(true);
    }
    if (single_.ends_the_text()) {
      return single_.before().dialled(true);
    }
    return body_.dialled(false);
  }

  Utf8Decoder code_points_;
  number::Body body_;
  number::Extension spelled_;  // "ext", "ext." or "extension"
  number::Extension single_;   // "x", "#", "," or ";"
  number::Note note_;          // "(office)"
  bool after_blank_ = false;   // the last character read was a blank or a tab
  bool plain_ = false;         // the number is plain, and nothing else is read
};

// The line that a whole number in these bytes leads to.
constexpr LineAt number_line(std::string_view text) {
  NumberReader reader;
  for (const char c : text) {
    if (reader.decided()) {
      break;
    }
    reader.push(c);
  }
  return reader.line();
}

}  // namespace orvalen
