// Orvalen as a library: the built-in directory of dialling codes, find, and forming
// a query from a command tail exactly as the orvalen command does.
//
//   #include <orvalen/orvalen.hpp>
//   if (const orvalen::DirectoryEntry* entry = orvalen::lookup("ny")) {
//     for (std::string_view line : entry->lines) { ... }
//   }
#pragma once

#include <string_view>

#include "directory.hpp"
#include "query.hpp"

namespace orvalen {

// The entry that the orvalen command answers for this code as typed (lower case,
// leading blanks and all); nullptr where it answers "Invalid Code!".
[[nodiscard]] inline const DirectoryEntry* lookup(std::string_view code) {
  return kDirectory.find(form_query(code).text());
}

}  // namespace orvalen
