// Find by place restated plainly, from its rules alone, for the tests and the fuzz
// target to hold the library's search against: fold by hand, walk the entries,
// keep the first of each line once folded, look for the text at each word start
// that a place serves, and only then for the nearest spelling, by a full table of
// edits.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/directory.hpp"

namespace orvalen::restated {

// The accented letters that fold to each ASCII letter, as UTF-8.
struct AccentedLetters {
  char letter;
  std::string_view accented;
};
inline const std::vector<AccentedLetters> kAccented = {
    {'a', "ÀÁÂÃÄÅàáâãäåĀāĂăĄą"},
    {'c', "ÇçĆćĈĉĊċČč"},
    {'d', "Ďď"},
    {'e', "ÈÉÊËèéêëĒēĔĕĖėĘęĚě"},
    {'g', "ĜĝĞğĠġĢģ"},
    {'h', "Ĥĥ"},
    {'i', "ÌÍÎÏìíîïĨĩĪīĬĭĮįİ"},
    {'j', "Ĵĵ"},
    {'k', "Ķķ"},
    {'l', "ĹĺĻļĽľ"},
    {'n', "ÑñŃńŅņŇň"},
    {'o', "ÒÓÔÕÖòóôõöŌōŎŏŐő"},
    {'r', "ŔŕŖŗŘř"},
    {'s', "ŚśŜŝŞşŠš"},
    {'t', "ŢţŤť"},
    {'u', "ÙÚÛÜùúûüŨũŪūŬŭŮůŰűŲų"},
    {'w', "Ŵŵ"},
    {'y', "ÝýÿŶŷŸ"},
    {'z', "ŹźŻżŽž"},
};

struct Folded {
  std::string text;
  bool in_no_place = false;
};

// ASCII white space trimmed and each inner run made one blank, A to Z made small,
// the accented letters their letter; any other character, or more than 71, is in
// no place.
inline Folded folded(std::string_view text) {
  Folded out;
  bool blank = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (std::string_view(" \t\n\v\f\r").find(c) != std::string_view::npos) {
      blank = !out.text.empty();
      continue;
    }
    char letter = 0;
    if (static_cast<unsigned char>(c) < 0x80) {
      letter = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
      if (letter < ' ' || letter > '~') {
        letter = 0;
      }
    } else if (i + 1 < text.size()) {
      for (const AccentedLetters& group : kAccented) {
        for (std::size_t at = 0; at < group.accented.size(); at += 2) {
          if (text.substr(i, 2) == group.accented.substr(at, 2)) {
            letter = group.letter;
          }
        }
      }
      ++i;
    }
    if (letter == 0) {
      out.in_no_place = true;
      return out;
    }
    if (blank) {
      out.text += ' ';
    }
    blank = false;
    out.text += letter;
  }
  out.in_no_place = out.text.size() > kMaxLineLength;
  return out;
}

inline bool is_word_char(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

struct Place {
  std::string_view line;
  std::size_t place_start;  // where the place starts in the line
  std::string folded_place;
  std::vector<std::size_t> served;  // word starts outside what it excludes
};

inline std::vector<std::size_t> served_word_starts(const std::string& place) {
  std::vector<std::size_t> served;
  bool excluded = false;
  for (std::size_t at = 0; at < place.size(); ++at) {
    if (place[at] == ')') {
      excluded = false;
    }
    if (!is_word_char(place[at]) || (at > 0 && is_word_char(place[at - 1]))) {
      continue;
    }
    if (!excluded) {
      served.push_back(at);
    }
    std::size_t end = at;
    while (end < place.size() && is_word_char(place[end])) {
      ++end;
    }
    const std::string word = place.substr(at, end - at);
    excluded = excluded || word == "excluding" || word == "excludes" || word == "outside";
  }
  return served;
}

// Every distinct line once folded, the first of each, by a plain walk of the entries.
inline std::vector<Place> places() {
  std::vector<Place> found;
  std::vector<std::string> seen;
  for (const DirectoryEntry& entry : kDirectory.entries()) {
    for (const std::string_view line : entry.lines) {
      const std::string whole = folded(line).text;
      if (std::find(seen.begin(), seen.end(), whole) == seen.end()) {
        seen.push_back(whole);
        const std::size_t start = line.find(" - ") + 3;
        const std::string place = folded(line.substr(start)).text;
        found.push_back({line, start, place, served_word_starts(place)});
      }
    }
  }
  return found;
}

// Optimal string alignment distance, by the whole table.
inline std::size_t edits(std::string_view a, std::string_view b) {
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) {
    for (std::size_t j = 0; j <= b.size(); ++j) {
      if (i == 0 || j == 0) {
        d[i][j] = i + j;
        continue;
      }
      d[i][j] = std::min(
          {d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}

struct Found {
  std::string_view line;
  std::string_view marked;  // the part of the line that matched
};

inline std::string word_at(const std::string& place, std::size_t at) {
  std::size_t end = at;
  while (end < place.size() && is_word_char(place[end])) {
    ++end;
  }
  return place.substr(at, end - at);
}

struct Results {
  std::vector<Found> found;
  bool nearest = false;
};

// The lines that the text finds, each with its first match.
inline Results search_marked(std::string_view text) {
  static const std::vector<Place> all = places();
  Results results;
  std::vector<Found>& found = results.found;
  const Folded wanted = folded(text);
  if (wanted.in_no_place || wanted.text.size() < 2) {
    return results;
  }
  for (const Place& place : all) {
    for (const std::size_t at : place.served) {
      if (place.folded_place.compare(at, wanted.text.size(), wanted.text) == 0) {
        found.push_back(
            {place.line, place.line.substr(place.place_start + at, wanted.text.size())});
        break;
      }
    }
  }
  const bool one_word = std::all_of(wanted.text.begin(), wanted.text.end(),
                                    [](char c) { return c >= 'a' && c <= 'z'; });
  if (!found.empty() || wanted.text.size() < 5 || !one_word) {
    return results;
  }
  const std::size_t limit = wanted.text.size() >= 8 ? 2 : 1;
  for (const Place& place : all) {
    for (const std::size_t at : place.served) {
      const std::string word = word_at(place.folded_place, at);
      // Words whose lengths differ by more than the limit need more edits than it.
      const std::size_t apart = word.size() > wanted.text.size() ? word.size() - wanted.text.size()
                                                                 : wanted.text.size() - word.size();
      if (apart <= limit && edits(wanted.text, word) <= limit) {
        found.push_back({place.line, place.line.substr(place.place_start + at, word.size())});
        break;
      }
    }
  }
  results.nearest = !found.empty();
  return results;
}

inline std::vector<std::string_view> search(std::string_view text) {
  std::vector<std::string_view> lines;
  for (const Found& found : search_marked(text).found) {
    lines.push_back(found.line);
  }
  return lines;
}

}  // namespace orvalen::restated
