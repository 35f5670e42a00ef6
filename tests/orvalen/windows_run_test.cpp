// End to end on Windows: orvalen.exe started with exact command lines, as any
// Windows program starts it, and through cmd.exe as a user types them. The
// arguments are split as the C runtime splits them and joined by one blank.
#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "child_process.hpp"
#include "core/answer.hpp"
#include "core/directory.hpp"
#include "orvalen/windows_edge.hpp"

namespace orvalen {
namespace {

using testing::executable_path;
using testing::Outcome;
using testing::run_command_line;
using testing::StdoutTarget;

const std::string kInvalid(answer_of_query(""));
const std::string k212(answer_of_query("212"));

struct LineCase {
  std::wstring line;
  std::string out;
};

TEST(WindowsRun, FormsTheQueryFromTheJoinedArguments) {
  const std::wstring quoted_name = L"\"" + executable_path() + L"\"";
  const std::vector<LineCase> cases = {
      {L"orvalen 212", k212},
      {L"orvalen   212", k212},
      {L"orvalen", kInvalid},
      {L"orvalen    ", kInvalid},
      {L"orvalen 212 ", k212},     // the blank cmd leaves before > | &
      {L"orvalen \"212\"", k212},  // quotes group, as in every shell
      {L"orvalen \"212 \"", kInvalid},
      {L"orvalen \"\" 212", k212},
      {L"orvalen\t212", k212},  // the tab ends the name
      {L"orvalen 2 12", kInvalid},
      {L"orvalen 2  12", kInvalid},
      {L"orvalen \"2 12\"", kInvalid},
      {L"orvalen 212\rX", k212},
      {L"orvalen 212\n", kInvalid},  // only blanks and tabs part arguments
      {L" 212", k212},               // an empty program name, as CreateProcess allows
      {L"\t212", k212},
      {L"orvalen \\\"212\"", kInvalid},  // an escaped quote is part of the code
      {quoted_name + L"212", k212},      // the closing quote ends the name
      {quoted_name + L" ny", std::string(answer_of_query("NY"))},
      {L"\"C:\\odd place\\orvalen.exe\" ca", std::string(answer_of_query("CA"))},
      {L"orvalen \xFF12\xFF11\xFF12", kInvalid},  // fullwidth 212
      {L"orvalen \xFF4E\xFF59", kInvalid},        // fullwidth ny
      {L"orvalen \x0662\x0661\x0662", kInvalid},  // Arabic-Indic 212
      {L"orvalen \x00E9", kInvalid},
      {L"orvalen " + std::wstring(31'989, L' ') + L"212", k212},
      {L"orvalen " + std::wstring(31'992, L'2'), kInvalid},
  };
  for (const LineCase& c : cases) {
    std::string shown;
    for (const wchar_t unit : c.line.substr(0, 24)) {
      shown += (unit >= L' ' && unit < 0x7F) ? static_cast<char>(unit) : '?';
    }
    SCOPED_TRACE("line of " + std::to_string(c.line.size()) + " units: \"" + shown + "\"");
    const Outcome outcome = run_command_line(c.line);
    EXPECT_EQ(outcome.out, c.out);
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.exit_status, 0);
  }
}

std::wstring lower_case(std::string_view key) {
  std::wstring lower;
  for (const char c : key) {
    lower += static_cast<wchar_t>((c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c);
  }
  return lower;
}

TEST(WindowsRun, AnswersEveryKeyInEitherCase) {
  for (const DirectoryEntry& entry : kDirectory.entries()) {
    const std::string expected(answer_of_query(entry.key));
    EXPECT_EQ(run_command_line(L"orvalen " + lower_case(entry.key)).out, expected) << entry.key;
    if (entry.key.front() >= 'A') {
      const std::wstring key(entry.key.begin(), entry.key.end());
      EXPECT_EQ(run_command_line(L"orvalen " + key).out, expected) << entry.key;
    }
  }
}

TEST(WindowsRun, AFileReceivesTheSameBytesAsAPipe) {
  for (const wchar_t* line : {L"orvalen CA", L"orvalen nope"}) {
    const Outcome piped = run_command_line(line, StdoutTarget::kPipe);
    const Outcome filed = run_command_line(line, StdoutTarget::kFile);
    EXPECT_EQ(filed.out, piped.out);
    EXPECT_EQ(filed.exit_status, 0);
  }
}

// Each line as a user types it in a batch file, run by cmd.exe itself: whatever
// cmd makes of a redirection, a pipe or a chain, the code is the same. (Wine's
// cmd; Windows' own cmd and PowerShell cannot be run here.)
struct BatchCase {
  std::string line;
  std::string out;   // what cmd writes
  std::string file;  // out.txt afterwards, which held kOldFile before
};

const std::string kOldFile = "old\r\n";

TEST(WindowsRun, AnswersTheSameThroughCmd) {
  const std::string ny(answer_of_query("NY"));
  const std::string done = "done\r\n";
  const std::vector<BatchCase> cases = {
      {"orvalen ny > out.txt", "", ny},
      {"orvalen ny>out.txt", "", ny},
      {"orvalen 212 >> out.txt", "", kOldFile + k212},
      {"orvalen ny 2>nul > out.txt", "", ny},
      {"orvalen ny | more", ny, kOldFile},
      {"orvalen ny && echo done", ny + done, kOldFile},
      {"orvalen ny & echo done", ny + done, kOldFile},
      {"orvalen \"212\"", k212, kOldFile},
      {"orvalen \"212\" > out.txt", "", k212},
      {"orvalen nope > out.txt", "", kInvalid},
      {"call inner.bat > out.txt", "", ny},  // a batch file whose output is redirected
  };
  for (const BatchCase& c : cases) {
    SCOPED_TRACE(c.line);
    const testing::BatchOutcome batch = testing::run_batch_file(
        {
            {"run.bat", "@echo off\r\n" + c.line + "\r\n"},
            {"inner.bat", "@echo off\r\norvalen ny\r\n"},
            {"out.txt", kOldFile},
        },
        {"out.txt"});
    EXPECT_EQ(batch.run.out, c.out);
    EXPECT_EQ(batch.files.at("out.txt"), c.file);
    EXPECT_EQ(batch.run.err, "");
    EXPECT_EQ(batch.run.exit_status, 0);
  }
}

// The system's own words for an error, as the command reports it.
std::string write_error(DWORD error) {
  std::string message(512, '\0');
  DWORD size =
      FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                     message.data(), static_cast<DWORD>(message.size()), nullptr);
  while (size > 0 &&
         (message[size - 1] == '\r' || message[size - 1] == '\n' || message[size - 1] == ' ')) {
    --size;
  }
  return "orvalen: write error: " + message.substr(0, size) + "\r\n";
}

TEST(WindowsRun, WriteFailuresAreReported) {
  for (const StdoutTarget target : {StdoutTarget::kNoHandle, StdoutTarget::kInvalidHandle}) {
    const Outcome outcome = run_command_line(L"orvalen 212", target);
    EXPECT_EQ(outcome.err, write_error(ERROR_INVALID_HANDLE));
    EXPECT_EQ(outcome.exit_status, 1);
  }
  // Which error a pipe without a reader gives is the system's affair; that it is
  // reported, in one line, and fails the run is not.
  const Outcome gone = run_command_line(L"orvalen CA", StdoutTarget::kPipeReaderGone);
  EXPECT_TRUE(gone.err == write_error(ERROR_NO_DATA) || gone.err == write_error(ERROR_BROKEN_PIPE))
      << gone.err;
  EXPECT_EQ(gone.exit_status, 1);
}

// In process: run_windows with a stand-in for WriteFile that plays a script, for
// what no real handle does on demand. Each step is how many bytes a call to the
// output handle takes, or a failure with this error; past the script every call
// fails, so that a loop ends.
struct WriteFileStep {
  DWORD taken;
  DWORD error = 0;
};

HANDLE const kOut = reinterpret_cast<HANDLE>(0x100);  // NOLINT(performance-no-int-to-ptr)
HANDLE const kErr = reinterpret_cast<HANDLE>(0x200);  // NOLINT(performance-no-int-to-ptr)
std::vector<WriteFileStep> script;
std::size_t out_calls = 0;
std::string out_bytes;
std::string err_bytes;

BOOL WINAPI scripted_write_file(HANDLE handle, LPCVOID bytes, DWORD size, LPDWORD written,
                                LPOVERLAPPED /*overlapped*/) {
  const std::string_view given(static_cast<const char*>(bytes), size);
  if (handle == kErr) {
    err_bytes.append(given);
    *written = size;
    return TRUE;
  }
  if (handle != kOut || out_calls == script.size()) {
    ++out_calls;
    SetLastError(ERROR_INVALID_FUNCTION);
    return FALSE;
  }
  const WriteFileStep step = script[out_calls++];
  if (step.error != 0) {
    SetLastError(step.error);
    return FALSE;
  }
  out_bytes.append(given.substr(0, step.taken));
  *written = step.taken;
  return TRUE;
}

struct ScriptedOutcome {
  int status;
  std::string out;
  std::string err;
  std::size_t calls;
};

ScriptedOutcome run_scripted(std::vector<WriteFileStep> steps) {
  script = std::move(steps);
  out_calls = 0;
  out_bytes.clear();
  err_bytes.clear();
  const int status =
      run_windows(L"orvalen 212", {.out = kOut, .err = kErr, .write_file = scripted_write_file});
  return {status, out_bytes, err_bytes, out_calls};
}

TEST(WindowsWrite, AWriteThatTakesNothingIsAWriteFault) {
  const ScriptedOutcome nothing = run_scripted({{0}});
  EXPECT_EQ(nothing.status, 1);
  EXPECT_EQ(nothing.err, write_error(ERROR_WRITE_FAULT));
  EXPECT_EQ(nothing.calls, 1U);

  const ScriptedOutcome after_a_part = run_scripted({{4}, {0}});
  EXPECT_EQ(after_a_part.status, 1);
  EXPECT_EQ(after_a_part.out, k212.substr(0, 4));
  EXPECT_EQ(after_a_part.err, write_error(ERROR_WRITE_FAULT));
  EXPECT_EQ(after_a_part.calls, 2U);
}

TEST(WindowsWrite, APartlyTakenWriteGoesOnFromTheFirstByteNotTaken) {
  const auto rest = static_cast<DWORD>(k212.size() - 4);
  const ScriptedOutcome parts = run_scripted({{1}, {3}, {rest}});
  EXPECT_EQ(parts.status, 0);
  EXPECT_EQ(parts.out, k212);
  EXPECT_EQ(parts.err, "");

  const ScriptedOutcome failed = run_scripted({{9}, {0, ERROR_DISK_FULL}});
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.out, k212.substr(0, 9));
  EXPECT_EQ(failed.err, write_error(ERROR_DISK_FULL));
}

}  // namespace
}  // namespace orvalen
