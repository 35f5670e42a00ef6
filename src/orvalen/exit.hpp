// What the platform edges share: how a run ends, and the words of its one report.
#pragma once

#include <string_view>

namespace orvalen {

inline constexpr int kExitSuccess = 0;
// Standard output could not take the whole answer; a one-line report went to
// standard error.
inline constexpr int kExitWriteError = 1;
inline constexpr std::string_view kWriteErrorPrefix = "orvalen: write error: ";

}  // namespace orvalen
