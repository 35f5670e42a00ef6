/*
 * Answers one command line on Windows: the query is formed from the raw wide line and looked up,
 * and the answer goes out through the handles and write function of a WindowsOutput. The answer
 * and the report of a failed write both pass through write_all_to, so missing handles and partial
 * writes follow one rule. Errors travel as DWORDs, 0 for success, until run_windows turns them
 * into an exit status.
 */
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

// Best effort, as on POSIX: when the report cannot be written, the exit status
// still tells the failure.
void report_write_error(const WindowsOutput& output, DWORD error) {
  std::array<char, 512> report{};
  char* end = std::copy(kWriteErrorPrefix.begin(), kWriteErrorPrefix.end(), report.begin());
  // The room offered ends two bytes before the buffer does, so CR and LF fit after a message of
  // any length. When the system has no words for the error, the report is the prefix and the line
  // end alone.
  end += system_message(error, {end, static_cast<std::size_t>(report.end() - end - 2)}).size();
  *end++ = '\r';
  *end++ = '\n';
  write_all_to(output, output.err, {report.data(), static_cast<std::size_t>(end - report.data())});
}

}  // namespace

// No C runtime text mode, no code page: the bytes go as they are.
DWORD write_all_to(const WindowsOutput& output, HANDLE handle, std::string_view bytes) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
    return ERROR_INVALID_HANDLE;
  }
  return orvalen::write_all(bytes, ERROR_WRITE_FAULT, [&](std::string_view rest) -> WriteStep {
    DWORD written = 0;
    // A rest longer than a DWORD can count is capped for this one write, not cut to its low bits.
    const auto size = static_cast<DWORD>(std::min<std::size_t>(rest.size(), MAXDWORD));
    if (output.write_file(handle, rest.data(), size, &written, nullptr) == FALSE) {
      return {.error = GetLastError()};
    }
    return {.taken = written};
  });
}

std::string_view system_message(DWORD error, std::span<char> room) {
  DWORD size = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                              error, 0, room.data(), static_cast<DWORD>(room.size()), nullptr);
  while (size > 0 && (room[size - 1] == '\r' || room[size - 1] == '\n' || room[size - 1] == ' ')) {
    --size;
  }
  return {room.data(), size};
}

int run_windows(std::wstring_view line, const WindowsOutput& output) {
  const std::string_view answer = answer_of_query(form_query_from_command_line(line).text());
  if (const DWORD error = write_all_to(output, output.out, answer); error != 0) {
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
