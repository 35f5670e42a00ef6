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

// Forms a query from the bytes of a command tail, however they arrive: a Tail has
// next(), which gives the tail's next byte, or '\0' once it is over. A NUL in the
// tail and its end both end the query, so they need not be told apart.
struct QueryFormer {
  // Leading blanks dropped, then up to the first carriage return or NUL, a to z
  // made capitals. Reading stops once the query is longer than any key: not one
  // byte is read after the last that it holds.
  template <typename Tail>
  static constexpr Query form(Tail tail) {
    Query query;
    char c = tail.next();
    while (c == ' ') {
      if constexpr (requires { tail.skip(' ', ' '); }) {
        tail.skip(' ', ' ');  // the rest of the run at once, where the tail can
      }
      c = tail.next();
    }
    while (c != '\0' && c != '\r') {
      query.bytes_[query.size_++] = to_capital(c);
      if (query.size_ == Query::kCapacity) {
        break;
      }
      c = tail.next();
    }
    return query;
  }

 private:
  static constexpr char to_capital(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c;
  }
};

// One text read a byte at a time; only the view's own bytes are read.
class TextTail {
 public:
  constexpr explicit TextTail(std::string_view text) : text_(text) {}
  constexpr char next() { return at_ < text_.size() ? text_[at_++] : '\0'; }
  // Whether every byte has been given: a NUL byte gives '\0' too.
  [[nodiscard]] constexpr bool over() const { return at_ == text_.size(); }
  // Every byte, read or not.
  [[nodiscard]] constexpr std::string_view whole() const { return text_; }
  // Passes over the bytes that follow while each is a or b.
  constexpr void skip(char a, char b) {
    while (at_ < text_.size() && (text_[at_] == a || text_[at_] == b)) {
      ++at_;
    }
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

// Separate arguments read as one text, one blank between each two. Arguments
// has size() and operator[], which gives each argument as a NUL-ended text. Each
// argument is read in the same pass that forms the query, never measured first.
template <typename Arguments>
class ArgumentsTail {
 public:
  constexpr explicit ArgumentsTail(const Arguments& arguments)
      : arguments_(arguments), at_(arguments.size() == 0 ? "" : arguments[0]) {}

  constexpr char next() {
    if (*at_ != '\0') {
      return *at_++;
    }
    if (++index_ >= arguments_.size()) {
      index_ = arguments_.size();
      return '\0';
    }
    at_ = arguments_[index_];
    return ' ';
  }

 private:
  const Arguments& arguments_;
  const char* at_;
  std::size_t index_ = 0;
};

// The command tail as one text, as typed after the program's name.
[[nodiscard]] constexpr Query form_query(std::string_view command_tail) {
  return QueryFormer::form(TextTail(command_tail));
}

// The command tail as separate arguments, joined by one blank each.
template <typename Arguments>
[[nodiscard]] constexpr Query form_query_from_arguments(const Arguments& arguments) {
  return QueryFormer::form(ArgumentsTail<Arguments>(arguments));
}

// The command line's own arguments.
[[nodiscard]] Query form_query(std::span<const char* const> arguments);

}  // namespace orvalen
