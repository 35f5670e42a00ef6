// Find by place restated plainly, from its rules alone, for the tests and the fuzz
// target to hold the library's search against: decode and fold by hand, split
// texts and places into words, walk the entries, keep the first of each line once
// folded, look for the text's words at each word start that a place serves, and
// only then for the nearest spelling, by a full table of edits.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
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

// The UTF-8 sequence at i, by its value: its length, or nothing where it is no
// character (a stray or missing continuation, an overlong form, a surrogate, past
// U+10FFFF).
inline std::optional<std::size_t> utf8_length_at(std::string_view text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  if ((lead >= 0x80 && lead < 0xC0) || lead > 0xF7 || i + length > text.size()) {
    return std::nullopt;
  }
  std::uint32_t value = length == 1 ? lead : lead & (0xFFU >> (length + 1));
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0U) != 0x80U) {
      return std::nullopt;
    }
    value = (value << 6U) | (next & 0x3FU);
  }
  const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < least[length] || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) {
    return std::nullopt;
  }
  return length;
}

struct Folded {
  std::string text;  // the words, one blank between each two
  bool in_no_place = false;
};

// Letters and digits kept, A to Z made small and the accented letters their
// letter; every other character ends a word, and the word saint is st. Text that
// is not UTF-8, or that folds to more than 71 characters, is in no place.
inline Folded folded(std::string_view text) {
  Folded out;
  std::string word;
  const auto end_word = [&] {
    if (!word.empty()) {
      if (!out.text.empty()) {
        out.text += ' ';
      }
      out.text.append(word == "saint" ? std::string_view("st") : std::string_view(word));
      word.clear();
    }
  };
  for (std::size_t i = 0; i < text.size();) {
    const std::optional<std::size_t> length = utf8_length_at(text, i);
    if (!length) {
      out.in_no_place = true;
      return out;
    }
    const std::string_view character = text.substr(i, *length);
    i += *length;
    char letter = 0;
    if (character.size() == 1) {
      const char c = character[0];
      letter = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
      const bool word_char = (letter >= 'a' && letter <= 'z') || (letter >= '0' && letter <= '9');
      letter = word_char ? letter : '\0';
    }
    for (const AccentedLetters& group : kAccented) {
      for (std::size_t at = 0; at < group.accented.size(); at += 2) {
        letter = character == group.accented.substr(at, 2) ? group.letter : letter;
      }
    }
    if (letter == 0) {
      end_word();
    } else {
      word += letter;
    }
  }
  end_word();
  out.in_no_place = out.text.size() > kMaxLineLength;
  return out;
}

inline std::vector<std::string> words_of(const std::string& folded) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < folded.size()) {
    const std::size_t end = std::min(folded.find(' ', at), folded.size());
    words.push_back(folded.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

struct PlaceWord {
  std::string text{};  // made small
  std::size_t start = 0;
  std::size_t end = 0;  // in the line
  bool served = false;
};

struct Place {
  std::string_view line;
  std::size_t place_start;  // where the place starts in the line
  std::vector<PlaceWord> words;
};

inline bool is_word_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The place's words, each served unless it stands after "excluding", "excludes"
// or "outside" and before the next ")".
inline std::vector<PlaceWord> place_words(std::string_view line, std::size_t place_start) {
  std::vector<PlaceWord> words;
  bool excluded = false;
  for (std::size_t at = place_start; at < line.size();) {
    if (line[at] == ')') {
      excluded = false;
    }
    if (!is_word_char(line[at])) {
      ++at;
      continue;
    }
    PlaceWord word{.start = at, .served = !excluded};
    for (; at < line.size() && is_word_char(line[at]); ++at) {
      word.text += static_cast<char>(line[at] >= 'A' && line[at] <= 'Z' ? line[at] + 32 : line[at]);
    }
    word.end = at;
    excluded =
        excluded || word.text == "excluding" || word.text == "excludes" || word.text == "outside";
    words.push_back(word);
  }
  return words;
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
        found.push_back({line, start, place_words(line, start)});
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

struct Results {
  std::vector<Found> found;
  bool nearest = false;
};

// Five letters or more, a to z alone: within one edit, or two from eight letters.
inline bool within_nearest(const std::string& wanted, const std::string& word) {
  const bool letters =
      std::all_of(wanted.begin(), wanted.end(), [](char c) { return c >= 'a' && c <= 'z'; });
  return letters && wanted.size() >= 5 && edits(wanted, word) <= (wanted.size() >= 8 ? 2U : 1U);
}

// Where the words match the place from its word k: the end of the match in the
// line, or nothing.
inline std::optional<std::size_t> match_end(const std::vector<std::string>& wanted,
                                            const Place& place, std::size_t k, bool nearest) {
  if (!place.words[k].served || k + wanted.size() > place.words.size()) {
    return std::nullopt;
  }
  std::size_t end = 0;
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    const PlaceWord& word = place.words[k + i];
    const bool last = i + 1 == wanted.size();
    if (last && word.text.starts_with(wanted[i])) {
      end = word.start + wanted[i].size();
    } else if (word.text == wanted[i] || (nearest && within_nearest(wanted[i], word.text))) {
      end = word.end;
    } else {
      return std::nullopt;
    }
  }
  return end;
}

inline void find_in_every_place(const std::vector<Place>& all,
                                const std::vector<std::string>& wanted, bool nearest,
                                std::vector<Found>& found) {
  for (const Place& place : all) {
    for (std::size_t k = 0; k < place.words.size(); ++k) {
      if (const std::optional<std::size_t> end = match_end(wanted, place, k, nearest)) {
        const std::size_t start = place.words[k].start;
        found.push_back({place.line, place.line.substr(start, *end - start)});
        break;
      }
    }
  }
}

// The lines that the text finds, each with its first match.
inline Results search_marked(std::string_view text) {
  static const std::vector<Place> all = places();
  Results results;
  const Folded wanted = folded(text);
  if (wanted.in_no_place || wanted.text.size() < 2) {
    return results;
  }
  const std::vector<std::string> words = words_of(wanted.text);
  find_in_every_place(all, words, false, results.found);
  if (results.found.empty()) {
    find_in_every_place(all, words, true, results.found);
    results.nearest = !results.found.empty();
  }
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
