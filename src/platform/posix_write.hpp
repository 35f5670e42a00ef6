// The POSIX write that both commands' edges make: write(2) itself, or what a test
// puts in its place.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <cstddef>

namespace orvalen {

using WriteCall = ssize_t (*)(int fd, const void* bytes, std::size_t size);

}  // namespace orvalen
