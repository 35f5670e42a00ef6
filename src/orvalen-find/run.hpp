// orvalen-find's run, apart from any platform: an edge hands it the arguments,
// the room it works in and the platform's reads and writes (io.hpp), and gets
// back the exit status.
#pragma once

#include <span>

#include "io.hpp"

namespace orvalen::find_command {

// A room of static storage for a process's one run: a text of up to 1 MiB.
[[nodiscard]] Room process_room();

// The whole run for these arguments (the program's name not among them): the
// exit status, after any report on standard error.
[[nodiscard]] int run(std::span<const char* const> arguments, const Io& io, const Room& room);

}  // namespace orvalen::find_command
