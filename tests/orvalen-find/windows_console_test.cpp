// A console gets orvalen-find's UTF-8 as the wide characters that it shows.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "core/utf8.hpp"
#include "orvalen-find/windows_edge.hpp"

namespace orvalen::find_command {
namespace {

// What the console was given, taking at most three units a call, as a console
// may take fewer than it is offered.
std::wstring shown;

BOOL WINAPI console_taking_three(HANDLE, const VOID* units, DWORD size, LPDWORD written, LPVOID) {
  const DWORD taken = std::min<DWORD>(size, 3);
  shown.append(static_cast<const wchar_t*>(units), taken);
  *written = taken;
  return TRUE;
}

BOOL WINAPI console_that_fails(HANDLE, const VOID*, DWORD, LPDWORD written, LPVOID) {
  *written = 0;
  SetLastError(ERROR_NO_DATA);
  return FALSE;
}

TEST(WindowsConsole, ShowsUtf8AsWideCharactersAcrossWrites) {
  shown.clear();
  Utf8Decoder decoder;
  const std::string_view line = "599 - Cura\xC3\xA7\x61o [today]\n\xF0\x9F\x93\x9E \xFF\n";
  // Split inside the c cedilla: the decoder carries its first byte to the next write.
  const std::size_t split = line.find('\xA7');
  EXPECT_EQ(write_to_console(nullptr, line.substr(0, split), decoder, console_taking_three), 0U);
  EXPECT_EQ(write_to_console(nullptr, line.substr(split), decoder, console_taking_three), 0U);
  EXPECT_EQ(shown, L"599 - Cura\u00E7ao [today]\n\U0001F4DE \uFFFD\n");
}

TEST(WindowsConsole, AFailedWriteIsItsError) {
  Utf8Decoder decoder;
  EXPECT_EQ(write_to_console(nullptr, "44 - Jersey [today]\n", decoder, console_that_fails),
            static_cast<DWORD>(ERROR_NO_DATA));
}

}  // namespace
}  // namespace orvalen::find_command
