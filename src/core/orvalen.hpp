// Orvalen as a library: the built-in directory of dialling codes, find, forming a
// query from a command tail exactly as the orvalen command does, find by place,
// the line that a whole telephone number leads to, and all three at once.
//
//   #include <orvalen/orvalen.hpp>
//   if (const orvalen::DirectoryEntry* entry = orvalen::lookup("ny")) {
//     for (std::string_view line : entry->lines) { ... }
//   }
//   for (std::string_view line : orvalen::search("boston")) { ... }
//   std::optional<std::string_view> line = orvalen::lookup_number("+44 20 7946 0958");
//   for (const orvalen::Record& record : orvalen::find("212")) { ... }
#pragma once

#include <optional>
#include <string_view>

#include "directory.hpp"
#include "query.hpp"
#include "records.hpp"
#include "search.hpp"

namespace orvalen {

// The entry that the orvalen command answers for this code as typed (lower case,
// leading blanks and all); nullptr where it answers "Invalid Code!".
[[nodiscard]] inline const DirectoryEntry* lookup(std::string_view code) {
  return kDirectory.find(form_query(code).text());
}

// The lines whose place the text finds, both folded (white space trimmed and each
// inner run made one blank, A to Z made small, accented Latin letters made their
// letter): where the text starts a word of the place, outside what the place
// excludes ("boston" finds 617, not 508's "Excluding Boston"); or else, for one
// word of five letters or more, the nearest spelling ("cincinnati" finds 513's
// "Cincinatti"). Exact as stored, in directory order, each once; a text shorter
// than two characters once folded finds nothing. search.hpp has the rules whole.
[[nodiscard]] inline SearchResults search(std::string_view text) { return kPlaces.search(text); }

// The one line that a whole telephone number leads to ("+44 20 7946 0958" gives
// "44 - United Kingdom", "(212) 555-0123" gives 212's first line), or nullopt:
// an international prefix (+, 011 or 00) and a calling code, or a North
// American number of 10 digits, or 11 that start with 1; separators, a "tel:"
// before it, an extension after it and keypad letters (1-800-FLOWERS) allowed.
[[nodiscard]] std::optional<std::string_view> lookup_number(std::string_view text);

// What orvalen-find answers for the text, as records, in its order: from the
// directory, the lines of the entry that lookup() finds, then the line that
// lookup_number() gives, then the lines that search() finds, each line once;
// then from today's numbering plan, the records of the same questions, each
// once. Each record holds the line's code, its place and the whole line, its
// kind ("212 - Morocco" is a country's, "212 - New York City (Includes
// Manhattan)" an area's), how it was found, for a place the spans of it that
// the text matched, and its source; today's records also their region, its
// name and their time zones:
//   orvalen::find("212")[1]: {"212", "Morocco", "212 - Morocco", Kind::kCountry,
//                             FoundBy::kCode, {}, Source::kDirectoryLines}
//   orvalen::find("212", Sources::kTodayOnly)[0]:
//       {"212", "New York, NY", "212 - New York, NY, United States [today]",
//        Kind::kArea, FoundBy::kCode, {}, Source::kTodaysPlan, "US", "United States",
//        {"America/New_York"}}
[[nodiscard]] Records find(std::string_view text, Sources sources = Sources::kBoth);

// The same, into records that the caller keeps for text after text: Records
// holds room for every record that a text can give, several KiB, which a
// caller that answers many texts, or none but one, need not make each time.
void find_into(Records& records, std::string_view text, Sources sources = Sources::kBoth);

}  // namespace orvalen
