// Runs the built orvalen executable as a child process and captures what it does.
#pragma once

#include <string>
#include <vector>

namespace orvalen::testing {

enum class StdoutTarget {
  kPipe,     // read back through a pipe
  kFile,     // a regular file, read back after the run
  kDevFull,  // /dev/full: every write fails with ENOSPC
  kClosed,   // no stdout at all: every write fails with EBADF
};

struct Outcome {
  std::string out;
  std::string err;
  int exit_status = -1;  // -1 unless the child exited normally
  int signal = 0;        // the signal that ended the child, if one did
};

Outcome run_orvalen(const std::vector<std::string>& arguments,
                    StdoutTarget target = StdoutTarget::kPipe);

}  // namespace orvalen::testing
