// Looks each argument up in orvalen's directory and prints its lines, one per line;
// an argument that is no code is searched for as a place. Then what find gives
// for 212.
#include <iostream>
#include <orvalen/orvalen.hpp>
#include <string_view>

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const orvalen::DirectoryEntry* entry = orvalen::lookup(argv[i]);
    if (entry == nullptr) {
      std::cout << argv[i] << ": no such code\n";
      for (const std::string_view line : orvalen::search(argv[i])) {
        std::cout << "  " << line << '\n';
      }
      continue;
    }
    for (const std::string_view line : entry->lines) {
      std::cout << line << '\n';
    }
  }
  // find: every question at once, as records.
  for (const orvalen::Record& record : orvalen::find("212")) {
    std::cout << record.code << " | " << record.place << " | " << orvalen::name_of(record.kind)
              << '\n';
  }
  std::cout << orvalen::kDirectory.entries().size() << " entries\n";
}
