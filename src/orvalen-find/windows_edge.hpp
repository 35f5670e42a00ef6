// orvalen-find's Windows edge: the arguments are split from the raw wide command
// line as orvalen splits it, standard input comes through ReadFile, the answers
// leave through WriteFile, unchanged: lines end in LF here too, as jq's and
// ripgrep's do on Windows, so that a script reads the same bytes everywhere. A
// console alone gets them as wide characters, which it shows as they are,
// where it would read UTF-8 bytes in its code page ("CuraÃ§ao").
#pragma once

#include <windows.h>

#include <string_view>

#include "core/utf8.hpp"
#include "platform/windows_output.hpp"

namespace orvalen::find_command {

// WriteConsoleW, or what a test puts in its place.
using ConsoleWrite = BOOL(WINAPI*)(HANDLE, const VOID*, DWORD, LPDWORD, LPVOID);

// UTF-8 bytes to a console as UTF-16, invalid UTF-8 as U+FFFD; the decoder
// carries a character that one write's bytes end inside of to the next. 0, or
// the error of the write that failed.
DWORD write_to_console(HANDLE console, std::string_view bytes, Utf8Decoder& decoder,
                       ConsoleWrite write);

// The whole run for this command line on these handles; the exit status.
int run_windows(std::wstring_view line, HANDLE in, const WindowsOutput& output);

// The same for this process's own command line and standard handles.
int run_windows();

}  // namespace orvalen::find_command
