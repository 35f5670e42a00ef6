#include "query.hpp"

#include <cstddef>
#include <span>
#include <string_view>

namespace orvalen {

// Takes the command tail a stretch at a time, so that one text and a list of
// arguments are formed by the same steps.
class QueryBuilder {
 public:
  // Takes the next stretch of the command tail. Returns false once the query is
  // complete and nothing further could change it.
  bool take(std::string_view stretch) {
    for (const char c : stretch) {  // NOLINT(readability-use-anyofallof): it fills the query
      if (skipping_blanks_ && c == ' ') {
        continue;
      }
      skipping_blanks_ = false;
      if (c == '\r' || c == '\0' || query_.size_ == Query::kCapacity) {
        return false;
      }
      query_.bytes_[query_.size_++] = to_capital(c);
    }
    return true;
  }

  [[nodiscard]] const Query& query() const { return query_; }

 private:
  static constexpr char to_capital(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c;
  }

  Query query_;
  bool skipping_blanks_ = true;
};

Query form_query(std::string_view command_tail) {
  QueryBuilder builder;
  builder.take(command_tail);
  return builder.query();
}

Query form_query(std::span<const char* const> arguments) {
  QueryBuilder builder;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if ((i > 0 && !builder.take(" ")) || !builder.take(arguments[i])) {
      break;
    }
  }
  return builder.query();
}

}  // namespace orvalen
