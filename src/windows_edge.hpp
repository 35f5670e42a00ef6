// The Windows edge of a run: the command tail arrives as the raw wide command line,
// the answer leaves through WriteFile on the standard output handle.
#pragma once

#include <windows.h>

#include <span>
#include <string_view>

#include "edge.hpp"

namespace orvalen {

// Where the answer and a report go: WriteFile itself and the standard handles, or
// what a test puts in their place.
struct WindowsOutput {
  HANDLE out;
  HANDLE err;
  BOOL(WINAPI* write_file)(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED);
};

// Every byte to the handle, unchanged: 0, or the error of the write that
// failed. A handle that is missing is a failure, and so is a write that takes
// nothing.
DWORD write_all_to(const WindowsOutput& output, HANDLE handle, std::string_view bytes);

// The system's own words for an error, in room, its trailing line end trimmed.
std::string_view system_message(DWORD error, std::span<char> room);

// Looks up the command tail of this command line and writes the answer. Returns
// the exit status: kExitWriteError, after a one-line report on output.err, when the
// answer could not be written whole.
int run_windows(std::wstring_view line, const WindowsOutput& output);

// The same for this process's own command line and standard handles.
int run_windows();

}  // namespace orvalen
