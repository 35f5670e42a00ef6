#include "windows_edge.hpp"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "answer.hpp"
#include "command_line.hpp"
#include "edge.hpp"
#include "write_all.hpp"

namespace orvalen {
namespace {

// The bytes go to the handle unchanged: no C runtime text mode, no code page.
// Returns 0, or the error of the write that failed; a handle that is missing is a
// failure, and so is a write that takes nothing.
DWORD write_all(const WindowsOutput& output, HANDLE handle, std::string_view bytes) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
    return ERROR_INVALID_HANDLE;
  }
  return orvalen::write_all(bytes, ERROR_WRITE_FAULT, [&](std::string_view rest) -> WriteStep {
    DWORD written = 0;
    const auto size = static_cast<DWORD>(std::min<std::size_t>(rest.size(), MAXDWORD));
    if (output.write_file(handle, rest.data(), size, &written, nullptr) == FALSE) {
      return {.error = GetLastError()};
    }
    return {.taken = written};
  });
}

// Best effort, as on POSIX: when the report cannot be written, the exit status
// still tells the failure. The system's message, its trailing line end trimmed.
void report_write_error(const WindowsOutput& output, DWORD error) {
  std::array<char, 512> report{};
  char* end = std::copy(kWriteErrorPrefix.begin(), kWriteErrorPrefix.end(), report.begin());
  const auto room = static_cast<DWORD>(report.end() - end - 2);
  DWORD size = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                              error, 0, end, room, nullptr);
  while (size > 0 && (end[size - 1] == '\r' || end[size - 1] == '\n' || end[size - 1] == ' ')) {
    --size;
  }
  end += size;
  *end++ = '\r';
  *end++ = '\n';
  write_all(output, output.err, {report.data(), static_cast<std::size_t>(end - report.data())});
}

}  // namespace

int run_windows(std::wstring_view line, const WindowsOutput& output) {
  const std::string_view answer = answer_of_query(form_query_from_command_line(line).text());
  if (const DWORD error = write_all(output, output.out, answer); error != 0) {
    report_write_error(output, error);
    return kExitWriteError;
  }
  return kExitSuccess;
}

int run_windows() {
  return run_windows(GetCommandLineW(), {.out = GetStdHandle(STD_OUTPUT_HANDLE),
                                         .err = GetStdHandle(STD_ERROR_HANDLE),
                                         .write_file = WriteFile});
}

}  // namespace orvalen
