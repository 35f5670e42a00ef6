// The library module's edge, for JavaScript: the text of a code arrives as UTF-16
// units, as a JavaScript string holds them, pulled from the caller only as far as
// the query needs them; every answer, key and line stays in the module's memory,
// where the caller reads its bytes. A few plain functions, no binding generator.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "answer.hpp"  // the texts of an answer, not its laid-out bytes
#include "answer_lines.hpp"
#include "built_directory.hpp"
#include "built_places.hpp"
#include "command_line.hpp"
#include "directory.hpp"
#include "query.hpp"
#include "search.hpp"

// The caller gives this: the next units of the text, up to capacity of them, copied
// to units; 0 once the text is over.
extern "C" __attribute__((import_module("orvalen"), import_name("read_units"))) std::uint32_t
orvalen_read_units(char16_t* units, std::uint32_t capacity);

namespace orvalen {
namespace {

// The caller's text, a chunk at a time: a long run of leading blanks is read
// through, and nothing after what decides the query is read at all. The caller
// writes the first chunk before it calls find, so that a short text crosses from
// JavaScript to the module and back once.
std::array<char16_t, 64> text_chunk{};

class CallerText {
 public:
  CallerText(std::uint32_t length, std::uint32_t given)
      : size_(std::min<std::size_t>(given, text_chunk.size())),
        left_(length - std::min(length, given)) {}

  unsigned next() {
    if (at_ == size_) {
      if (left_ == 0) {
        return 0;
      }
      const auto wanted = static_cast<std::uint32_t>(std::min(left_, text_chunk.size()));
      size_ = orvalen_read_units(text_chunk.data(), wanted);
      left_ = size_ == wanted ? left_ - wanted : 0;
      at_ = 0;
      if (size_ == 0) {
        return 0;
      }
    }
    return text_chunk[at_++];
  }

 private:
  std::size_t size_;
  std::size_t at_ = 0;
  std::size_t left_;
};

// Up to four units of a short text, from the call's own arguments.
class ArgumentUnits {
 public:
  static constexpr std::size_t kUnits = 4;
  constexpr ArgumentUnits(std::uint32_t length, std::array<unsigned, kUnits> units)
      : units_(units), length_(std::min<std::size_t>(length, kUnits)) {}

  constexpr unsigned next() { return at_ < length_ ? units_[at_++] : 0; }

 private:
  std::array<unsigned, kUnits> units_;
  std::size_t length_;
  std::size_t at_ = 0;
};

// A position in range: an entry's, or the not-found answer's.
std::size_t clamp(std::uint32_t position) {
  return std::min<std::size_t>(position, built::kEntryCount);
}

// The keys alone, laid out at compile time, so that the module holds no other copy
// of the directory than its answers.
struct Key {
  std::array<char, kMaxKeyLength> bytes;
  std::uint8_t size;
};

consteval std::array<Key, built::kEntryCount> lay_out_keys() {
  std::array<Key, built::kEntryCount> keys{};
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::string_view key = built::kEntries[i].key;
    std::copy(key.begin(), key.end(), keys[i].bytes.begin());
    keys[i].size = static_cast<std::uint8_t>(key.size());
  }
  return keys;
}

constexpr std::array<Key, built::kEntryCount> kKeys = lay_out_keys();

// Every entry's lines, each ended by CRLF, back to back, then the not-found
// line's: an answer is the heading (the title line and the empty line) and its
// entry's block. The module holds the heading once, not once for every answer.
consteval std::size_t blocks_size() {
  std::size_t size = 0;
  for_each_answer_lines([&](std::span<const std::string_view> lines) {
    for (const std::string_view line : lines) {
      size += line.size() + kLineEnd.size();
    }
  });
  return size;
}

struct Blocks {
  std::array<char, blocks_size()> bytes;
  std::array<std::uint16_t, kAnswerCount + 1> starts;  // and where the last one ends
  // Where each place's line starts in bytes; it ends at its CR.
  std::array<std::uint16_t, built::kPlaceCount> place_lines;
};

consteval Blocks lay_out_blocks() {
  Blocks blocks{};
  std::size_t end = 0;
  std::size_t block = 0;
  std::size_t line = 0;
  std::size_t place = 0;
  for_each_answer_lines([&](std::span<const std::string_view> lines) {
    blocks.starts[block++] = static_cast<std::uint16_t>(end);
    for (const std::string_view text : lines) {
      if (block <= built::kEntryCount && built::kFirstOfTheirFold[line++]) {
        blocks.place_lines[place++] = static_cast<std::uint16_t>(end);
      }
      for (const char c : text) {
        blocks.bytes[end++] = c;
      }
      for (const char c : kLineEnd) {
        blocks.bytes[end++] = c;
      }
    }
  });
  blocks.starts[block] = static_cast<std::uint16_t>(end);
  return blocks;
}

constexpr Blocks kBlocks = lay_out_blocks();
static_assert(kBlocks.bytes.size() <= UINT16_MAX, "the blocks outgrow their starts");

constexpr std::array<char, kTitleLine.size() + 2 * kLineEnd.size()> lay_out_heading() {
  std::array<char, kTitleLine.size() + 2 * kLineEnd.size()> heading{};
  std::size_t end = 0;
  for (const std::string_view part : {kTitleLine, kLineEnd, kLineEnd}) {
    for (const char c : part) {
      heading[end++] = c;
    }
  }
  return heading;
}

constexpr auto kHeading = lay_out_heading();

std::string_view place_line(std::size_t position) {
  const char* start = kBlocks.bytes.data() + kBlocks.place_lines[position];
  std::size_t size = 0;
  while (start[size] != '\r') {
    ++size;
  }
  return {start, size};
}

// The places folded when the first search needs them, from the lines that the
// answers hold, by the library's own fold: the module carries no second copy of
// the places, only room for them.
built::FoldedPlaces folded_places{};
bool places_folded = false;

PlaceIndex place_index() {
  if (!places_folded) {
    built::fold_places_into(folded_places, [](std::size_t i) { return place_line(i); });
    places_folded = true;
  }
  return built::index_of(folded_places);
}

// The positions of the places that the last search found, in order.
std::array<std::uint16_t, kMaxSearchResults> found_places{};

}  // namespace
}  // namespace orvalen

