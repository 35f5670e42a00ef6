// Forms the query from arbitrary bytes, as one text, as separate arguments and as a
// Windows command line of UTF-16 units, and looks it up. Checks the query against a
// plain restatement of the rules, and find against a scan of every key.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/directory.hpp"
#include "core/query.hpp"
#include "fuzz/fuzzing.hpp"
#include "platform/windows_command_line.hpp"

namespace {

using orvalen::fuzz::require;

// The whole query, unbounded: blanks skipped, cut at CR or NUL, a to z capitalised.
std::string reference_query(std::string_view tail) {
  std::size_t start = 0;
  while (start < tail.size() && tail[start] == ' ') {
    ++start;
  }
  std::string query;
  for (std::size_t i = start; i < tail.size() && tail[i] != '\r' && tail[i] != '\0'; ++i) {
    const char c = tail[i];
    query.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c);
  }
  return query;
}

void check_query(std::string_view tail, std::string_view query) {
  const std::string expected = reference_query(tail);
  require(query == std::string_view(expected).substr(0, orvalen::Query::kCapacity));
  require(query.empty() || query.front() != ' ');
  for (const char c : query) {
    require(!(c >= 'a' && c <= 'z') && c != '\r' && c != '\0');
  }

  const orvalen::DirectoryEntry* found = orvalen::kDirectory.find(query);
  const orvalen::DirectoryEntry* scanned = nullptr;
  for (const orvalen::DirectoryEntry& entry : orvalen::kDirectory.entries()) {
    if (entry.key == expected) {
      scanned = &entry;
      break;
    }
  }
  require(found == scanned);
  require(found == nullptr || found->key == query);
}

// A Windows command line split into whole arguments, as the C runtime's rules
// read, then joined by one blank.
std::u16string reference_arguments(std::u16string_view line) {
  std::size_t at = line.starts_with(u'"') ? line.find(u'"', 1) : line.find_first_of(u" \t");
  at = at == std::u16string_view::npos ? line.size() : at + (line.starts_with(u'"') ? 1 : 0);
  std::vector<std::u16string> arguments;
  bool in_argument = false;
  bool in_quotes = false;
  std::size_t backslashes = 0;
  for (; at < line.size(); ++at) {
    const char16_t unit = line[at];
    if (!in_quotes && (unit == u' ' || unit == u'\t')) {
      if (in_argument) {
        arguments.back().append(backslashes, u'\\');
      }
      backslashes = 0;
      in_argument = false;
      continue;
    }
    if (!in_argument) {
      arguments.emplace_back();
      in_argument = true;
    }
    if (unit == u'\\') {
      ++backslashes;
      continue;
    }
    if (unit == u'"') {
      arguments.back().append(backslashes / 2, u'\\');
      const bool escaped = backslashes % 2 == 1;
      backslashes = 0;
      if (escaped) {
        arguments.back() += u'"';
      } else if (in_quotes && at + 1 < line.size() && line[at + 1] == u'"') {
        arguments.back() += u'"';
        ++at;
      } else {
        in_quotes = !in_quotes;
      }
      continue;
    }
    arguments.back().append(backslashes, u'\\');
    backslashes = 0;
    arguments.back() += unit;
  }
  if (in_argument) {
    arguments.back().append(backslashes, u'\\');
  }
  std::u16string joined;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    joined += (i == 0 ? u"" : u" ") + arguments[i];
  }
  return joined;
}

// Every unit of the tail as its UTF-8 bytes, a lone surrogate as if a character.
std::string reference_bytes(std::u16string_view tail) {
  std::string bytes;
  for (const char16_t unit : tail) {
    const unsigned u = unit;
    if (u < 0x80U) {
      bytes += static_cast<char>(u);
    } else if (u < 0x800U) {
      bytes += {static_cast<char>(0xC0U | (u >> 6U)), static_cast<char>(0x80U | (u & 0x3FU))};
    } else {
      bytes +=
          {static_cast<char>(0xE0U | (u >> 12U)), static_cast<char>(0x80U | ((u >> 6U) & 0x3FU)),
           static_cast<char>(0x80U | (u & 0x3FU))};
    }
  }
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view tail(reinterpret_cast<const char*>(data), size);
  check_query(tail, orvalen::form_query(tail).text());

  // The same bytes as a command line: arguments joined by one blank.
  const orvalen::fuzz::CommandLine line = orvalen::fuzz::split_arguments(data, size);
  std::string joined;
  for (std::size_t i = 0; i < line.storage.size(); ++i) {
    joined += (i == 0 ? "" : " ") + line.storage[i];
  }
  check_query(joined, orvalen::form_query(line.arguments).text());

  // The same bytes as a wide command line, two to a unit.
  std::u16string wide(size / 2, u'\0');
  for (std::size_t i = 0; i < wide.size(); ++i) {
    wide[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8U));
  }
  const std::u16string_view wide_line(wide);
  check_query(reference_bytes(reference_arguments(wide_line)),
              orvalen::form_query_from_command_line(wide_line).text());
  return 0;
}
