#include "posix_edge.hpp"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <span>
#include <string_view>

#include "core/answer.hpp"
#include "exit.hpp"
#include "platform/write_all.hpp"

namespace orvalen {
namespace {

// Every byte to the file descriptor; 0, or the errno of the write that failed. A
// write that takes nothing gives EIO, whatever errno holds.
int write_all(WriteCall write_call, int fd, std::string_view bytes) {
  return static_cast<int>(orvalen::write_all(bytes, EIO, [=](std::string_view rest) -> WriteStep {
    const ssize_t written = write_call(fd, rest.data(), rest.size());
    if (written >= 0) {
      return {.taken = static_cast<std::size_t>(written)};
    }
    return {.error = static_cast<unsigned>(errno), .interrupted = errno == EINTR};
  }));
}

// Best effort: when the report itself cannot be written, the exit status still
// tells the failure.
void report_write_error(WriteCall write_call, int err_fd, int error) {
  std::array<char, 256> report{};
  const std::string_view reason = std::strerror(error);
  const std::size_t reason_size =
      std::min(reason.size(), report.size() - kWriteErrorPrefix.size() - 1);
  char* end = std::copy(kWriteErrorPrefix.begin(), kWriteErrorPrefix.end(), report.begin());
  end = std::copy_n(reason.begin(), reason_size, end);
  *end++ = '\n';
  write_all(write_call, err_fd, {report.data(), static_cast<std::size_t>(end - report.data())});
}

}  // namespace

int run(std::span<const char* const> arguments, int out_fd, int err_fd, WriteCall write_call) {
  if (const int error = write_all(write_call, out_fd, answer_of_arguments(arguments)); error != 0) {
    report_write_error(write_call, err_fd, error);
    return kExitWriteError;
  }
  return kExitSuccess;
}

}  // namespace orvalen
