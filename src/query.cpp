#include "query.hpp"

#include <cstddef>
#include <span>
#include <string_view>

namespace orvalen {
namespace {

// The command tail one character at a time, '\0' once it is over: a NUL in it and
// its end both end the query, so they need not be told apart.
class TextTail {
 public:
  explicit TextTail(std::string_view text) : text_(text) {}
  char next() { return at_ < text_.size() ? text_[at_++] : '\0'; }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

// Separate arguments read as one text, one blank between each two. Each argument
// is read in the same pass that forms the query, never measured first.
class ArgumentsTail {
 public:
  explicit ArgumentsTail(std::span<const char* const> arguments)
      : rest_(arguments.empty() ? arguments : arguments.subspan(1)),
        at_(arguments.empty() ? "" : arguments.front()) {}

  char next() {
    if (*at_ != '\0') {
      return *at_++;
    }
    if (rest_.empty()) {
      return '\0';
    }
    at_ = rest_.front();
    rest_ = rest_.subspan(1);
    return ' ';
  }

 private:
  std::span<const char* const> rest_;
  const char* at_;
};

constexpr char to_capital(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c;
}

}  // namespace

// Leading blanks dropped, then up to the first carriage return or NUL, a to z made
// capitals. Reading stops once the query is longer than any key.
template <typename Tail>
Query QueryFormer::form(Tail tail) {
  Query query;
  char c = tail.next();
  while (c == ' ') {
    c = tail.next();
  }
  while (c != '\0' && c != '\r' && query.size_ < Query::kCapacity) {
    query.bytes_[query.size_++] = to_capital(c);
    c = tail.next();
  }
  return query;
}

Query form_query(std::string_view command_tail) {
  return QueryFormer::form(TextTail(command_tail));
}

Query form_query(std::span<const char* const> arguments) {
  return QueryFormer::form(ArgumentsTail(arguments));
}

}  // namespace orvalen
