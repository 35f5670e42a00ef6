#include "child_process.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace orvalen::testing {
namespace {

void check(bool ok, const char* what) {
  if (!ok) {
    throw std::runtime_error(what);
  }
}

std::string read_all(int fd) {
  std::string bytes;
  std::array<char, 4096> chunk{};
  for (;;) {
    const ssize_t n = ::read(fd, chunk.data(), chunk.size());
    if (n < 0 && errno == EINTR) {
      continue;
    }
    check(n >= 0, "read");
    if (n == 0) {
      return bytes;
    }
    bytes.append(chunk.data(), static_cast<std::size_t>(n));
  }
}

}  // namespace

Outcome run_orvalen(const std::vector<std::string>& arguments, StdoutTarget target) {
  std::vector<char*> argv;
  std::string program = ORVALEN_EXECUTABLE;
  argv.push_back(program.data());
  std::vector<std::string> copies = arguments;
  for (std::string& argument : copies) {
    argv.push_back(argument.data());
  }
  argv.push_back(nullptr);

  std::array<int, 2> out_pipe{-1, -1};
  std::array<int, 2> err_pipe{-1, -1};
  check(::pipe2(out_pipe.data(), O_CLOEXEC) == 0 && ::pipe2(err_pipe.data(), O_CLOEXEC) == 0,
        "pipe");
  std::string file_path = "/tmp/orvalen-test-XXXXXX";
  int file_fd = -1;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  switch (target) {
    case StdoutTarget::kPipe:
      posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
      break;
    case StdoutTarget::kFile:
      file_fd = ::mkstemp(file_path.data());
      check(file_fd >= 0, "mkstemp");
      posix_spawn_file_actions_adddup2(&actions, file_fd, 1);
      break;
    case StdoutTarget::kDevFull:
      posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
      break;
    case StdoutTarget::kClosed:
      posix_spawn_file_actions_addclose(&actions, 1);
      break;
  }
  posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2);

  pid_t pid = 0;
  const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);
  check(spawned == 0, "posix_spawn");

  Outcome outcome;
  outcome.out = read_all(out_pipe[0]);
  outcome.err = read_all(err_pipe[0]);
  ::close(out_pipe[0]);
  ::close(err_pipe[0]);

  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    check(errno == EINTR, "waitpid");
  }
  if (WIFEXITED(status)) {
    outcome.exit_status = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    outcome.signal = WTERMSIG(status);
  }

  if (file_fd >= 0) {
    check(::lseek(file_fd, 0, SEEK_SET) == 0, "lseek");
    outcome.out = read_all(file_fd);
    ::close(file_fd);
    ::unlink(file_path.c_str());
  }
  return outcome;
}

}  // namespace orvalen::testing
