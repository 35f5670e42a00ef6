// The case tables that the C++, JavaScript and Python tests all read: a text, then
// what it finds, each field after a tab; rows starting # say why the next row is
// there. In the text, \t \n \r \v \f \\ and \uXXXX (a UTF-16 unit) stand for what
// they name; a unit becomes UTF-8 bytes as the bridges hand it over (a lone
// surrogate as if it were a character), by utf8_of, whose bytes
// command_line_test.cpp pins at every length boundary.
#pragma once

#include <array>
#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/records.hpp"
#include "core/utf8.hpp"

namespace orvalen::test {

// How a record was found, its kind, and its mark or -, as the tables of find
// write a record before its line.
inline std::string how_found(const Record& record) {
  // Appended a piece at a time: GCC 12 at -O3 warns falsely of "text" + string.
  std::string text(name_of(record.found_by));
  text.append(" ").append(name_of(record.kind));
  if (record.marks.empty()) {
    text.append(" -");
  }
  for (const Span span : record.marks) {
    text.append(" ")
        .append(std::to_string(span.start))
        .append("-")
        .append(std::to_string(span.end));
  }
  return text;
}

inline std::string unescape(std::string_view text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      bytes += text[i];
      continue;
    }
    const char kind = text[++i];
    if (kind == 'u') {
      const auto unit =
          static_cast<unsigned>(std::stoul(std::string(text.substr(i + 1, 4)), nullptr, 16));
      i += 4;
      std::array<char, kMaxUtf8Bytes> unit_bytes{};
      bytes.append(unit_bytes.data(), utf8_of(unit, unit_bytes));
      continue;
    }
    const std::string_view from = "tnrvf\\";
    const std::string_view to = "\t\n\r\v\f\\";
    bytes += to.at(from.find(kind));
  }
  return bytes;
}

struct Case {
  std::string text;
  std::vector<std::string> lines;
};

inline std::vector<Case> read_cases(const char* path) {
  std::ifstream file(path);
  std::vector<Case> cases;
  std::string row;
  while (std::getline(file, row)) {
    if (row.starts_with('#')) {
      continue;
    }
    std::istringstream fields(row);
    std::string field;
    std::getline(fields, field, '\t');
    Case c{unescape(field), {}};
    while (std::getline(fields, field, '\t')) {
      c.lines.push_back(field);
    }
    cases.push_back(c);
  }
  return cases;
}

}  // namespace orvalen::test
