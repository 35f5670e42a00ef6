// A whole number's line restated plainly, from its rules alone, for the tests and
// the fuzz target to hold the library's reader against: the text trimmed and cut
// with regular expressions, the digits read by a plain walk, the codes looked up
// by walking the directory's entries and the plan's ranges.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <regex>
#include <string>
#include <string_view>

#include "core/data/calling_codes.hpp"
#include "core/directory.hpp"

namespace orvalen::restated {

inline constexpr std::size_t kAreaEntries = 143;
inline constexpr std::size_t kCountryEntriesEnd = 143 + 98;

inline const DirectoryEntry* entry_with_key(std::string_view key, std::size_t from,
                                            std::size_t to) {
  for (std::size_t i = from; i < to; ++i) {
    if (kDirectory.entries()[i].key == key) {
      return &kDirectory.entries()[i];
    }
  }
  return nullptr;
}

inline std::optional<std::string_view> area_line(std::string_view code) {
  const DirectoryEntry* entry = entry_with_key(code, 0, kAreaEntries);
  return entry != nullptr ? std::optional(entry->lines[0]) : std::nullopt;
}

inline std::optional<std::string_view> country_line(std::string_view code) {
  if (const DirectoryEntry* entry = entry_with_key(code, kAreaEntries, kCountryEntriesEnd)) {
    return entry->lines[0];
  }
  const DirectoryEntry* area = entry_with_key(code, 0, kAreaEntries);
  return area != nullptr && area->lines.size() == 2 ? std::optional(area->lines[1]) : std::nullopt;
}

inline bool in_plan(const std::string& code) {
  return std::any_of(
      data::kCallingCodes.begin(), data::kCallingCodes.end(), [&](const data::CodeRange& range) {
        return code.size() == range.first.size() && code >= range.first && code <= range.last;
      });
}

inline std::optional<std::string_view> lookup_number(std::string_view bytes) {
  std::string text(bytes);
  static const std::regex ends(R"(^[ \t\n\v\f\r]+|[ \t\n\v\f\r]+$)");
  static const std::regex tel(R"(^[tT][eE][lL]:[ \t\n\v\f\r]*)");
  static const std::regex extension(R"((x|ext\.?|extension|[#,;])[ \t]*[0-9]{1,6}$)",
                                    std::regex::icase);
  text = std::regex_replace(text, ends, "");
  text = std::regex_replace(text, tel, "");
  text = std::regex_replace(text, extension, "");
  bool international = false;
  for (const std::string_view prefix : {"+", "011", "00"}) {
    if (!international && text.starts_with(prefix)) {
      text.erase(0, prefix.size());
      international = true;
    }
  }
  std::string spaced;  // the wide separators made blanks
  for (std::size_t i = 0; i < text.size();) {
    bool wide = false;
    for (const std::string_view separator :
         {"\u00A0", "\u2009", "\u202F", "\u2010", "\u2011", "\u2012", "\u2013"}) {
      if (!wide && text.compare(i, separator.size(), separator) == 0) {
        spaced += ' ';
        i += separator.size();
        wide = true;
      }
    }
    if (!wide) {
      spaced += text[i++];
    }
  }
  text = spaced;
  std::string digits;
  for (const char c : text) {
    const char small = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    if (c >= '0' && c <= '9') {
      digits += c;
    } else if (small >= 'a' && small <= 'z') {
      const std::size_t given = digits.size() - (digits.starts_with('1') ? 1 : 0);
      if (given < 3) {
        return std::nullopt;
      }
      digits +=
          std::string_view("22233344455566677778889999")[static_cast<std::size_t>(small - 'a')];
    } else if (std::string_view(" \t-.()/").find(c) == std::string_view::npos) {
      return std::nullopt;
    }
  }
  if (international && digits.starts_with('1')) {
    return digits.size() == 4 || digits.size() == 11 ? area_line(digits.substr(1, 3))
                                                     : std::nullopt;
  }
  if (international && !digits.empty() && digits.size() <= 3) {
    return country_line(digits);
  }
  if (international && digits.size() >= 7 && digits.size() <= 15) {
    for (std::size_t length = 1; length <= 3; ++length) {
      if (in_plan(digits.substr(0, length))) {
        return country_line(digits.substr(0, length));
      }
    }
    return std::nullopt;
  }
  if (!international && digits.size() == 10) {
    return area_line(digits.substr(0, 3));
  }
  if (!international && digits.size() == 11 && digits.starts_with('1')) {
    return area_line(digits.substr(1, 3));
  }
  return std::nullopt;
}

}  // namespace orvalen::restated
