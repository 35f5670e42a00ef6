// Find by place restated plainly, from its rules alone, for the tests and the fuzz
// target to hold the library's search against: fold by hand, walk the entries,
// keep the first of each line once folded, look for the text in each place.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "directory.hpp"

namespace orvalen::restated {

// ASCII white space trimmed and each inner run made one blank, A to Z made small.
inline std::string folded(std::string_view text) {
  std::string out;
  bool blank = false;
  for (const char c : text) {
    if (std::string_view(" \t\n\v\f\r").find(c) != std::string_view::npos) {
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

struct Place {
  std::string_view line;
  std::string folded_place;
};

// Every distinct line once folded, the first of each, by a plain walk of the entries.
inline std::vector<Place> places() {
  std::vector<Place> found;
  std::vector<std::string> seen;
  for (const DirectoryEntry& entry : kDirectory.entries()) {
    for (const std::string_view line : entry.lines) {
      if (std::find(seen.begin(), seen.end(), folded(line)) == seen.end()) {
        seen.push_back(folded(line));
        found.push_back({line, folded(line.substr(line.find(" - ") + 3))});
      }
    }
  }
  return found;
}

// The lines whose folded place holds the folded text, of two characters or more.
inline std::vector<std::string_view> search(std::string_view text) {
  static const std::vector<Place> all = places();
  std::vector<std::string_view> found;
  const std::string wanted = folded(text);
  for (const Place& place : all) {
    if (wanted.size() >= 2 && place.folded_place.find(wanted) != std::string::npos) {
      found.push_back(place.line);
    }
  }
  return found;
}

}  // namespace orvalen::restated
