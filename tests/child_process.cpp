#include "child_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace orvalen::testing {
namespace {

constexpr auto kDeadline = std::chrono::seconds(20);
// Far more than any answer: a child that writes more writes for ever.
constexpr std::size_t kMostOutput = std::size_t{64} << 20;

void check(bool ok, const char* what) {
  if (!ok) {
    throw std::runtime_error(what);
  }
}

// Appends what one read gives; false at end of file.
bool read_some(int fd, std::string& bytes, std::size_t at_most) {
  std::array<char, 4096> chunk{};
  for (;;) {
    const ssize_t n = ::read(fd, chunk.data(), std::min(chunk.size(), at_most));
    if (n < 0 && errno == EINTR) {
      continue;
    }
    check(n >= 0, "read");
    bytes.append(chunk.data(), static_cast<std::size_t>(n));
    return n > 0;
  }
}

std::string read_file(int fd) {
  std::string bytes;
  // The child wrote through a descriptor that shares this one's file offset, so the offset stands
  // where the output ended and must go back to the start first.
  check(::lseek(fd, 0, SEEK_SET) == 0, "lseek");
  while (read_some(fd, bytes, 4096)) {
  }
  return bytes;
}

int wait_for(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    check(errno == EINTR, "waitpid");
  }
  return status;
}

// A command line, as the NULL-terminated argv that exec takes. Under an emulator
// (a cross build's tests), the emulator runs the program; ORVALEN_EMULATOR is its
// command line, the words separated by '|'.
class CommandLine {
 public:
  CommandLine(const std::string& program, const std::vector<std::string>& arguments) {
#if defined(ORVALEN_EMULATOR)
    std::string_view emulator = ORVALEN_EMULATOR;
    while (!emulator.empty()) {
      // With no '|' left, find gives npos and the word runs to the end. "a|b" gives "a" and drops
      // two characters, then gives "b" and drops the last one, which ends the loop.
      const std::size_t end = std::min(emulator.find('|'), emulator.size());
      words_.emplace_back(emulator.substr(0, end));
      emulator.remove_prefix(std::min(end + 1, emulator.size()));
    }
#endif
    words_.push_back(program);
    words_.insert(words_.end(), arguments.begin(), arguments.end());
    // Pointers are taken only once words_ is complete: a later insertion could move the strings,
    // and a short string keeps its characters inside itself.
    for (std::string& word : words_) {
      argv_.push_back(word.data());
    }
    argv_.push_back(nullptr);
  }
  [[nodiscard]] char* const* argv() const { return argv_.data(); }

 private:
  std::vector<std::string> words_;
  std::vector<char*> argv_;
};

long high_water_mark_kib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:")) {
      // The number follows the six characters of "VmHWM:"; stol skips the blanks before it and
      // stops at the unit after it.
      return std::stol(line.substr(6));
    }
  }
  throw std::runtime_error("no VmHWM");
}

class Pipe {
 public:
  // Close-on-exec keeps these descriptors out of the program, which gets only the copies that dup2
  // makes. Otherwise the program would itself hold a read end of its stdout pipe, and would never
  // see its reader leave.
  Pipe() { check(::pipe2(ends_.data(), O_CLOEXEC) == 0, "pipe"); }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  ~Pipe() {
    close_read();
    close_write();
  }
  [[nodiscard]] int read_end() const { return ends_[0]; }
  [[nodiscard]] int write_end() const { return ends_[1]; }
  void close_read() { close_end(0); }
  void close_write() { close_end(1); }

 private:
  void close_end(std::size_t end) {
    if (ends_[end] >= 0) {
      ::close(ends_[end]);
      // The -1 lets an end be closed again, by the destructor too, without closing a descriptor
      // that has since been given the same number.
      ends_[end] = -1;
    }
  }
  std::array<int, 2> ends_{-1, -1};
};

// Ends a child that runs on past what a test allows, and fails the test.
[[noreturn]] void stop(pid_t pid, const char* why) {
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  throw std::runtime_error(why);
}

// Reads the child's stdout and stderr pipes until both close or the deadline passes.
void collect(Pipe& out, Pipe& err, bool reader_leaves, Outcome& outcome, pid_t pid) {
  const auto deadline = std::chrono::steady_clock::now() + kDeadline;
  bool out_open = out.read_end() >= 0;
  bool err_open = true;
  while (out_open || err_open) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      stop(pid, "the child did not end in time");
    }
    std::array<pollfd, 2> fds{
        {{out_open ? out.read_end() : -1, POLLIN, 0}, {err_open ? err.read_end() : -1, POLLIN, 0}}};
    const int ready = ::poll(fds.data(), fds.size(), static_cast<int>(left.count()));
    check(ready >= 0 || errno == EINTR, "poll");
    if (out_open && (fds[0].revents & (POLLIN | POLLHUP)) != 0) {
      out_open = read_some(out.read_end(), outcome.out, reader_leaves ? 1 : 4096);
      if (reader_leaves && !outcome.out.empty()) {
        out.close_read();
        out_open = false;
      }
    }
    if (err_open && (fds[1].revents & (POLLIN | POLLHUP)) != 0) {
      err_open = read_some(err.read_end(), outcome.err, 4096);
    }
    if (outcome.out.size() + outcome.err.size() > kMostOutput) {
      stop(pid, "the child wrote more than 64 MiB");
    }
  }
}

