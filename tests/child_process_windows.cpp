// Starts orvalen.exe with an exact command line through CreateProcessW, as Windows
// starts any program, or a batch file through cmd.exe, and captures what it does.
#include <windows.h>

#include <array>
#include <cstdio>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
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

// A file's bytes; nothing where it cannot be opened.
std::optional<std::string> read_file(const std::wstring& path) {
  const Handle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) {
    return std::nullopt;
  }
  return read_to_end(file.get());
}

std::wstring temporary_file_path() {
  std::array<wchar_t, MAX_PATH + 1> folder{};
  std::array<wchar_t, MAX_PATH + 1> path{};
  check(GetTempPathW(static_cast<DWORD>(folder.size()), folder.data()) != 0, "GetTempPathW");
  check(GetTempFileNameW(folder.data(), L"orv", 0, path.data()) != 0, "GetTempFileNameW");
  return path.data();
}

}  // namespace

namespace {

// Wine shows the build machine's root as drive Z:.
std::wstring windows_path(const char* built) {
  std::wstring path = widened(built);
  if (path.starts_with(L"/")) {
    path.insert(0, L"Z:");
  }
  for (wchar_t& c : path) {
    c = (c == L'/') ? L'\\' : c;
  }
  return path;
}

}  // namespace

std::wstring executable_path() { return windows_path(ORVALEN_EXECUTABLE); }

namespace {

void write_file(const std::wstring& path, const std::string& bytes) {
  const Handle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  check(file.get() != INVALID_HANDLE_VALUE, "CreateFileW for writing");
  DWORD written = 0;
  check(WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) !=
                FALSE &&
            written == bytes.size(),
        "WriteFile");
}

// Wine's CreateProcessW now and then fails with ERROR_INTERNAL_ERROR while other
// Wine processes start and end in the same prefix (seen with the Windows tests run
// in parallel on a loaded machine). No child was started then, so nothing it did is
// lost: try again, a bounded number of times.
constexpr int kStartAttempts = 5;

PROCESS_INFORMATION start_process(const wchar_t* program, const std::wstring& line,
                                  STARTUPINFOW& startup, const wchar_t* folder) {
  PROCESS_INFORMATION process{};
  for (int attempt = 1;; ++attempt) {
    std::wstring mutable_line = line;  // CreateProcessW may write to it
    if (CreateProcessW(program, mutable_line.data(), nullptr, nullptr, TRUE, 0, nullptr, folder,
                       &startup, &process) != FALSE) {
      return process;
    }
    check(GetLastError() == ERROR_INTERNAL_ERROR && attempt < kStartAttempts, "CreateProcessW");
    (void)std::fputs("CreateProcessW: ERROR_INTERNAL_ERROR, starting the child again\n", stderr);
    Sleep(DWORD{50} * static_cast<DWORD>(attempt));
  }
}

// Starts the program (found on PATH where program is null) with this command line
// in this folder (the current one where null).
Outcome run_process(const wchar_t* program, const std::wstring& line, StdoutTarget target,
                    const wchar_t* folder, const std::optional<std::string>& input = std::nullopt) {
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

  // Standard input from a file that holds the input, where there is one.
  Handle in_read;
  std::wstring input_path;
  if (input) {
    input_path = temporary_file_path();
    write_file(input_path, *input);
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    in_read.reset(CreateFileW(input_path.c_str(), GENERIC_READ, FILE_SHARE_READ, &inherit,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    check(in_read.get() != INVALID_HANDLE_VALUE, "CreateFileW for the input");
  }

  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in_read.get();
  startup.hStdOutput = out_write.get();
  startup.hStdError = err_write.get();
  const PROCESS_INFORMATION process = start_process(program, line, startup, folder);
  const Handle process_handle(process.hProcess);
  const Handle thread_handle(process.hThread);
  out_write.reset();
  err_write.reset();
  in_read.reset();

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
    std::optional<std::string> filed = read_file(file_path);
    check(filed.has_value(), "CreateFileW for reading");
    outcome.out = std::move(*filed);
    DeleteFileW(file_path.c_str());
  }
  if (!input_path.empty()) {
    DeleteFileW(input_path.c_str());
  }
  return outcome;
}

// The argument as the C runtime's split gives it back: quoted where it holds a
// blank, a tab or a quote or is empty, with the backslashes before a quote, and
// before the closing one, doubled.
std::wstring quoted(const std::wstring& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) {
    return argument;
  }
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    out.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  out.append(2 * backslashes, L'\\');
  return out + L"\"";
}

// A folder of its own under the temporary folder.
std::wstring temporary_folder() {
  std::wstring path = temporary_file_path();
  DeleteFileW(path.c_str());
  check(CreateDirectoryW(path.c_str(), nullptr) != FALSE, "CreateDirectoryW");
  return path;
}

}  // namespace

Outcome run_command_line(const std::wstring& line, StdoutTarget target) {
  const std::wstring program = executable_path();
  return run_process(program.c_str(), line, target, nullptr);
}

Outcome run_orvalen(const std::vector<std::string>& arguments, StdoutTarget target) {
  std::wstring line = L"\"" + executable_path() + L"\"";
  for (const std::string& argument : arguments) {
    line += L" " + quoted(widened(argument));
  }
  return run_command_line(line, target);
}

Outcome run_orvalen_find(const std::vector<std::string>& arguments, const std::string& input,
                         StdoutTarget target) {
  const std::wstring program = windows_path(ORVALEN_FIND_EXECUTABLE);
  std::wstring line = L"\"" + program + L"\"";
  for (const std::string& argument : arguments) {
    line += L" " + quoted(widened(argument));
  }
  return run_process(program.c_str(), line, target, nullptr, input);
}

BatchOutcome run_batch_file(const std::map<std::string, std::string>& files,
                            const std::vector<std::string>& results) {
  // orvalen is found on PATH, as an installed one is.
  static const bool on_path = [] {
    const std::wstring program = executable_path();
    std::wstring path = program.substr(0, program.find_last_of(L'\\'));
    std::array<wchar_t, 32'767> old_path{};
    if (GetEnvironmentVariableW(L"PATH", old_path.data(), static_cast<DWORD>(old_path.size())) >
        0) {
      path += L";" + std::wstring(old_path.data());
    }
    return SetEnvironmentVariableW(L"PATH", path.c_str()) != FALSE;
  }();
  check(on_path, "SetEnvironmentVariableW");

  const std::wstring folder = temporary_folder();
  const auto path_of = [&folder](const std::string& name) {
    return folder + L"\\" + widened(name);
  };
  std::set<std::string> left;
  for (const auto& [name, text] : files) {
    write_file(path_of(name), text);
    left.insert(name);
  }
  BatchOutcome batch;
  batch.run = run_process(nullptr, L"cmd.exe /c run.bat", StdoutTarget::kPipe, folder.c_str());
  for (const std::string& name : results) {
    batch.files[name] = read_file(path_of(name)).value_or("");
    left.insert(name);
  }
  for (const std::string& name : left) {
    DeleteFileW(path_of(name).c_str());
  }
  RemoveDirectoryW(folder.c_str());
  return batch;
}

}  // namespace orvalen::testing
