// orvalen-find's POSIX edge: the arguments arrive as argv, standard input comes
// through read(2), the answers leave through write(2).
#pragma once

#include <unistd.h>

#include <span>

#include "platform/posix_write.hpp"

namespace orvalen::find_command {

// The whole run on these file descriptors; the exit status.
int run_posix(std::span<const char* const> arguments, int in_fd, int out_fd, int err_fd,
              WriteCall write_call = ::write);

}  // namespace orvalen::find_command