// In the forked child: puts stdout and stderr in place and starts the program. Only
// async-signal-safe calls, as the child of a fork must.
[[noreturn]] void exec_program(const CommandLine& command_line, StdoutTarget target, int out_fd,
                               int err_fd, int in_fd) {
  bool ready = in_fd < 0 || ::dup2(in_fd, 0) == 0;
  switch (target) {
    case StdoutTarget::kDevFull:
      out_fd = ::open("/dev/full", O_WRONLY);
      ready = out_fd >= 0;
      break;
    case StdoutTarget::kClosed:
      out_fd = -1;
      break;
    case StdoutTarget::kFile: {
      // As a pipe's reader stops at it, a file that takes no more.
      const rlimit limit{kMostOutput, kMostOutput};
      ready = ::setrlimit(RLIMIT_FSIZE, &limit) == 0 && ::signal(SIGXFSZ, SIG_IGN) != SIG_ERR;
      break;
    }
    case StdoutTarget::kFileOf100Bytes:
    case StdoutTarget::kFileOf1Byte: {
      // A file that may grow to the limit: the write that crosses it stores what
      // fits and returns short, the next fails with EFBIG. SIGXFSZ ignored, or it
      // would end the child instead.
      const rlim_t size = target == StdoutTarget::kFileOf1Byte ? 1 : kFileSizeLimit;
      const rlimit limit{size, size};
      ready = ::setrlimit(RLIMIT_FSIZE, &limit) == 0 && ::signal(SIGXFSZ, SIG_IGN) != SIG_ERR;
      break;
    }
    default:
      break;
  }
  ready = ready && (out_fd < 0 ? ::close(1) == 0 || errno == EBADF : ::dup2(out_fd, 1) == 1) &&
          ::dup2(err_fd, 2) == 2 &&
          // SIGPIPE at its default, as a shell would leave it, whatever the runner set.
          ::signal(SIGPIPE, SIG_DFL) != SIG_ERR;
  if (ready) {
    ::execv(command_line.argv()[0], command_line.argv());
  }
  ::_exit(127);
}

// A file that holds these bytes, open for reading from its start; -1 for none.
int input_file(const std::optional<std::string>& input) {
  if (!input) {
    return -1;
  }
  std::string file_path = "/tmp/orvalen-input-XXXXXX";
  const int fd = ::mkstemp(file_path.data());
  check(fd >= 0, "mkstemp");
  ::unlink(file_path.c_str());
  // The whole input lies in a file before the child starts, so the parent never has to feed it
  // while draining the output. write may take less than asked, hence the loop.
  for (std::size_t at = 0; at < input->size();) {
    const ssize_t written = ::write(fd, input->data() + at, input->size() - at);
    check(written > 0, "writing the input");
    at += static_cast<std::size_t>(written);
  }
  // The child's stdin will share this offset; left at the end, it would read nothing.
  check(::lseek(fd, 0, SEEK_SET) == 0, "lseek");
  return fd;
}

