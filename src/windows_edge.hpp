// The Windows edge of a run: the command tail arrives as the raw wide command line,
// the answer leaves through WriteFile on the standard output handle.
#pragma once

#include "edge.hpp"

namespace orvalen {

// Looks up the command tail of this process's command line and writes the answer.
// Returns the exit status: kExitWriteError, after a one-line report on standard
// error, when the answer could not be written whole.
int run_windows();

}  // namespace orvalen
