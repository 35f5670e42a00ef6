#include "answer.hpp"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace orvalen {

Answer::Answer(const DirectoryEntry* entry) {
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
// entry to kCapacity. std::copy rather than memcpy, as the empty line has no data
// pointer at all.
void Answer::add_line(std::string_view line) {
  char* end = std::copy(line.begin(), line.end(), bytes_.data() + size_);
  end = std::copy(kLineEnd.begin(), kLineEnd.end(), end);
  size_ = static_cast<std::size_t>(end - bytes_.data());
}

}  // namespace orvalen