Outcome run_program(const std::string& program, const std::vector<std::string>& arguments,
                    StdoutTarget target, const std::optional<std::string>& input = std::nullopt) {
  // Built before the fork, because the child must not allocate memory.
  const CommandLine command_line(program, arguments);
  const bool piped = target == StdoutTarget::kPipe || target == StdoutTarget::kPipeReaderLeaves;
  const bool filed = target == StdoutTarget::kFile || target == StdoutTarget::kFileOf100Bytes ||
                     target == StdoutTarget::kFileOf1Byte;

  Pipe out;
  Pipe err;
  // Filled before the child starts and never read, so that it stays full.
  Pipe full;
  if (target == StdoutTarget::kFullPipe) {
    // The flag belongs to the open pipe, not to one descriptor, so it serves twice: the filling
    // below ends with EAGAIN instead of blocking, and the program's writes to its stdout fail the
    // same way.
    check(::fcntl(full.write_end(), F_SETFL, O_NONBLOCK) == 0, "fcntl");
    const std::array<char, 4096> filler{};
    while (::write(full.write_end(), filler.data(), filler.size()) > 0) {
    }
    check(errno == EAGAIN || errno == EWOULDBLOCK, "filling the pipe");
  }
  int file_fd = -1;
  if (filed) {
    std::string file_path = "/tmp/orvalen-test-XXXXXX";
    file_fd = ::mkstemp(file_path.data());
    check(file_fd >= 0, "mkstemp");
    ::unlink(file_path.c_str());
  }

  const int in_fd = input_file(input);
  const pid_t pid = ::fork();
  check(pid >= 0, "fork");
  if (pid == 0) {
    const int out_fd = filed                               ? file_fd
                       : target == StdoutTarget::kFullPipe ? full.write_end()
                                                           : out.write_end();
    exec_program(command_line, target, out_fd, err.write_end(), in_fd);
  }
  if (in_fd >= 0) {
    ::close(in_fd);
  }
  // The parent gives up its own write ends, since a pipe reaches end of file only when its last
  // writer has closed; otherwise collect would run into its deadline.
  out.close_write();
  err.close_write();
  if (!piped) {
    // read_end() is now -1, which tells collect to watch stderr alone.
    out.close_read();
  }

  Outcome outcome;
  // Drained before the wait below: a child that fills a pipe nobody reads would block and never
  // exit.
  collect(out, err, target == StdoutTarget::kPipeReaderLeaves, outcome, pid);

  const int status = wait_for(pid);
  if (WIFEXITED(status)) {
    outcome.exit_status = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    outcome.signal = WTERMSIG(status);
  }
  if (file_fd >= 0) {
    outcome.out = read_file(file_fd);
    ::close(file_fd);
  }
  return outcome;
}

}  // namespace

Outcome run_orvalen(const std::vector<std::string>& arguments, StdoutTarget target) {
  // No input is given, so the child keeps the stdin of the test runner.
  return run_program(ORVALEN_EXECUTABLE, arguments, target);
}

Outcome run_orvalen_find(const std::vector<std::string>& arguments, const std::string& input,
                         StdoutTarget target) {
  return run_program(ORVALEN_FIND_EXECUTABLE, arguments, target, input);
}

std::string command_strerror(int error) {
  // The helper goes through the same path as the other programs, under the emulator too where one
  // is set.
  const Outcome outcome = run_program(STRERROR_OF, {std::to_string(error)}, StdoutTarget::kPipe);
  check(outcome.exit_status == 0 && !outcome.out.empty(), "strerror_of");
  return outcome.out;
}

// Traces the child just far enough to stop it at its exit, when its memory is
// still there to read.
namespace {

long program_peak_memory_kib(const std::string& program, const std::vector<std::string>& arguments,
                             const char* input_path) {
  const CommandLine command_line(program, arguments);
  const pid_t pid = ::fork();
  check(pid >= 0, "fork");
  if (pid == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    // Without a path, in is 0 and the dup2 onto 0 changes nothing, so the child keeps the runner's
    // stdin.
    const int in = input_path == nullptr ? 0 : ::open(input_path, O_RDONLY);
    if (null < 0 || in < 0 || ::dup2(null, 1) < 0 || ::dup2(in, 0) < 0 ||
        ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) < 0) {
      ::_exit(127);
    }
    ::execv(command_line.argv()[0], command_line.argv());
    ::_exit(127);
  }
  int status = wait_for(pid);  // stopped at the exec
  check(WIFSTOPPED(status), "the child did not stop at exec");
  // The first option makes the kernel stop the child as it exits; the second kills it should the
  // tracing test process end first.
  check(::ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL) == 0 &&
            ::ptrace(PTRACE_CONT, pid, nullptr, nullptr) == 0,
        "ptrace");
  status = wait_for(pid);
  // The stop signal sits in bits 8 to 15 of the status and the event above it: 5 for SIGTRAP and 6
  // for the exit event make 0x605 after the shift. A stop for another signal, or a real end, does
  // not match.
  const bool at_exit = WIFSTOPPED(status) && (status >> 8) == (SIGTRAP | (PTRACE_EVENT_EXIT << 8));
  // The -1 is never returned, as the check below throws in that case, after the child has been let
  // go.
  const long peak = at_exit ? high_water_mark_kib(pid) : -1;
  ::ptrace(PTRACE_CONT, pid, nullptr, nullptr);
  wait_for(pid);
  check(at_exit, "the child did not stop at exit");
  return peak;
}

}  // namespace

long peak_memory_kib(const std::vector<std::string>& arguments) {
  return program_peak_memory_kib(ORVALEN_EXECUTABLE, arguments, nullptr);
}

long find_peak_memory_kib(const std::vector<std::string>& arguments,
                          const std::string& input_path) {
  return program_peak_memory_kib(ORVALEN_FIND_EXECUTABLE, arguments, input_path.c_str());
}

}  // namespace orvalen::testing
