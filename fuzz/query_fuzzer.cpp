// Forms the query from arbitrary bytes, as one text and as separate arguments, and
// looks it up. Checks the query against a plain restatement of the rules, and find
// against a scan of every key.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "directory.hpp"
#include "fuzz/fuzzing.hpp"
#include "query.hpp"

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
  return 0;
}
