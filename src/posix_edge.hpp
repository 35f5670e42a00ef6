// The POSIX edge of a run: the command tail arrives as argv, the answer leaves
// through write(2).
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <cstddef>
#include <span>

#include "edge.hpp"

namespace orvalen {

// write(2) itself, or what a test puts in its place.
using WriteCall = ssize_t (*)(int fd, const void* bytes, std::size_t size);

// Looks the command tail up and writes the answer to out_fd, resuming after
// interruptions and partial writes. Returns the exit status: kExitWriteError, after
// a one-line report on err_fd, when the answer could not be written whole.
int run(std::span<const char* const> arguments, int out_fd, int err_fd,
        WriteCall write_call = ::write);

}  // namespace orvalen
