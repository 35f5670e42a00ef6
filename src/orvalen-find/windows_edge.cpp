/*
 * Runs the command on Windows handles. run_windows turns the wide command line into UTF-8
 * arguments, wraps the handles in a WindowsIo and passes both to run. Output takes one of two
 * ways, chosen once when WindowsIo is built: a console gets UTF-16 through write_to_console, while
 * a file or pipe gets the bytes as they are. The console's decoder lives in WindowsIo because the
 * output may be flushed in the middle of a character.
 */
#include "windows_edge.hpp"

#include <windows.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/utf8.hpp"
#include "platform/windows_command_line.hpp"
#include "platform/windows_output.hpp"
#include "run.hpp"

namespace orvalen::find_command {
namespace {

// A command line holds at most 32,767 UTF-16 units, each at most three UTF-8
// bytes, and at most one argument for every two units.
constexpr std::size_t kMaxLineUnits = 32767;
// 16,384 arguments of one unit, with 16,383 blanks between them, fill exactly 32,767 units.
constexpr std::size_t kMaxArguments = kMaxLineUnits / 2 + 1;

// The arguments as NUL-ended UTF-8, split as the C runtime splits them; a
// surrogate pair is its one character.
class Arguments {
 public:
  explicit Arguments(std::wstring_view line) {
    WindowsArguments<wchar_t> units(line);
    unsigned high = 0;  // a high surrogate, waiting to learn whether a low one follows
    // One pass can append two characters, a waiting high surrogate and then the current unit,
    // hence twice kMaxUtf8Bytes. The spare slot in starts_ is for the argument ended after the
    // loop.
    while (size_ + 2 * kMaxUtf8Bytes < bytes_.size() && count_ + 1 < starts_.size()) {
      const std::size_t started = units.arguments_started();
      const unsigned unit = units.next();
      // next() gives a blank both between arguments and inside quotes; the count tells them apart.
      // For "" 212 it goes from 0 to 2 in one call, and that blank ends the empty first argument.
      const bool between = units.arguments_started() != started && units.arguments_started() > 1;
      if (high != 0) {
        const bool low = !between && unit >= 0xDC00U && unit < 0xE000U;
        // D83D then DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600. A high surrogate without its
        // low one is appended alone, and the current unit is then handled below.
        append(low ? 0x10000U + ((high - 0xD800U) << 10U) + (unit - 0xDC00U) : high);
        high = 0;
        if (low) {
          continue;
        }
      }
      if (between) {
        end_argument();
      } else if (unit == 0) {
        break;
      } else if (unit >= 0xD800U && unit < 0xDC00U) {
        high = unit;
      } else {
        append(unit);
      }
    }
    // The last argument has no blank after it to end it; a line with no arguments adds none.
    if (units.arguments_started() > 0) {
      end_argument();
    }
  }

  [[nodiscard]] std::span<const char* const> view() const { return {starts_.data(), count_}; }

 private:
  void append(unsigned unit) {
    std::array<char, kMaxUtf8Bytes> bytes{};
    const std::size_t size = utf8_of(unit, bytes);
    for (std::size_t i = 0; i < size; ++i) {
      bytes_[size_++] = bytes[i];
    }
  }

  void end_argument() {
    starts_[count_++] = bytes_.data() + argument_start_;
    bytes_[size_++] = '\0';
    argument_start_ = size_;
  }

  // Static, so shared by all instances: building a second Arguments overwrites the text that the
  // first one's view points to.
  static inline std::array<char, 3 * kMaxLineUnits + kMaxArguments + 8> bytes_{};
  static inline std::array<const char*, kMaxArguments> starts_{};
  std::size_t size_ = 0;
  std::size_t argument_start_ = 0;
  std::size_t count_ = 0;
};

class WindowsIo {
 public:
  WindowsIo(HANDLE in, const WindowsOutput& output) : in_(in), output_(output) {
    DWORD mode = 0;
    out_is_console_ = GetConsoleMode(output_.out, &mode) != FALSE;
  }

