// The Windows edge of a run: the command tail arrives as the raw wide command line,
// the answer leaves through WriteFile on the standard output handle.
#pragma once

#include <windows.h>

#include <string_view>

#include "exit.hpp"
#include "platform/windows_output.hpp"

namespace orvalen {

// Looks up the command tail of this command line and writes the answer. Returns
// the exit status: kExitWriteError, after a one-line report on output.err, when the
// answer could not be written whole.
int run_windows(std::wstring_view line, const WindowsOutput& output);

// The same for this process's own command line and standard handles.
int run_windows();

}  // namespace orvalen
