#include "answer.hpp"

#include <cstring>
#include <string_view>

namespace orvalen {

Answer::Answer(const DirectoryEntry* entry) {  // NOLINT(cppcoreguidelines-pro-type-member-init)
  add_line(kTitleLine);
  add_line({});
  if (entry == nullptr) {
    add_line(kNotFoundLine);
    return;
  }
  for (const std::string_view line : entry->lines) {
    add_line(line);
  }
}

// Room is certain: the directory's limits, checked when it compiles, bound every
// entry to kCapacity.
void Answer::add_line(std::string_view line) {
  std::memcpy(bytes_.data() + size_, line.data(), line.size());
  size_ += line.size();
  std::memcpy(bytes_.data() + size_, kLineEnd.data(), kLineEnd.size());
  size_ += kLineEnd.size();
}

}  // namespace orvalen
