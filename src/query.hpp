// Forming the query from the command tail.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "directory.hpp"

namespace orvalen {

// The query as formed from the command tail: leading blanks dropped, cut at the
// first carriage return or NUL, a to z made capitals, nothing else changed.
//
// It holds at most kCapacity bytes. A longer query is longer than every key, so its
// first kCapacity bytes decide every comparison just as the whole would; holding no
// more keeps the work bounded however long the command tail is.
class Query {
 public:
  static constexpr std::size_t kCapacity = kMaxKeyLength + 1;

  [[nodiscard]] constexpr std::string_view text() const { return {bytes_.data(), size_}; }

 private:
  friend struct QueryFormer;
  std::array<char, kCapacity> bytes_{};
  std::size_t size_ = 0;
};

// Forms a query from the characters of a command tail, however they arrive.
struct QueryFormer {
  template <typename Tail>
  static Query form(Tail tail);
};

// The command tail as one text, as typed after the program's name.
[[nodiscard]] Query form_query(std::string_view command_tail);

// The command tail as separate arguments, joined by one blank each.
[[nodiscard]] Query form_query(std::span<const char* const> arguments);

}  // namespace orvalen
