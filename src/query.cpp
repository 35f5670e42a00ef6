#include "query.hpp"

#include <span>

namespace orvalen {
namespace {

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

}  // namespace

Query form_query(std::span<const char* const> arguments) {
  return QueryFormer::form(ArgumentsTail(arguments));
}

}  // namespace orvalen
