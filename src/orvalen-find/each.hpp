// --each: standard input a line (or, with --csv, a CSV record) at a time, each
// answered as JSON Lines as it is read.
#pragma once

#include "io.hpp"
#include "options.hpp"
#include "output.hpp"

namespace orvalen::find_command {

// Every line of standard input, the last one with or without its LF, and a CR
// before an LF dropped; or, with --csv, the column's field of every record after
// the header row. A byte order mark at the start is dropped. What it found, and
// whether it failed (after its report). Each read waits only after what came
// before it has been written.
[[nodiscard]] Outcome answer_each(const Options& options, Output& out, const Io& io,
                                  const Room& room);

}  // namespace orvalen::find_command
