#include "core/directory.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/built_directory.hpp"
#include "core/built_places.hpp"
#include "core/loaded_tables.hpp"

namespace orvalen {
namespace {

std::vector<std::string_view> lines_of(std::string_view query) {
  const DirectoryEntry* entry = kDirectory.find(query);
  if (entry == nullptr) {
    return {};
  }
  return {entry->lines.begin(), entry->lines.end()};
}

TEST(Directory, FindsEveryEntryByItsKey) {
  for (const DirectoryEntry& entry : kDirectory.entries()) {
    EXPECT_EQ(kDirectory.find(entry.key), &entry) << entry.key;
  }
}

TEST(Directory, FindsNothingForTextThatIsNoKey) {
  for (const std::string_view query :
       {"",   "4",  "444", "1",  "70", "07", "0212", "2120", "NYC", "212 ",  " 212", "2 12",
        "ny", "Ny", "HI",  "VA", "QC", "NL", "210",  "311",  "999", "\t212", "N",    "Y"}) {
    EXPECT_EQ(kDirectory.find(query), nullptr) << '"' << query << '"';
  }
  EXPECT_EQ(kDirectory.find(std::string_view("NY\0", 3)), nullptr);
}

// A key with any one of its bytes given its top bit is another text: 0xB2 is not
// '2' (0x32), and no byte from 128 up is in any key.
TEST(Directory, AByteWithItsTopBitSetMatchesNothing) {
  for (const DirectoryEntry& entry : kDirectory.entries()) {
    for (std::size_t i = 0; i < entry.key.size(); ++i) {
      std::string key(entry.key);
      key[i] = static_cast<char>(static_cast<unsigned char>(key[i]) | 0x80U);
      EXPECT_EQ(kDirectory.find(key), nullptr) << entry.key << ", byte " << i;
    }
  }
}

struct FoundCase {
  std::string_view query;
  std::vector<std::string_view> lines;
};

TEST(Directory, AnswersWithTheEntrysLinesInOrder) {
  const std::vector<FoundCase> cases = {
      {"212", {"212 - New York City (Includes Manhattan)", "212 - Morocco"}},
      {"505", {"505 - New Mexico", "505 - Nicaraugua"}},
      {"201", {"201 - Northern New Jersey"}},
      {"701", {"701 - North Dakota"}},
      {"800", {"800 - 800 Service"}},
      {"911", {"911 - Emergency"}},
      {"814", {"814 - Western Pennsylvania (Excluding Pittsburgh and surrounding areas)"}},
      {"684", {"684 - American Samoa"}},
      {"7", {"7 - Russia"}},
      {"44", {"44 - United Kingdom"}},
      {"671", {"671 - Guam "}},
      {"33", {"33 - France", "33 - Monaco"}},
      {"39", {"39 - Italy", "39 - San Marino and Vatican City"}},
      {"41", {"41 - Liechtenstein", "41 - Switzerland"}},
      {"MN", {"218 - Northern Minnesota", "507 - Southern Minnesota", "612 - Central Minnesota"}},
      {"NS", {"902 - Nova Scotia and Prince Edward Island"}},
      {"PE", {"902 - Nova Scotia and Prince Edward Island"}},
      {"NM", {"505 - Mew Mexico"}},
      {"ND", {"701 - North Dakota             "}},
      {"PR", {"809 - Peurto Rico"}},
      {"AB", {"403 - Alberta"}},
      {"SK", {"306 - Saskatchewan (Canada)"}},
      {"VI", {"703 - Northern and Western Virginia", "804 - Southeastern Virginia"}},
      {"HA", {"808 - Hawaii"}},
      {"NY",
       {"212 - New York City (Includes Manhattan)", "315 - Central New York (Includes Syracuse)",
        "516 - New York (Only Long Island)", "518 - Upstate New York (Includes Albany)",
        "607 - Upstate New York (Includes Binghamton)", "716 - Western New York",
        "718 - New York City (Excludes Manhattan)", "914 - Upstate New York"}},
  };
  for (const FoundCase& c : cases) {
    EXPECT_EQ(lines_of(c.query), c.lines) << c.query;
  }
  const auto california = lines_of("CA");
  ASSERT_EQ(california.size(), 13U);
  EXPECT_EQ(california.front(), "209 - Central California (Includes Fresno)");
  EXPECT_EQ(california.back(), "916 - Northeastern California");
}

// A region line that reads like an area code's first line is that very text, not a
// copy; only the ten regions with a text of their own differ. Where a text lies is
// what no static_assert can compare, so this stays a test. (The sections' order
// and sizes are proved where the directory is built, and the golden listing below
// pins every line in its place.)
TEST(Directory, RegionLinesShareTheAreaCodeText) {
  std::size_t shared = 0;
  std::size_t own = 0;
  for (const DirectoryEntry& entry : kDirectory.entries().subspan(241)) {
    for (const std::string_view line : entry.lines) {
      const DirectoryEntry* area = kDirectory.find(line.substr(0, 3));
      ASSERT_NE(area, nullptr) << line;
      if (line == area->lines[0]) {
        EXPECT_EQ(line.data(), area->lines[0].data()) << line;
        ++shared;
      } else {
        ++own;
      }
    }
  }
  EXPECT_EQ(shared, 131U);
  EXPECT_EQ(own, 10U);
  EXPECT_EQ(lines_of("NS")[0].data(), lines_of("PE")[0].data());
}

// Every entry in directory order, a row for each line: the key, then the line in
// quotes, so that trailing blanks show.
std::string listing(std::span<const DirectoryEntry> entries) {
  std::ostringstream out;
  for (const DirectoryEntry& entry : entries) {
    for (const std::string_view line : entry.lines) {
      out << entry.key << " \"" << line << "\"\n";
    }
  }
  return out.str();
}

// The golden file pins the whole directory, text and order; its leading '#' lines
// say what it is.
std::string golden_listing() {
  std::ifstream file(ORVALEN_GOLDEN_DIRECTORY, std::ios::binary);
  std::string rows;
  for (std::string row; std::getline(file, row);) {
    if (!row.starts_with('#')) {
      rows += row + '\n';
    }
  }
  return rows;
}

// The library module for JavaScript makes its tables as it loads, by the code
// that the compiler runs to build them; made at run time, they are the same.
TEST(Directory, TablesMadeAtLoadAreTheCompilersOwn) {
  loaded::load();
  EXPECT_EQ(loaded::packed_keys, built::kPackedKeys);
  EXPECT_EQ(loaded::index, built::kIndex);
  EXPECT_EQ(&loaded::places(), &loaded::place_index);
  EXPECT_EQ(loaded::word_starts, built::kWordStarts);
  EXPECT_EQ(loaded::near_runs.firsts, built::kNearRuns.firsts);
  EXPECT_EQ(loaded::near_runs.counts, built::kNearRuns.counts);
  EXPECT_EQ(loaded::near_runs.kinds, built::kNearRuns.kinds);
  EXPECT_EQ(loaded::near_runs.by_length, built::kNearRuns.by_length);
}

TEST(Directory, IsExactlyTheGoldenListing) {
  const std::string golden = golden_listing();
  ASSERT_FALSE(golden.empty()) << "cannot read " << ORVALEN_GOLDEN_DIRECTORY;
  EXPECT_EQ(listing(kDirectory.entries()), golden);
}

}  // namespace
}  // namespace orvalen
