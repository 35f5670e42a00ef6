#include "posix_edge.hpp"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <span>
#include <string_view>

#include "answer.hpp"
#include "edge.hpp"

namespace orvalen {
namespace {

// Writes every byte, resuming after interruptions and partial writes. Returns 0, or
// the errno of the write that failed.
int write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return errno;
    }
    if (written == 0) {
      return EIO;  // A device that takes nothing would otherwise loop forever.
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

// Best effort: when the report itself cannot be written, the exit status still
// tells the failure.
void report_write_error(int err_fd, int error) {
  std::array<char, 256> report{};
  const std::string_view reason = std::strerror(error);
  const std::size_t reason_size =
      std::min(reason.size(), report.size() - kWriteErrorPrefix.size() - 1);
  char* end = std::copy(kWriteErrorPrefix.begin(), kWriteErrorPrefix.end(), report.begin());
  end = std::copy_n(reason.begin(), reason_size, end);
  *end++ = '\n';
  write_all(err_fd, {report.data(), static_cast<std::size_t>(end - report.data())});
}

}  // namespace

int run(std::span<const char* const> arguments, int out_fd, int err_fd) {
  if (const int error = write_all(out_fd, answer_for(arguments)); error != 0) {
    report_write_error(err_fd, error);
    return kExitWriteError;
  }
  return kExitSuccess;
}

}  // namespace orvalen