  unsigned write_out(std::string_view bytes) {
    return out_is_console_ ? write_to_console(output_.out, bytes, console_decoder_, WriteConsoleW)
                           : write_all_to(output_, output_.out, bytes);
  }

  void write_err(std::string_view bytes) { write_all_to(output_, output_.err, bytes); }

  // A pipe whose writer has gone has ended, as a file ends.
  ReadStep read_in(std::span<char> room) const {
    if (in_ == nullptr || in_ == INVALID_HANDLE_VALUE) {
      return {.error = ERROR_INVALID_HANDLE};
    }
    DWORD size = 0;
    // Capped before the cast: a room of 2^32 bytes would otherwise become a request for 0, which
    // reads as the end of input.
    const auto wanted = static_cast<DWORD>(std::min<std::size_t>(room.size(), MAXDWORD));
    if (ReadFile(in_, room.data(), wanted, &size, nullptr) == FALSE) {
      const DWORD error = GetLastError();
      return error == ERROR_BROKEN_PIPE ? ReadStep{} : ReadStep{.error = error};
    }
    return {.size = size};
  }

  std::string_view reason(unsigned error) { return system_message(error, message_); }

  // A console has a mode; a pipe or a file has none.
  [[nodiscard]] bool err_is_terminal() const {
    DWORD mode = 0;
    return GetConsoleMode(output_.err, &mode) != FALSE;
  }

 private:
  HANDLE in_;
  const WindowsOutput& output_;
  std::array<char, 256> message_{};
  bool out_is_console_ = false;
  Utf8Decoder console_decoder_;
};

}  // namespace

DWORD write_to_console(HANDLE console, std::string_view bytes, Utf8Decoder& decoder,
                       ConsoleWrite write) {
  std::array<wchar_t, 4096> units{};
  std::size_t size = 0;
  DWORD error = 0;
  // Repeats until a partly taken buffer is all written. After an error it writes nothing more but
  // still empties the buffer, so put keeps its room while the remaining bytes are decoded.
  const auto flush = [&] {
    for (std::size_t at = 0; error == 0 && at < size;) {
      DWORD written = 0;
      if (write(console, units.data() + at, static_cast<DWORD>(size - at), &written, nullptr) ==
          FALSE) {
        error = GetLastError();
      } else if (written == 0) {
        // A write that succeeds but takes nothing would otherwise repeat forever.
        error = ERROR_WRITE_FAULT;
      }
      at += written;
    }
    size = 0;
  };
  const auto put = [&](std::uint32_t point) {
    // Room for two units, since a point from U+10000 up needs a surrogate pair.
    if (size + 2 > units.size()) {
      flush();
    }
    if (point < 0x10000U) {
      units[size++] = static_cast<wchar_t>(point);
    } else {
      // U+1F600 less 0x10000 is 0xF600: its top bits, 0x3D, give D83D and its low ten, 0x200, give
      // DE00.
      units[size++] = static_cast<wchar_t>(0xD800U + ((point - 0x10000U) >> 10U));
      units[size++] = static_cast<wchar_t>(0xDC00U + ((point - 0x10000U) & 0x3FFU));
    }
  };
  for (const char c : bytes) {
    decoder.push(static_cast<unsigned char>(c), put, [&] { put(0xFFFDU); });
  }
  flush();
  return error;
}

int run_windows(std::wstring_view line, HANDLE in, const WindowsOutput& output) {
  const Arguments arguments(line);
  WindowsIo io(in, output);
  return run(arguments.view(), Io(io), process_room());
}

int run_windows() {
  // The braced WindowsOutput is a temporary that lasts until this call returns, as the reference
  // kept in WindowsIo needs.
  return run_windows(GetCommandLineW(), GetStdHandle(STD_INPUT_HANDLE),
                     {.out = GetStdHandle(STD_OUTPUT_HANDLE),
                      .err = GetStdHandle(STD_ERROR_HANDLE),
                      .write_file = WriteFile});
}

}  // namespace orvalen::find_command
