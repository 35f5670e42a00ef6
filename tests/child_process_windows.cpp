// Starts orvalen.exe with an exact command line through CreateProcessW, as Windows
// starts any program, and captures what it does.
#include <windows.h>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "child_process.hpp"

namespace orvalen::testing {
namespace {

constexpr DWORD kDeadlineMs = 20'000;

void check(bool ok, const char* what) {
  if (!ok) {
    throw std::runtime_error(std::string(what) + ": error " + std::to_string(GetLastError()));
  }
}

std::wstring widened(const std::string& utf8) {
  if (utf8.empty()) {
    return {};
  }
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
  return wide;
}

// A handle that closes itself.
class Handle {
 public:
  Handle() = default;
  explicit Handle(HANDLE handle) : handle_(handle) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() { reset(); }
  [[nodiscard]] HANDLE get() const { return handle_; }
  void reset(HANDLE handle = nullptr) {
    if (handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE) {
      CloseHandle(handle_);
    }
    handle_ = handle;
  }

 private:
  HANDLE handle_ = nullptr;
};

// A pipe whose writing end the child inherits.
void make_pipe(Handle& read_end, Handle& write_end) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE read = nullptr;
  HANDLE write = nullptr;
  check(CreatePipe(&read, &write, &inherit, 0) != FALSE, "CreatePipe");
  SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
  read_end.reset(read);
  write_end.reset(write);
}

std::string read_to_end(HANDLE handle) {
  std::string bytes;
  std::array<char, 4096> chunk{};
  DWORD got = 0;
  while (ReadFile(handle, chunk.data(), static_cast<DWORD>(chunk.size()), &got, nullptr) != FALSE &&
         got > 0) {
    bytes.append(chunk.data(), got);
  }
  return bytes;
}

std::wstring temporary_file_path() {
  std::array<wchar_t, MAX_PATH + 1> folder{};
  std::array<wchar_t, MAX_PATH + 1> path{};
  check(GetTempPathW(static_cast<DWORD>(folder.size()), folder.data()) != 0, "GetTempPathW");
  check(GetTempFileNameW(folder.data(), L"orv", 0, path.data()) != 0, "GetTempFileNameW");
  return path.data();
}

}  // namespace

std::wstring executable_path() {
  // Wine shows the build machine's root as drive Z:.
  std::wstring path = widened(ORVALEN_EXECUTABLE);
  if (path.starts_with(L"/")) {
    path.insert(0, L"Z:");
  }
  for (wchar_t& c : path) {
    c = (c == L'/') ? L'\\' : c;
  }
  return path;
}

Outcome run_command_line(const std::wstring& line, StdoutTarget target) {
  Handle out_read;
  Handle out_write;
  Handle err_read;
  Handle err_write;
  make_pipe(err_read, err_write);
  std::wstring file_path;
  switch (target) {
    case StdoutTarget::kPipe:
      make_pipe(out_read, out_write);
      break;
    case StdoutTarget::kPipeReaderGone:
      make_pipe(out_read, out_write);
      out_read.reset();
      break;
    case StdoutTarget::kFile: {
      file_path = temporary_file_path();
      SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
      out_write.reset(CreateFileW(file_path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
      check(out_write.get() != INVALID_HANDLE_VALUE, "CreateFileW");
      break;
    }
    case StdoutTarget::kNoHandle:
      break;
    case StdoutTarget::kInvalidHandle:
      out_write.reset(INVALID_HANDLE_VALUE);
      break;
    default:
      throw std::invalid_argument("no such stdout target on Windows");
  }

  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nullptr;
  startup.hStdOutput = out_write.get();
  startup.hStdError = err_write.get();
  PROCESS_INFORMATION process{};
  std::wstring mutable_line = line;  // CreateProcessW may write to it
  const std::wstring program = executable_path();
  check(CreateProcessW(program.c_str(), mutable_line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                       nullptr, &startup, &process) != FALSE,
        "CreateProcessW");
  const Handle process_handle(process.hProcess);
  const Handle thread_handle(process.hThread);
  out_write.reset();
  err_write.reset();

  Outcome outcome;
  if (out_read.get() != nullptr) {
    outcome.out = read_to_end(out_read.get());
  }
  outcome.err = read_to_end(err_read.get());
  if (WaitForSingleObject(process.hProcess, kDeadlineMs) != WAIT_OBJECT_0) {
    TerminateProcess(process.hProcess, 99);
    throw std::runtime_error("the child did not end in time");
  }
  DWORD status = 0;
  check(GetExitCodeProcess(process.hProcess, &status) != FALSE, "GetExitCodeProcess");
  outcome.exit_status = static_cast<int>(status);

  if (!file_path.empty()) {
    const Handle file(CreateFileW(file_path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    check(file.get() != INVALID_HANDLE_VALUE, "CreateFileW for reading");
    outcome.out = read_to_end(file.get());
    DeleteFileW(file_path.c_str());
  }
  return outcome;
}

Outcome run_orvalen(const std::vector<std::string>& arguments, StdoutTarget target) {
  std::wstring line = L"\"" + executable_path() + L"\"";
  for (const std::string& argument : arguments) {
    line += L" " + widened(argument);
  }
  return run_command_line(line, target);
}

}  // namespace orvalen::testing
