// Writes the fuzzers' seed corpus into a folder: every key of the directory, its
// lower-case form, the edge cases of forming the query, for find by place each
// three-digit code's first place, and whole numbers in the shapes people copy.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "core/directory.hpp"

namespace {

int written = 0;

bool write_seed(const std::string& folder, std::string_view bytes) {
  const std::string path = folder + "/seed-" + std::to_string(written++);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) {
    std::perror(path.c_str());
    return false;
  }
  const bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  return ::close(fd) == 0 && ok;
}

std::string lower_case(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c + 32);
    }
  }
  return lower;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    static_cast<void>(std::fputs("usage: write_seeds FOLDER\n", stderr));
    return 2;
  }
  const std::string folder = argv[1];
  bool ok = true;
  for (const orvalen::DirectoryEntry& entry : orvalen::kDirectory.entries()) {
    ok = ok && write_seed(folder, entry.key);
    if (lower_case(entry.key) != entry.key) {
      ok = ok && write_seed(folder, lower_case(entry.key));
    }
    if (entry.key.size() == 3 && entry.key[0] >= '2' && entry.key[0] <= '9') {
      const std::string_view line = entry.lines.front();
      ok = ok && write_seed(folder, lower_case(line.substr(line.find(" - ") + 3)));
    }
  }
  using namespace std::string_view_literals;
  for (const std::string_view edge : {""sv, "   "sv, "   212"sv, "212 "sv, "2 12"sv,
                                      "2\0"
                                      "12"sv,
                                      "\t212"sv, "212\rX"sv, "212\0X"sv,
                                      "\x80"
                                      "12"sv,
                                      "2120"sv, "NYC"sv, "\0\0ny"sv, "  \0 \0ca"sv}) {
    ok = ok && write_seed(folder, edge);
  }
  // Whole numbers in their shapes, and places as people misspell and accent them.
  for (const std::string_view number :
       {"+44 20 7946 0958"sv, "(212) 555-0123"sv, "tel:+14155550100"sv, "011 44 20 7946 0958"sv,
        "1-800-FLOWERS"sv, "212-555-0123 ext. 45"sv, "212-555-0123#45"sv,
        "212\u00a0555\u20130123"sv, "+420 123 456 789"sv, "cincinnati"sv, "qu\u00e9bec"sv,
        "washington dc"sv, "san fransisco"sv, "westrn new yo"sv, "stra\u00dfe"sv}) {
    ok = ok && write_seed(folder, number);
  }
  ok = ok && write_seed(folder, std::string(200, '2'));
  ok = ok && write_seed(folder, std::string(5000, ' ') + "212");
  return ok ? 0 : 1;
}
