// The POSIX edge of a run: the command tail arrives as argv, the answer leaves
// through write(2).
#pragma once

#include <unistd.h>

#include <span>

#include "exit.hpp"
#include "platform/posix_write.hpp"

namespace orvalen {

// Looks the command tail up and writes the answer to out_fd, resuming after
// interruptions and partial writes. Returns the exit status: kExitWriteError, after
// a one-line report on err_fd, when the answer could not be written whole.
int run(std::span<const char* const> arguments, int out_fd, int err_fd,
        WriteCall write_call = ::write);

}  // namespace orvalen
