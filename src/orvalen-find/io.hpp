// What orvalen-find's run and its platform edges agree on: how a run ends, the
// platform's reads and writes, and the room that a run works in.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace orvalen::find_command {

inline constexpr std::string_view kProgram = "orvalen-find";

// As grep and ripgrep end.
inline constexpr int kExitFound = 0;
inline constexpr int kExitNothingFound = 1;
inline constexpr int kExitError = 2;

// What one read of standard input gave: size bytes, or the platform's error.
// Neither means that the input is over.
struct ReadStep {
  std::size_t size = 0;
  unsigned error = 0;
};

// The platform's side of a run: any object with these five calls, held without
// virtual calls, so that the command needs no C++ runtime for them.
//   unsigned write_out(std::string_view)   every byte to standard output: 0, or
//                                          the platform's error
//   void write_err(std::string_view)       a report to standard error, best effort
//   ReadStep read_in(std::span<char>)      one read of standard input
//   std::string_view reason(unsigned)      the platform's words for an error, no
//                                          line end
//   bool err_is_terminal()                 whether a person reads standard error
class Io {
 public:
  template <typename Platform>
  explicit Io(Platform& platform)
      : platform_(&platform),
        write_out_([](void* p, std::string_view bytes) -> unsigned {
          return static_cast<Platform*>(p)->write_out(bytes);
        }),
        write_err_(
            [](void* p, std::string_view bytes) { static_cast<Platform*>(p)->write_err(bytes); }),
        read_in_([](void* p, std::span<char> room) -> ReadStep {
          return static_cast<Platform*>(p)->read_in(room);
        }),
        reason_([](void* p, unsigned error) -> std::string_view {
          return static_cast<Platform*>(p)->reason(error);
        }),
        err_is_terminal_(
            [](void* p) -> bool { return static_cast<Platform*>(p)->err_is_terminal(); }) {}

  [[nodiscard]] unsigned write_out(std::string_view bytes) const {
    return write_out_(platform_, bytes);
  }
  void write_err(std::string_view bytes) const { write_err_(platform_, bytes); }
  [[nodiscard]] ReadStep read_in(std::span<char> room) const { return read_in_(platform_, room); }
  [[nodiscard]] std::string_view reason(unsigned error) const { return reason_(platform_, error); }
  [[nodiscard]] bool err_is_terminal() const { return err_is_terminal_(platform_); }

 private:
  void* platform_;
  unsigned (*write_out_)(void*, std::string_view);
  void (*write_err_)(void*, std::string_view);
  ReadStep (*read_in_)(void*, std::span<char>);
  std::string_view (*reason_)(void*, unsigned);
  bool (*err_is_terminal_)(void*);
};

// Where a run works, so that it allocates nothing: the text (the arguments
// joined, or one line of input, which may be no longer), what one read of
// input takes, what goes out in one write, and a line's JSON form, made once for
// all its objects where it fits.
struct Room {
  std::span<char> text;
  std::span<char> input;
  std::span<char> output;
  std::span<char> escaped;
};

}  // namespace orvalen::find_command
