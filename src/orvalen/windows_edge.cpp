/*
 * Turns the wide command line into a query, writes its answer to the output handle, and on failure
 * reports to the error handle and changes the exit status.
 */
#include "windows_edge.hpp"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "core/answer.hpp"
#include "exit.hpp"
#include "platform/windows_command_line.hpp"

namespace orvalen {
namespace {

// Best effort, as on POSIX: when the report cannot be written, the exit status
// still tells the failure.
void report_write_error(const WindowsOutput& output, DWORD error) {
  std::array<char, 512> report{};
  char* end = std::copy(kWriteErrorPrefix.begin(), kWriteErrorPrefix.end(), report.begin());
  // Two bytes stay reserved for the CRLF below: the prefix takes 22 of 512, leaving 488 for the
  // message. A message that cannot be had adds nothing, and the line still ends properly.
  end += system_message(error, {end, static_cast<std::size_t>(report.end() - end - 2)}).size();
  *end++ = '\r';
  *end++ = '\n';
  write_all_to(output, output.err, {report.data(), static_cast<std::size_t>(end - report.data())});
}

}  // namespace

int run_windows(std::wstring_view line, const WindowsOutput& output) {
  // The query is a temporary that dies with this statement, so answer must never view its bytes.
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