// Where the caller writes the first units of its text, and how many it may.
extern "C" __attribute__((export_name("text_chunk"))) char16_t* orvalen_text_chunk() {
  return orvalen::text_chunk.data();
}
extern "C" __attribute__((export_name("text_chunk_size"))) std::uint32_t orvalen_text_chunk_size() {
  return static_cast<std::uint32_t>(orvalen::text_chunk.size());
}

// The position that find gives for a text of up to four units, handed over as
// arguments rather than through memory: the common case, a code as typed, in one
// call. Units past length are not read.
extern "C" __attribute__((export_name("find_short"))) std::uint32_t orvalen_find_short(
    std::uint32_t length, std::uint32_t unit0, std::uint32_t unit1, std::uint32_t unit2,
    std::uint32_t unit3) {
  using namespace orvalen;  // NOLINT(google-build-using-namespace)
  const Query query = QueryFormer::form(Utf8Bytes(
      ArgumentUnits(length, {unit0 & 0xFFFFU, unit1 & 0xFFFFU, unit2 & 0xFFFFU, unit3 & 0xFFFFU})));
  return static_cast<std::uint32_t>(find_position(query.text(), built::kPackedKeys, built::kIndex));
}

// The position that find gives for the caller's text of length units, the first
// given of which it wrote to text_chunk(), formed as the orvalen command forms its
// one argument: an entry's, or entry_count() for none.
extern "C" __attribute__((export_name("find"))) std::uint32_t orvalen_find(std::uint32_t length,
                                                                           std::uint32_t given) {
  using namespace orvalen;  // NOLINT(google-build-using-namespace)
  const Query query = QueryFormer::form(Utf8Bytes(CallerText(length, given)));
  return static_cast<std::uint32_t>(find_position(query.text(), built::kPackedKeys, built::kIndex));
}

extern "C" __attribute__((export_name("entry_count"))) std::uint32_t orvalen_entry_count() {
  return orvalen::built::kEntryCount;
}

// The heading of every answer: the title line and the empty line, each ended by
// CRLF.
extern "C" __attribute__((export_name("heading_data"))) const char* orvalen_heading_data() {
  return orvalen::kHeading.data();
}
extern "C" __attribute__((export_name("heading_size"))) std::uint32_t orvalen_heading_size() {
  return static_cast<std::uint32_t>(orvalen::kHeading.size());
}

// The block of lines that follows the heading in the answer at a position: an
// entry's, or the not-found line at entry_count(); each line ended by CRLF.
extern "C" __attribute__((export_name("block_data"))) const char* orvalen_block_data(
    std::uint32_t position) {
  return orvalen::kBlocks.bytes.data() + orvalen::kBlocks.starts[orvalen::clamp(position)];
}
extern "C" __attribute__((export_name("block_size"))) std::uint32_t orvalen_block_size(
    std::uint32_t position) {
  const std::size_t at = orvalen::clamp(position);
  return static_cast<std::uint32_t>(orvalen::kBlocks.starts[at + 1] - orvalen::kBlocks.starts[at]);
}

// An entry's key; nothing past the entries.
extern "C" __attribute__((export_name("key_data"))) const char* orvalen_key_data(
    std::uint32_t position) {
  return position < orvalen::kKeys.size() ? orvalen::kKeys[position].bytes.data() : nullptr;
}
extern "C" __attribute__((export_name("key_size"))) std::uint32_t orvalen_key_size(
    std::uint32_t position) {
  return position < orvalen::kKeys.size() ? orvalen::kKeys[position].size : 0;
}

// Find by place: how many places hold the caller's text of length units (the
// first given of which it wrote to text_chunk()), once folded; their positions
// are then at found_places(), in directory order.
extern "C" __attribute__((export_name("search"))) std::uint32_t orvalen_search(
    std::uint32_t length, std::uint32_t given) {
  using namespace orvalen;  // NOLINT(google-build-using-namespace)
  FoldedText text;
  CallerText units(length, given);
  std::array<char, kMaxUtf8Bytes> bytes{};
  for (std::uint32_t i = 0; i < length && !text.settled(); ++i) {
    const std::size_t size = utf8_of(units.next(), bytes);
    for (std::size_t b = 0; b < size; ++b) {
      text.push(bytes[b]);
    }
  }
  std::uint32_t count = 0;
  place_index().for_each_match(text, [&](std::size_t position) {
    found_places[count++] = static_cast<std::uint16_t>(position);
  });
  return count;
}
extern "C" __attribute__((export_name("found_places"))) const std::uint16_t*
orvalen_found_places() {
  return orvalen::found_places.data();
}

// A place's line, by its position; nothing past the places.
extern "C" __attribute__((export_name("place_line_data"))) const char* orvalen_place_line_data(
    std::uint32_t position) {
  return position < orvalen::built::kPlaceCount ? orvalen::place_line(position).data() : nullptr;
}
extern "C" __attribute__((export_name("place_line_size"))) std::uint32_t orvalen_place_line_size(
    std::uint32_t position) {
  return position < orvalen::built::kPlaceCount
             ? static_cast<std::uint32_t>(orvalen::place_line(position).size())
             : 0;
}
