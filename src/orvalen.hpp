// Orvalen as a library: the built-in directory of dialling codes, find, forming a
// query from a command tail exactly as the orvalen command does, and find by place.
//
//   #include <orvalen/orvalen.hpp>
//   if (const orvalen::DirectoryEntry* entry = orvalen::lookup("ny")) {
//     for (std::string_view line : entry->lines) { ... }
//   }
//   for (std::string_view line : orvalen::search("boston")) { ... }
#pragma once

#include <string_view>

#include "directory.hpp"
#include "query.hpp"
#include "search.hpp"

namespace orvalen {

// The entry that the orvalen command answers for this code as typed (lower case,
// leading blanks and all); nullptr where it answers "Invalid Code!".
[[nodiscard]] inline const DirectoryEntry* lookup(std::string_view code) {
  return kDirectory.find(form_query(code).text());
}

// The lines whose place holds the text, both folded (white space trimmed and each
// inner run made one blank, A to Z made small): "boston" finds 508's and 617's.
// Exact as stored, in directory order, each once; a text shorter than two
// characters once folded finds nothing.
[[nodiscard]] inline SearchResults search(std::string_view text) { return kPlaces.search(text); }

}  // namespace orvalen
