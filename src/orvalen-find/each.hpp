// --each: standard input a line at a time, each line answered as JSON Lines as
// it is read.
#pragma once

#include "io.hpp"
#include "output.hpp"

namespace orvalen::find_command {

// Every line of standard input, the last one with or without its LF, and a CR
// before an LF dropped: what it found, and whether it failed (after its report).
// Each read waits only after what came before it has been written.
[[nodiscard]] Outcome answer_each(Output& out, const Io& io, const Room& room);

}  // namespace orvalen::find_command
