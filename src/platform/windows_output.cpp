/*
 * Adapts WriteFile to the shared write loop and fetches the system's text for an error code.
 */
#include "windows_output.hpp"

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <span>
#include <string_view>

#include "write_all.hpp"

namespace orvalen {

// No C runtime text mode, no code page: the bytes go as they are.
DWORD write_all_to(const WindowsOutput& output, HANDLE handle, std::string_view bytes) {
  // GetStdHandle gives null when the process has no such handle and INVALID_HANDLE_VALUE when it
  // fails.
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
    return ERROR_INVALID_HANDLE;
  }
  return orvalen::write_all(bytes, ERROR_WRITE_FAULT, [&](std::string_view rest) -> WriteStep {
    DWORD written = 0;
    // WriteFile counts in a DWORD, so a longer rest is capped here and the loop sends what
    // remains.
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
  // System messages usually end in CRLF, which would break the one-line report; size 0, a failed
  // lookup, skips the loop and gives an empty view.
  while (size > 0 && (room[size - 1] == '\r' || room[size - 1] == '\n' || room[size - 1] == ' ')) {
    --size;
  }
  return {room.data(), size};
}

}  // namespace orvalen
