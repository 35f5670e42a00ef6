// The ASCII character classes that find by place and whole numbers both read text
// by: no locale, no character outside ASCII.
#pragma once

namespace orvalen {

constexpr bool is_ascii_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A to Z made small; every other character as it is.
constexpr char to_small(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

}  // namespace orvalen
