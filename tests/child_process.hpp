// Runs the built orvalen executable as a child process and captures what it does:
// child_process.cpp on POSIX, child_process_windows.cpp on Windows.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace orvalen::testing {

enum class StdoutTarget {
  kPipe,  // read back through a pipe
  kFile,  // a regular file, read back after the run
  // POSIX
  kFileOf100Bytes,    // a regular file under a file-size limit of kFileSizeLimit bytes
  kFileOf1Byte,       // the same under a limit of one byte
  kFullPipe,          // a non-blocking pipe, already full: every write fails with EAGAIN
  kDevFull,           // /dev/full: every write fails with ENOSPC
  kClosed,            // no stdout at all: every write fails with EBADF
  kPipeReaderLeaves,  // a pipe whose reader takes one byte, then closes its end
  // Windows
  kPipeReaderGone,  // a pipe whose reading end was closed before the child started
  kNoHandle,        // a null standard output handle
  kInvalidHandle,   // INVALID_HANDLE_VALUE as the standard output handle
};

inline constexpr std::size_t kFileSizeLimit = 100;

struct Outcome {
  std::string out;
  std::string err;
  int exit_status = -1;  // -1 unless the child exited normally
  int signal = 0;        // the signal that ended the child, if one did
};

// Fails the calling test (by exception) when the child has not ended within a
// generous deadline, so that a hang shows as a failure rather than a stuck run. On
// Windows the arguments are joined by blanks after the program's name, which gives
// the same command tail.
Outcome run_orvalen(const std::vector<std::string>& arguments,
                    StdoutTarget target = StdoutTarget::kPipe);

// orvalen-find, its standard input a file that holds these bytes.
Outcome run_orvalen_find(const std::vector<std::string>& arguments, const std::string& input = {},
                         StdoutTarget target = StdoutTarget::kPipe);

#if defined(_WIN32)
// The child started with exactly this command line, program name included; the
// program itself is always the built orvalen.exe.
Outcome run_command_line(const std::wstring& line, StdoutTarget target = StdoutTarget::kPipe);

// How the tests name the built executable in a command line.
std::wstring executable_path();

struct BatchOutcome {
  Outcome run;                               // cmd.exe's own
  std::map<std::string, std::string> files;  // by name, empty where missing
};

// cmd.exe /c run.bat in a new folder holding these files (run.bat among them),
// with orvalen on PATH, as a user's script runs; then the named files' bytes.
BatchOutcome run_batch_file(const std::map<std::string, std::string>& files,
                            const std::vector<std::string>& results);
#else
// strerror's text for this errno in the C library that the command links, which
// may not be the one the tests link.
std::string command_strerror(int error);

// The child's peak resident memory in KiB, read from the kernel as it exits, with
// stdout on /dev/null. Exact for the child alone, unlike ru_maxrss, which also
// counts the memory of the process that spawned it.
long peak_memory_kib(const std::vector<std::string>& arguments);

// The same for orvalen-find, its standard input this file.
long find_peak_memory_kib(const std::vector<std::string>& arguments, const std::string& input_path);
#endif

}  // namespace orvalen::testing
