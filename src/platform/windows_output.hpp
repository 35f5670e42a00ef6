// Where both commands' Windows edges write: WriteFile on the standard handles.
#pragma once

#include <windows.h>

#include <span>
#include <string_view>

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

}  // namespace orvalen
