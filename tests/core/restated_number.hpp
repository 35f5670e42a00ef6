// A whole number's line restated plainly, from its rules alone, for the tests and
// the fuzz target to hold the library's reader against: the text's forms read in
// one pass over the whole of it, then trimmed and cut with regular expressions,
// the digits read by a plain walk, the codes looked up by walking the
// directory's entries and the plan's ranges.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <utility>

#include "core/data/calling_codes.hpp"
#include "core/directory.hpp"

namespace orvalen::restated {

// Both are indexes into the directory's entries, which are read here as two blocks: 0 to 142 for
// area codes and 143 to 240 for country codes, with later entries never consulted. The sizes are
// written out by hand, so if the entries grow or move, these must follow, or codes are sought in
// the wrong block.
inline constexpr std::size_t kAreaEntries = 143;
inline constexpr std::size_t kCountryEntriesEnd = 143 + 98;

// Searches the half-open range from `from` to `to`, which must lie within the entries. The result
// points into the directory itself, or is null when no key matches.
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
  // A code that is both an area and a country keeps the country as its area entry's second line:
  // 212 gives "212 - Morocco" here.
  const DirectoryEntry* area = entry_with_key(code, 0, kAreaEntries);
  return area != nullptr && area->lines.size() == 2 ? std::optional(area->lines[1]) : std::nullopt;
}

inline bool in_plan(const std::string& code) {
  return std::any_of(
      data::kCallingCodes.begin(), data::kCallingCodes.end(), [&](const data::CodeRange& range) {
        // Comparing as text orders digits correctly only at equal lengths. Without the size test,
        // "212" would fall between "21" and "22".
        return code.size() == range.first.size() && code >= range.first && code <= range.last;
      });
}

// The UTF-8 sequence at `at`, if a well-formed one: its code point and length.
inline std::optional<std::pair<std::uint32_t, std::size_t>> code_point_at(std::string_view text,
                                                                          std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned lead = byte(at);
  // ASCII bytes also get 0, so the caller copies them unchanged. 0xC0 and 0xC1 could only begin
  // overlong forms.
  const std::size_t length = lead >= 0xF0 && lead <= 0xF4   ? 4
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xC2 && lead <= 0xDF ? 2
                                                            : 0;
  if (length == 0 || at + length > text.size()) {
    return std::nullopt;
  }
  // The mask keeps the lead byte's payload bits. For E2 80 94, 0xE2 gives 2, then 0x80, then
  // 0x2014.
  std::uint32_t point = lead & (length == 2 ? 0x1FU : length == 3 ? 0x0FU : 0x07U);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0U) != 0x80U) {
      return std::nullopt;
    }
    point = (point << 6U) | (byte(at + i) & 0x3FU);
  }
  // A value below the least for its length is an overlong form, refused along with surrogates.
  const std::uint32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
  if (point < least || (point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF) {
    return std::nullopt;
  }
  return std::pair{point, length};
}

// The text with each mark that is not read dropped, the fullwidth digits, plus
// and parentheses made ASCII, and every separator outside ASCII made "-"; every
// other byte as it stands.
inline std::string read_forms(std::string_view text) {
  std::string read;
  for (std::size_t at = 0; at < text.size();) {
    const auto point = code_point_at(text, at);
    if (!point) {
      // A malformed byte is kept rather than dropped, so that the digit walk later refuses the
      // text, as for "+44 20\xc2 7946 0958".
      read += text[at++];
      continue;
    }
    const auto [p, length] = *point;
    const bool unread = (p >= 0x200B && p <= 0x200F) || (p >= 0x202A && p <= 0x202E) ||
                        p == 0x2060 || (p >= 0x2066 && p <= 0x2069) || p == 0xFEFF;
    const bool separator = p == 0xA0 || p == 0x2009 || p == 0x202F ||
                           (p >= 0x2010 && p <= 0x2015) || p == 0x2212 || p == 0xFE58 ||
                           p == 0xFE63 || p == 0xFF0D || p == 0x3000;
    if (p >= 0xFF10 && p <= 0xFF19) {
      read += static_cast<char>('0' + (p - 0xFF10));
    } else if (p == 0xFF0B || p == 0xFF08 || p == 0xFF09) {
      read += p == 0xFF0B ? '+' : p == 0xFF08 ? '(' : ')';
    } else if (separator) {
      // Because this becomes "-" and not a blank, it is not trimmed from the ends: a no-break
      // space before "+44" leaves the plus unrecognised and the text without an answer.
      read += '-';
    } else if (!unread) {
      read.append(text.substr(at, length));
    }
    at += length;
  }
  return read;
}

