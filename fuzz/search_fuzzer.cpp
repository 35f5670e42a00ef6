// Find by place on any bytes: it never reads past the text, and finds exactly the
// lines that a plain restatement of its rules finds over the directory's entries.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzzing.hpp"
#include "orvalen.hpp"

namespace {

bool is_space(char c) { return std::string_view(" \t\n\v\f\r").find(c) != std::string_view::npos; }

std::string folded(std::string_view text) {
  std::string out;
  bool blank = false;
  for (const char c : text) {
    if (is_space(c)) {
      blank = !out.empty();
      continue;
    }
    if (blank) {
      out += ' ';
    }
    blank = false;
    out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return out;
}

struct RestatedPlace {
  std::string_view line;
  std::string folded_place;
};

// Every distinct line once folded, the first of each, by a plain walk of the entries.
std::vector<RestatedPlace> restated_places() {
  std::vector<RestatedPlace> places;
  std::vector<std::string> seen;
  for (const orvalen::DirectoryEntry& entry : orvalen::kDirectory.entries()) {
    for (const std::string_view line : entry.lines) {
      if (std::find(seen.begin(), seen.end(), folded(line)) == seen.end()) {
        seen.push_back(folded(line));
        places.push_back({line, folded(line.substr(line.find(" - ") + 3))});
      }
    }
  }
  return places;
}

std::vector<std::string_view> restated_search(std::string_view text) {
  static const std::vector<RestatedPlace> places = restated_places();
  std::vector<std::string_view> found;
  const std::string wanted = folded(text);
  for (const RestatedPlace& place : places) {
    if (wanted.size() >= 2 && place.folded_place.find(wanted) != std::string::npos) {
      found.push_back(place.line);
    }
  }
  return found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A copy of exactly the input's bytes, so that a read past them is caught.
  const std::vector<char> bytes(data, data + size);
  const std::string_view text(bytes.data(), bytes.size());
  const orvalen::SearchResults results = orvalen::search(text);
  orvalen::fuzz::require(std::vector<std::string_view>(results.begin(), results.end()) ==
                         restated_search(text));
  return 0;
}
