// One run of the program, from the command tail to the exit status.
#pragma once

#include <span>
#include <string_view>

namespace orvalen {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitWriteError = 1;

// The answer's bytes for a command tail given as separate arguments: everything a
// run does but the write.
[[nodiscard]] std::string_view answer_for(std::span<const char* const> arguments);

// Looks the command tail up and writes the answer to out_fd in one go. Returns the
// exit status: kExitWriteError, after a one-line report on err_fd, when the answer
// could not be written whole.
int run(std::span<const char* const> arguments, int out_fd, int err_fd);

}  // namespace orvalen