// RFC 3966's parameters, after a URI's first ";": each ext must be 1 to 6 digits.
inline bool parameters_valid(const std::string& parameters) {
  static const std::regex ext_value(R"([0-9]{1,6})");
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = std::min(parameters.find(';', start), parameters.size());
    const std::string parameter = parameters.substr(start, end - start);
    const std::size_t is = parameter.find('=');
    std::string name = parameter.substr(0, is);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    // Only ext is checked; other names pass whatever they hold. "isub=1;ext=1234567" fails on its
    // seven digits, and an ext without "=" fails too.
    if (name == "ext" &&
        (is == std::string::npos || !std::regex_match(parameter.substr(is + 1), ext_value))) {
      return false;
    }
    if (end == parameters.size()) {
      return true;
    }
    start = end + 1;
  }
}

inline std::optional<std::string_view> lookup_number(std::string_view bytes) {
  std::string text = read_forms(bytes);
  // White space at the ends, cut by hand: std::regex takes time that grows as
  // the square of a long run of blanks.
  static constexpr std::string_view kWhite = " \t\n\v\f\r";
  const auto trimmed = [](const std::string& with, bool leading) {
    const std::size_t last = with.find_last_not_of(kWhite);
    if (last == std::string::npos) {
      return std::string();
    }
    const std::size_t first = leading ? with.find_first_not_of(kWhite) : 0;
    return with.substr(first, last + 1 - first);
  };
  static const std::regex tel(R"(^[tT][eE][lL]:[ \t\n\v\f\r]*)");
  static const std::regex label(R"(^[A-Za-z][A-Za-z. \t]*:[ \t\n\v\f\r]*)");
  static const std::regex note(R"(\([^0-9()\n\v\f\r]*\)$)");
  static const std::regex area_code_alone(R"(\([0-9]{3}\))");
  static const std::regex extension(R"((x|ext\.?|extension|[#,;])[ \t]*[0-9]{1,6}$)",
                                    std::regex::icase);
  text = trimmed(text, true);
  const bool uri = std::regex_search(text, tel);
  text = std::regex_replace(text, uri ? tel : label, "");
  if (std::regex_search(text, note)) {
    text = trimmed(std::regex_replace(text, note, ""), false);
  }
  if (const std::size_t parameters = text.find(';'); uri && parameters != std::string::npos) {
    if (!parameters_valid(text.substr(parameters + 1))) {
      return std::nullopt;
    }
    text.erase(parameters);
  }
  if (std::regex_match(text, area_code_alone)) {
    return area_line(text.substr(1, 3));
  }
  text = std::regex_replace(text, extension, "");
  // The first digit a 1, then a separator: North America's code set apart,
  // before an area code.
  const std::size_t first_digit = text.find_first_of("0123456789");
  const bool one_apart =
      first_digit != std::string::npos && first_digit + 1 < text.size() &&
      text[first_digit] == '1' &&
      std::string_view(" \t-.()/").find(text[first_digit + 1]) != std::string_view::npos;
  bool international = false;
  for (const std::string_view prefix : {"+", "011", "00"}) {
    if (!international && text.starts_with(prefix)) {
      text.erase(0, prefix.size());
      international = true;
    }
  }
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
  // +1 or a 1 set apart, then an area code and up to seven digits more.
  if ((international || one_apart) && digits.starts_with('1') && digits.size() >= 4 &&
      digits.size() <= 11) {
    return area_line(digits.substr(1, 3));
  }
  if (international && digits.starts_with('1')) {
    return std::nullopt;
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
