/*
 * Runs the command on three POSIX file descriptors. run_posix wraps them in a PosixIo and passes
 * it to run as an Io, whose reads and writes come back here. Interrupted calls are made again, and
 * a descriptor that would block is waited on with poll, so neither case reaches run as an error.
 */
#include "posix_edge.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <span>
#include <string_view>

#include "platform/write_all.hpp"
#include "run.hpp"

namespace orvalen::find_command {
namespace {

// A descriptor left non-blocking by whoever made it is waited on, not failed:
// a stream of answers may well outrun its reader.
bool would_block(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

// Waits with no time limit (-1). What poll found in revents is not looked at: the next read or
// write on the descriptor tells.
void wait_until(int fd, short events) {
  pollfd ready{.fd = fd, .events = events, .revents = 0};
  while (::poll(&ready, 1, -1) < 0 && errno == EINTR) {
  }
}

class PosixIo {
 public:
  PosixIo(int in_fd, int out_fd, int err_fd, WriteCall write_call)
      : in_fd_(in_fd), out_fd_(out_fd), err_fd_(err_fd), write_call_(write_call) {}

  unsigned write_out(std::string_view bytes) { return write_to(out_fd_, bytes); }

  void write_err(std::string_view bytes) { write_to(err_fd_, bytes); }

  // Gives what one successful read took, which may be less than the room. Size 0 without an error
  // is the end of input, so the room must not be empty.
  ReadStep read_in(std::span<char> room) const {
    for (;;) {
      const ssize_t size = ::read(in_fd_, room.data(), room.size());
      if (size >= 0) {
        return {.size = static_cast<std::size_t>(size)};
      }
      if (would_block(errno)) {
        wait_until(in_fd_, POLLIN);
      } else if (errno != EINTR) {
        return {.error = static_cast<unsigned>(errno)};
      }
    }
  }

  // The view points into strerror's own storage, which a later call may overwrite.
  static std::string_view reason(unsigned error) { return std::strerror(static_cast<int>(error)); }

  [[nodiscard]] bool err_is_terminal() const { return ::isatty(err_fd_) == 1; }

 private:
  // Every byte, or the errno of the write that failed; one that takes nothing
  // gives EIO, whatever errno holds.
  unsigned write_to(int fd, std::string_view bytes) {
    return orvalen::write_all(bytes, EIO, [&](std::string_view rest) -> WriteStep {
      const ssize_t written = write_call_(fd, rest.data(), rest.size());
      if (written >= 0) {
        return {.taken = static_cast<std::size_t>(written)};
      }
      const int error = errno;
      if (would_block(error)) {
        wait_until(fd, POLLOUT);
        // Marked as an interruption, as EINTR is, with nothing taken, so that the same bytes are
        // tried again.
        return {.interrupted = true};
      }
      return {.error = static_cast<unsigned>(error), .interrupted = error == EINTR};
    });
  }

  int in_fd_;
  int out_fd_;
  int err_fd_;
  WriteCall write_call_;
};

}  // namespace

int run_posix(std::span<const char* const> arguments, int in_fd, int out_fd, int err_fd,
              WriteCall write_call) {
  PosixIo io(in_fd, out_fd, err_fd, write_call);
  return run(arguments, Io(io), process_room());
}

}  // namespace orvalen::find_command
