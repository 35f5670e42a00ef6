// orvalen-find's Windows edge: the arguments are split from the raw wide command
// line as orvalen splits it, standard input comes through ReadFile, the answers
// leave through WriteFile, unchanged: lines end in LF here too, as jq's and
// ripgrep's do on Windows, so that a script reads the same bytes everywhere.
#pragma once

#include <windows.h>

#include <string_view>

#include "platform/windows_output.hpp"

namespace orvalen::find_command {

// The whole run for this command line on these handles; the exit status.
int run_windows(std::wstring_view line, HANDLE in, const WindowsOutput& output);

// The same for this process's own command line and standard handles.
int run_windows();

}  // namespace orvalen::find_command
