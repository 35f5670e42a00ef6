// The CPython edge, orvalen._core: a str's code points cross to the same core as
// the command's, and the core's lines come back as str objects made once, when
// the module is executed, and shared by every call. A small module on CPython's
// limited API of 3.11 (the stable ABI, abi3: one build serves 3.11 and every
// later CPython), in the multi-phase form (PEP 489) with its objects in
// per-module state, so that every interpreter and every reload gets a module of
// its own.
// Nothing here allocates outside CPython's own calls, so no C++ exception can
// reach CPython.
#define PY_SSIZE_T_CLEAN
#define Py_LIMITED_API 0x030B0000  // 3.11
#include <Python.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <span>
#include <string_view>

#include "core/answer.hpp"
#include "core/built_directory.hpp"
#include "core/directory.hpp"
#include "core/query.hpp"
#include "core/questions.hpp"
#include "core/records.hpp"
#include "core/search.hpp"
#include "orvalen-find/posix_edge.hpp"
#include "version.hpp"

namespace {

using orvalen::kEntryCount;
using orvalen::kPlaceCount;

// The directory's lines, each distinct text once (a region's line is its area
// code's own text, at the same place), and at most this many.
inline constexpr std::size_t kMaxTexts = orvalen::kLineCount;

// A function's answers to the texts it has seen: {text: answer}, and how many
// items (lines or records) the answers hold in all.
struct Memo {
  PyObject* answers;
  Py_ssize_t items;
};

// Where a record's objects stand in the state: the directory's lines, then
// today's records.
inline constexpr std::size_t kTodayRecords = orvalen::today::kRecordCount;
inline constexpr std::size_t kRecordSlots = orvalen::kLineCount + kTodayRecords;

constexpr bool is_today(const orvalen::FoundLine& found) {
  return found.line >= orvalen::Records::kFirstToday;
}
constexpr std::size_t today_record_of(const orvalen::FoundLine& found) {
  return found.line - orvalen::Records::kFirstToday;
}
constexpr std::size_t record_slot(const orvalen::FoundLine& found) {
  return is_today(found) ? orvalen::kLineCount + today_record_of(found) : found.line;
}

// What executing the module makes once: each answer, each entry's lines and its
// (key, lines), and each place's line, all as objects that every call hands out
// again. Each slot owns one reference.
struct State {
  std::array<PyObject*, kEntryCount + 1> answers;  // and the not-found answer
  std::array<PyObject*, kEntryCount> lines;        // tuples of str
  std::array<PyObject*, kPlaceCount> place_lines;  // str, shared with lines
  PyObject* entries;                               // a tuple of (key, lines)
  PyObject* empty;                                 // ()
  // What lookup(), search() and find() answered for short str texts.
  Memo looked_up;  // {text: lines or None}
  Memo searched;   // {text: lines}
  Memo found;      // {text: records}
  Memo found_in_directory;
  Memo found_today;
  // find()'s records: their type, and what every record of a line holds (by
  // record_slot()): its code and place, made when first found, and its line, a
  // directory line's the very str that lookup() gives; for today's records, the
  // region, country and time zones; the names of kinds, sources and of how a
  // line was found.
  PyObject* record_type;
  std::array<PyObject*, kRecordSlots> codes;
  std::array<PyObject*, kRecordSlots> places;
  std::array<PyObject*, kRecordSlots> record_lines;
  std::array<PyObject*, kTodayRecords> regions;
  std::array<PyObject*, kTodayRecords> countries;
  std::array<PyObject*, kTodayRecords> time_zones;
  std::array<PyObject*, 2> kinds;
  std::array<PyObject*, 2> sources;  // interned, as find()'s keyword and its values
  PyObject* source_keyword;
  std::array<PyObject*, 4> found_by;
  // Each record made once, by its line and how it was found: the last made of
  // each, with its mark, which a place's record of another text may change.
  std::array<PyObject*, 4 * kRecordSlots> records;
  std::array<std::uint16_t, 4 * kRecordSlots> record_marks;
};

State& state_of(PyObject* module) { return *static_cast<State*>(PyModule_GetState(module)); }

template <typename Visit>
void for_each_object(State& state, Visit visit) {
  const auto each = [&](auto& objects) {
    for (PyObject*& object : objects) {
      visit(object);
    }
  };
  each(state.answers);
  each(state.lines);
  each(state.place_lines);
  visit(state.entries);
  visit(state.empty);
  visit(state.looked_up.answers);
  visit(state.searched.answers);
  visit(state.found.answers);
  visit(state.found_in_directory.answers);
  visit(state.found_today.answers);
  visit(state.record_type);
  each(state.codes);
  each(state.places);
  each(state.record_lines);
  each(state.regions);
  each(state.countries);
  each(state.time_zones);
  each(state.kinds);
  each(state.sources);
  visit(state.source_keyword);
  each(state.found_by);
  each(state.records);
}

// A str's code points, one at a time; 0 once they are over.
class CodePoints {
 public:
  explicit CodePoints(PyObject* text) : text_(text), size_(PyUnicode_GetLength(text)) {}

  unsigned next() { return at_ < size_ ? PyUnicode_ReadChar(text_, at_++) : 0; }
  [[nodiscard]] bool over() const { return at_ == size_; }

 private:
  PyObject* text_;
  Py_ssize_t size_;
  Py_ssize_t at_ = 0;
};

PyObject* not_a_str(const char* what, PyObject* given) {
  PyObject* name = PyType_GetName(Py_TYPE(given));
  if (name != nullptr) {
    PyErr_Format(PyExc_TypeError, "orvalen: %s is a str, not %.200U", what, name);
    Py_DECREF(name);
  }
  return nullptr;
}

PyObject* new_reference(PyObject* object) {
  Py_INCREF(object);
  return object;
}

// lookup(), search() and find() remember their answer to each str of up to a
// few code points, in a dict of at most kMaxRemembered texts whose answers hold
// at most kMaxRememberedItems lines or records in all (half a MiB of
// references), emptied once full: one dict look-up costs less than reading a
// str's code points through the limited API, and the bounds keep memory small
// whatever the texts. Only an exact str is a key: a subclass's own __eq__ and
// __hash__ would decide the look-up, and could run code or find another text's
// answer.
inline constexpr Py_ssize_t kMaxRemembered = 4096;
inline constexpr Py_ssize_t kMaxRememberedItems = 65536;
inline constexpr Py_ssize_t kMaxRememberedCodeLength = 8;
inline constexpr Py_ssize_t kMaxRememberedPlaceLength = 32;
inline constexpr Py_ssize_t kMaxRememberedFoundLength = 16;

// What the memo holds for the text: a borrowed reference, or nullptr where it
// holds nothing (or the look-up failed, which PyErr_Occurred tells).
PyObject* remembered_in(const Memo& memo, PyObject* text) {
  return PyUnicode_CheckExact(text) != 0 ? PyDict_GetItemWithError(memo.answers, text) : nullptr;
}

// Keeps the answer for a text of up to longest code points, and counts the lines
// or records that a tuple holds; false only where that failed (with Python's
// error set).
bool remember(Memo& memo, PyObject* text, Py_ssize_t longest, PyObject* answer) {
  if (PyUnicode_CheckExact(text) == 0 || PyUnicode_GetLength(text) > longest) {
    return true;
  }
  const Py_ssize_t items = PyTuple_Check(answer) != 0 ? PyTuple_Size(answer) : 0;
  if (PyDict_Size(memo.answers) >= kMaxRemembered || memo.items + items > kMaxRememberedItems) {
    PyDict_Clear(memo.answers);
    memo.items = 0;
  }
  memo.items += items;
  return PyDict_SetItem(memo.answers, text, answer) == 0;
}

// What the memo holds for the text, or else what answer_of() makes for it (a new
// reference), remembered: a new reference, or nullptr with Python's error set.
// Anything but a str is a TypeError that says what the function takes.
template <typename AnswerOf>
PyObject* remembered_answer(Memo& memo, PyObject* text, Py_ssize_t longest, const char* what,
                            AnswerOf answer_of) {
  PyObject* remembered = remembered_in(memo, text);
  if (remembered != nullptr) {
    return new_reference(remembered);
  }
  if (PyErr_Occurred() != nullptr) {
    return nullptr;
  }
  if (!PyUnicode_Check(text)) {
    return not_a_str(what, text);
  }
  PyObject* answer = answer_of();
  if (answer != nullptr && !remember(memo, text, longest, answer)) {
    Py_CLEAR(answer);
  }
  return answer;
}

PyObject* lookup(PyObject* module, PyObject* code) {
  State& state = state_of(module);
  return remembered_answer(state.looked_up, code, kMaxRememberedCodeLength, "a code", [&] {
    const std::size_t position = orvalen::position_of(CodePoints(code));
    return new_reference(position < kEntryCount ? state.lines[position] : Py_None);
  });
}

PyObject* answer(PyObject* module, PyObject* code) {
  if (!PyUnicode_Check(code)) {
    return not_a_str("a code", code);
  }
  return new_reference(state_of(module).answers[orvalen::position_of(CodePoints(code))]);
}

// The lines whose place the text finds, as the core finds them: a new tuple, or
// the empty one.
PyObject* search_lines(const State& state, PyObject* text) {
  std::array<std::uint16_t, orvalen::kMaxSearchResults> found{};
  std::size_t count = 0;
  orvalen::for_each_place_found(orvalen::fold(CodePoints(text)),
                                [&](std::size_t place, orvalen::Mark /*unused*/) {
                                  found[count++] = static_cast<std::uint16_t>(place);
                                });
  if (count == 0) {
    return new_reference(state.empty);
  }
  PyObject* lines = PyTuple_New(static_cast<Py_ssize_t>(count));
  if (lines == nullptr) {
    return nullptr;
  }
  for (std::size_t i = 0; i < count; ++i) {
    PyTuple_SetItem(lines, static_cast<Py_ssize_t>(i), new_reference(state.place_lines[found[i]]));
  }
  return lines;
}

PyObject* search(PyObject* module, PyObject* text) {
  State& state = state_of(module);
  return remembered_answer(state.searched, text, kMaxRememberedPlaceLength, "a place to search for",
                           [&] { return search_lines(state, text); });
}

PyObject* lookup_number(PyObject* module, PyObject* number) {
  if (!PyUnicode_Check(number)) {
    return not_a_str("a telephone number", number);
  }
  const orvalen::LineAt at = orvalen::number_line_of(CodePoints(number));
  if (!at.found()) {
    Py_RETURN_NONE;
  }
  return new_reference(PyTuple_GetItem(state_of(module).lines[at.entry], at.line));
}

// A new object that takes the references it is given, made by make() and filled
// by set(object, i, item); where any is missing, or the object cannot be made,
// none is kept and there is no object.
template <typename Make, typename Set>
PyObject* holding(std::span<PyObject* const> items, Make make, Set set) {
  const bool whole = std::find(items.begin(), items.end(), nullptr) == items.end();
  PyObject* made = whole ? make() : nullptr;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (made != nullptr) {
      set(made, static_cast<Py_ssize_t>(i), items[i]);
    } else {
      Py_XDECREF(items[i]);
    }
  }
  return made;
}

PyObject* tuple_of(std::span<PyObject* const> items) {
  return holding(
      items, [&] { return PyTuple_New(static_cast<Py_ssize_t>(items.size())); },
      [](PyObject* tuple, Py_ssize_t i, PyObject* item) { PyTuple_SetItem(tuple, i, item); });
}

// ---- find() ----

// A new str of the text; a new reference to the str in slot, made from text on
// first use.
PyObject* str_of(std::string_view text);
PyObject* str_in(PyObject*& slot, std::string_view text);

// How many code points the first bytes of a place's UTF-8 hold: each byte but
// a continuation byte begins one.
Py_ssize_t code_points_in(std::string_view place, std::size_t bytes) {
  return std::count_if(place.begin(), place.begin() + static_cast<std::ptrdiff_t>(bytes),
                       [](char c) { return (static_cast<unsigned char>(c) & 0xC0U) != 0x80U; });
}

// The spans of the place that the text matched, as ((start, end), ...) in code
// points.
PyObject* marks_of(const orvalen::Record& record, PyObject* empty) {
  if (record.marks.empty()) {
    return new_reference(empty);
  }
  PyObject* marks = PyTuple_New(static_cast<Py_ssize_t>(record.marks.size()));
  for (std::size_t i = 0; marks != nullptr && i < record.marks.size(); ++i) {
    PyObject* span = Py_BuildValue("(nn)", code_points_in(record.place, record.marks[i].start),
                                   code_points_in(record.place, record.marks[i].end));
    if (span == nullptr) {
      Py_CLEAR(marks);
      break;
    }
    PyTuple_SetItem(marks, static_cast<Py_ssize_t>(i), span);
  }
  return marks;
}

// A new reference to the tuple of a today record's time zones, made on first use.
PyObject* time_zones_in(PyObject*& slot, const orvalen::TimeZones& zones) {
  if (slot == nullptr) {
    std::array<PyObject*, orvalen::today::kMaxZonesOfRecord> names{};
    for (std::size_t i = 0; i < zones.size(); ++i) {
      names[i] = str_of(zones[i]);
    }
    slot = tuple_of(std::span(names).first(zones.size()));
  }
  Py_XINCREF(slot);
  return slot;
}

// What a record adds to a line: its source, and where it is today's, its region,
// its country (None for a code of no country) and its time zones; for a
// directory line None, None and ().
std::array<PyObject*, 4> source_fields_of(State& state, const orvalen::FoundLine& found,
                                          const orvalen::Record& record) {
  PyObject* const source = new_reference(state.sources[static_cast<std::size_t>(record.source)]);
  if (!is_today(found)) {
    return {source, new_reference(Py_None), new_reference(Py_None), new_reference(state.empty)};
  }
  const std::size_t today = today_record_of(found);
  return {source, str_in(state.regions[today], record.region),
          record.country.empty() ? new_reference(Py_None)
                                 : str_in(state.countries[today], record.country),
          time_zones_in(state.time_zones[today], record.time_zones)};
}

// A new reference to a record's line: a directory line's made as the module is,
// a today record's on first use.
PyObject* line_of(State& state, const orvalen::FoundLine& found, const orvalen::Record& record) {
  PyObject*& line = state.record_lines[record_slot(found)];
  return is_today(found) ? str_in(line, record.line) : new_reference(line);
}

// One record: a new Record whose fields take the references they are given; none
// where any is missing.
PyObject* record_of(State& state, const orvalen::FoundLine& found, const orvalen::Record& record) {
  const std::size_t slot = record_slot(found);
  const std::array<PyObject*, 4> added = source_fields_of(state, found, record);
  const std::array<PyObject*, 10> fields = {
      str_in(state.codes[slot], record.code),
      str_in(state.places[slot], record.place),
      line_of(state, found, record),
      new_reference(state.kinds[static_cast<std::size_t>(record.kind)]),
      new_reference(state.found_by[static_cast<std::size_t>(record.found_by)]),
      marks_of(record, state.empty),
      added[0],
      added[1],
      added[2],
      added[3],
  };
  return holding(
      fields,
      [&] {
        return PyStructSequence_New(
            reinterpret_cast<PyTypeObject*>(state.record_type));  // NOLINT(*-reinterpret-cast)
      },
      PyStructSequence_SetItem);
}

// A new reference to the record of this line as found: the one made before,
// where its mark is the same.
// The record is made only where none was: most texts find records made before.
PyObject* remembered_record(State& state, const orvalen::Records& records, std::size_t i) {
  const orvalen::FoundLine& found = records.lines()[i];
  const std::size_t slot =
      static_cast<std::size_t>(found.found_by) * kRecordSlots + record_slot(found);
  const auto mark = static_cast<std::uint16_t>(found.mark_start | found.mark_size << 8U);
  PyObject*& made = state.records[slot];
  if (made == nullptr || state.record_marks[slot] != mark) {
    PyObject* fresh = record_of(state, found, records[i]);
    if (fresh == nullptr) {
      return nullptr;
    }
    Py_XDECREF(made);
    made = fresh;
    state.record_marks[slot] = mark;
  }
  Py_INCREF(made);
  return made;
}

// find()'s records for the text from the sources asked, as the core finds them:
// a new tuple.
template <orvalen::Sources kSources>
PyObject* found_records(State& state, PyObject* text) {
  const orvalen::Records found =
      orvalen::find_records_of<kSources>(CodePoints(text), orvalen::built::kLines);
  PyObject* records = PyTuple_New(static_cast<Py_ssize_t>(found.size()));
  for (std::size_t i = 0; records != nullptr && i < found.size(); ++i) {
    PyObject* record = remembered_record(state, found, i);
    if (record == nullptr) {
      Py_CLEAR(records);
      break;
    }
    PyTuple_SetItem(records, static_cast<Py_ssize_t>(i), record);
  }
  return records;
}

// The str is this name: the very object, as a name written in the caller's
// code is, being interned as the module's own names are; else by its text.
bool is_name(PyObject* str, PyObject* name, const char* text) {
  return str == name || PyUnicode_CompareWithASCIIString(str, text) == 0;
}

// The sources that find()'s keyword asks: both for None, else the one it names;
// false where it names none (with Python's error set).
bool read_sources(const State& state, PyObject* source, orvalen::Sources& sources) {
  if (source == Py_None) {
    sources = orvalen::Sources::kBoth;
    return true;
  }
  if (!PyUnicode_Check(source)) {
    not_a_str("find()'s source", source);
    return false;
  }
  for (const orvalen::Source one :
       {orvalen::Source::kDirectoryLines, orvalen::Source::kTodaysPlan}) {
    // A name is a literal, so its view ends where its C string does.
    if (is_name(source, state.sources[static_cast<std::size_t>(one)],
                orvalen::name_of(one).data())) {
      sources = one == orvalen::Source::kTodaysPlan ? orvalen::Sources::kTodayOnly
                                                    : orvalen::Sources::kDirectoryOnly;
      return true;
    }
  }
  PyErr_Format(PyExc_ValueError, "orvalen: find()'s source is 'directory' or 'today', not %R",
               source);
  return false;
}

// find(text, /, *, source=None)'s arguments; false where they are not that.
bool read_find_arguments(const State& state, PyObject* const* arguments, Py_ssize_t count,
                         PyObject* keywords, PyObject*& text, orvalen::Sources& sources) {
  const Py_ssize_t keyword_count = keywords != nullptr ? PyTuple_Size(keywords) : 0;
  const bool source_given =
      keyword_count == 1 && is_name(PyTuple_GetItem(keywords, 0), state.source_keyword, "source");
  if (count != 1 || keyword_count > (source_given ? 1 : 0)) {
    PyErr_SetString(PyExc_TypeError,
                    "orvalen: find() takes one text, and source='directory' or 'today' by name");
    return false;
  }
  text = arguments[0];
  return read_sources(state, source_given ? arguments[1] : Py_None, sources);
}

// A new list each call, which the caller may change: of the records that it
// remembers for the text, or that the core finds.
PyObject* find(PyObject* module, PyObject* const* arguments, Py_ssize_t count, PyObject* keywords) {
  State& state = state_of(module);
  PyObject* text = nullptr;
  orvalen::Sources sources = orvalen::Sources::kBoth;
  if (!read_find_arguments(state, arguments, count, keywords, text, sources)) {
    return nullptr;
  }
  const auto remembered = [&](Memo& memo, auto find_records) {
    return remembered_answer(memo, text, kMaxRememberedFoundLength, "a text to find",
                             [&] { return find_records(state, text); });
  };
  PyObject* records =
      sources == orvalen::Sources::kBoth
          ? remembered(state.found, found_records<orvalen::Sources::kBoth>)
      : sources == orvalen::Sources::kTodayOnly
          ? remembered(state.found_today, found_records<orvalen::Sources::kTodayOnly>)
          : remembered(state.found_in_directory, found_records<orvalen::Sources::kDirectoryOnly>);
  if (records == nullptr) {
    return nullptr;
  }
  PyObject* list = PySequence_List(records);
  Py_DECREF(records);
  return list;
}

// ---- find_all() ----

// find_all() takes its texts a batch at a time: each batch's texts read with
// the interpreter's lock held, found without it (so that other threads run
// meanwhile), then made rows with it again. Beyond the rows made, memory holds
// one batch's texts and records.
inline constexpr std::size_t kBatchTexts = 1024;

// The columns of find_all()'s rows, in order, after the text's position where
// every record is a row.
inline constexpr std::array<const char*, 8> kRowColumns = {
    "code", "place", "kind", "found_by", "source", "region", "country", "time_zone"};

// What a batch holds: its texts (each a reference held, and its UTF-8 bytes),
// the records that each found, and a room for finding.
struct Batch {
  std::array<PyObject*, kBatchTexts> texts;
  std::array<std::string_view, kBatchTexts> bytes;
  // A text's own UTF-8, made here where CPython's cannot be (a lone surrogate),
  // as the core's reading of code points makes it; freed with the batch.
  std::array<char*, kBatchTexts> made_bytes;
  std::array<std::size_t, kBatchTexts + 1> first_found;  // each text's, in found
  std::size_t count = 0;
  orvalen::FoundLine* found = nullptr;
  std::size_t found_room = 0;
  std::size_t kept = 0;
  orvalen::Records records;
};

// A lone surrogate's text as the core reads code points into UTF-8 bytes: a new
// buffer of PyMem_Malloc, or nullptr (with Python's error set).
char* made_utf8_of(PyObject* text, std::size_t& size) {
  const Py_ssize_t length = PyUnicode_GetLength(text);
  auto* const made = static_cast<char*>(
      PyMem_Malloc(static_cast<std::size_t>(length) * orvalen::kMaxUtf8Bytes + 1));
  if (made == nullptr) {
    PyErr_NoMemory();
    return nullptr;
  }
  orvalen::Utf8Bytes bytes{CodePoints(text)};
  size = 0;
  while (!bytes.over()) {
    made[size++] = bytes.next();
  }
  return made;
}

void empty_batch(Batch& batch) {
  for (std::size_t i = 0; i < batch.count; ++i) {
    Py_DECREF(batch.texts[i]);
    PyMem_Free(batch.made_bytes[i]);
  }
  batch.count = 0;
}

// Takes the next text into the batch; false where it is not a str (a TypeError
// naming its position) or its bytes could not be had.
bool take_text(Batch& batch, PyObject* text, Py_ssize_t position) {
  if (!PyUnicode_Check(text)) {
    PyObject* name = PyType_GetName(Py_TYPE(text));
    if (name != nullptr) {
      PyErr_Format(PyExc_TypeError, "orvalen: find_all() takes str texts, not %.200U (at %zd)",
                   name, position);
      Py_DECREF(name);
    }
    Py_DECREF(text);
    return false;
  }
  const std::size_t at = batch.count;
  Py_ssize_t size = 0;
  const char* utf8 = PyUnicode_AsUTF8AndSize(text, &size);
  batch.made_bytes[at] = nullptr;
  if (utf8 == nullptr) {
    // Only a lone surrogate stops CPython's UTF-8; the core reads it as it is.
    PyErr_Clear();
    std::size_t made_size = 0;
    batch.made_bytes[at] = made_utf8_of(text, made_size);
    if (batch.made_bytes[at] == nullptr) {
      Py_DECREF(text);
      return false;
    }
    utf8 = batch.made_bytes[at];
    size = static_cast<Py_ssize_t>(made_size);
  }
  batch.texts[at] = text;
  batch.bytes[at] = {utf8, static_cast<std::size_t>(size)};
  batch.count = at + 1;
  return true;
}

// The most records that one text may keep: all it finds, or its first alone.
constexpr std::size_t most_kept(bool every) { return every ? orvalen::Records::kCapacity : 1; }

// Finds the batch's texts from the one at, with no Python object touched, so
// that the interpreter's lock may be released, keeping each text's records (its
// first only, where that is all that is asked); stops before a text whose
// records might not have room. Where it stopped.
template <orvalen::Sources kSources>
std::size_t find_batch(Batch& batch, std::size_t at, bool every) {
  const std::size_t most = most_kept(every);
  for (; at < batch.count && batch.kept + most <= batch.found_room; ++at) {
    batch.first_found[at] = batch.kept;
    orvalen::find_records_into<kSources>(batch.records, batch.bytes[at], orvalen::built::kLines);
    const std::span<const orvalen::FoundLine> lines = batch.records.lines();
    const std::size_t keeping = std::min(lines.size(), most);
    std::copy_n(lines.begin(), keeping, batch.found + batch.kept);
    batch.kept += keeping;
  }
  batch.first_found[at] = batch.kept;
  return at;
}

// Room for the records of at least one more text, made with the lock held;
// false (with Python's error set) where it cannot be had.
bool grow_found(Batch& batch, bool every) {
  const std::size_t most = most_kept(every);
  const std::size_t room = std::max({2 * batch.found_room, batch.kept + most, kBatchTexts});
  auto* const grown = static_cast<orvalen::FoundLine*>(
      PyMem_Realloc(batch.found, room * sizeof(orvalen::FoundLine)));
  if (grown == nullptr) {
    PyErr_NoMemory();
    return false;
  }
  batch.found = grown;
  batch.found_room = room;
  return true;
}

// Every text of the batch found, the lock released while the core works.
template <orvalen::Sources kSources>
bool find_whole_batch(Batch& batch, bool every) {
  batch.kept = 0;
  std::size_t at = 0;
  for (;;) {
    PyThreadState* const released = PyEval_SaveThread();
    at = find_batch<kSources>(batch, at, every);
    PyEval_RestoreThread(released);
    if (at == batch.count) {
      return true;
    }
    if (!grow_found(batch, every)) {
      return false;
    }
  }
}

// Where each column's field stands in a Record, and where its time zones do.
inline constexpr std::array<Py_ssize_t, kRowColumns.size() - 1> kRecordFieldOfColumn = {0, 1, 3, 4,
                                                                                        6, 7, 8};
inline constexpr Py_ssize_t kTimeZonesField = 9;

// Appends one row to the columns: the fields of the record that find() makes
// for this line as found (the very objects), its first time zone last; or None
// in each where there is no record. False where that failed (with Python's
// error set).
bool append_row(State& state, Batch& batch, std::span<PyObject* const> columns,
                const orvalen::FoundLine* found) {
  PyObject* record = nullptr;
  if (found != nullptr) {
    batch.records.start_over(orvalen::built::kLines, &orvalen::today::kTodayTables);
    batch.records.add(*found);
    record = remembered_record(state, batch.records, 0);
    if (record == nullptr) {
      return false;
    }
  }
  const auto field = [&](std::size_t column) {
    if (record == nullptr) {
      return Py_None;
    }
    if (column < kRecordFieldOfColumn.size()) {
      return PyStructSequence_GetItem(record, kRecordFieldOfColumn[column]);
    }
    PyObject* zones = PyStructSequence_GetItem(record, kTimeZonesField);
    return PyTuple_Size(zones) > 0 ? PyTuple_GetItem(zones, 0) : Py_None;
  };
  bool ok = true;
  for (std::size_t c = 0; c < kRowColumns.size() && ok; ++c) {
    ok = PyList_Append(columns[c], field(c)) == 0;
  }
  Py_XDECREF(record);
  return ok;
}

// The batch's rows, appended to the columns (the position's first where every
// record is a row); false where that failed.
bool append_rows(State& state, Batch& batch, std::span<PyObject* const> columns, bool every,
                 Py_ssize_t first_position) {
  for (std::size_t i = 0; i < batch.count; ++i) {
    const std::size_t first = batch.first_found[i];
    const std::size_t end = batch.first_found[i + 1];
    if (!every) {
      if (!append_row(state, batch, columns, first < end ? &batch.found[first] : nullptr)) {
        return false;
      }
      continue;
    }
    for (std::size_t r = first; r < end; ++r) {
      PyObject* position = PyLong_FromSsize_t(first_position + static_cast<Py_ssize_t>(i));
      const bool appended = position != nullptr && PyList_Append(columns[0], position) == 0;
      Py_XDECREF(position);
      if (!appended || !append_row(state, batch, columns.subspan(1), &batch.found[r])) {
        return false;
      }
    }
  }
  return true;
}

// A new dict of the columns' names to new lists; nullptr where it cannot be made.
PyObject* new_columns(std::array<PyObject*, kRowColumns.size() + 1>& lists, bool every) {
  PyObject* columns = PyDict_New();
  std::size_t c = 0;
  const auto add = [&](const char* name) {
    lists[c] = PyList_New(0);
    const bool added = lists[c] != nullptr && PyDict_SetItemString(columns, name, lists[c]) == 0;
    Py_XDECREF(lists[c]);  // the dict holds it
    ++c;
    return added;
  };
  bool ok = columns != nullptr && (!every || add("position"));
  for (const char* name : kRowColumns) {
    ok = ok && add(name);
  }
  if (!ok) {
    Py_XDECREF(columns);
    return nullptr;
  }
  return columns;
}

template <orvalen::Sources kSources>
PyObject* find_all_of(State& state, PyObject* iterator, Batch& batch, bool every) {
  std::array<PyObject*, kRowColumns.size() + 1> lists{};
  PyObject* columns = new_columns(lists, every);
  const std::span<PyObject* const> row_columns(lists.data(), kRowColumns.size() + (every ? 1 : 0));
  Py_ssize_t position = 0;
  bool ok = columns != nullptr;
  bool more = true;
  while (ok && more) {
    const Py_ssize_t batch_start = position;
    while (batch.count < kBatchTexts) {
      PyObject* text = PyIter_Next(iterator);
      if (text == nullptr) {
        more = false;
        break;
      }
      if (!take_text(batch, text, position++)) {
        ok = false;
        break;
      }
    }
    ok = ok && PyErr_Occurred() == nullptr;
    ok = ok && find_whole_batch<kSources>(batch, every);
    ok = ok && append_rows(state, batch, row_columns, every, batch_start);
    empty_batch(batch);
  }
  if (!ok) {
    Py_XDECREF(columns);
    return nullptr;
  }
  return columns;
}

// find_all(texts, source, every): the package's find_all() checks the keywords.
PyObject* find_all(PyObject* module, PyObject* const* arguments, Py_ssize_t count) {
  State& state = state_of(module);
  orvalen::Sources sources = orvalen::Sources::kBoth;
  if (count != 3) {
    return PyErr_Format(PyExc_TypeError, "orvalen: find_all(texts, source, every)");
  }
  const int every = PyObject_IsTrue(arguments[2]);
  if (every < 0 || !read_sources(state, arguments[1], sources)) {
    return nullptr;
  }
  PyObject* iterator = PyObject_GetIter(arguments[0]);
  if (iterator == nullptr) {
    return nullptr;
  }
  auto* const batch = static_cast<Batch*>(PyMem_Malloc(sizeof(Batch)));
  if (batch == nullptr) {
    Py_DECREF(iterator);
    return PyErr_NoMemory();
  }
  new (batch) Batch;
  PyObject* columns =
      sources == orvalen::Sources::kBoth
          ? find_all_of<orvalen::Sources::kBoth>(state, iterator, *batch, every != 0)
      : sources == orvalen::Sources::kTodayOnly
          ? find_all_of<orvalen::Sources::kTodayOnly>(state, iterator, *batch, every != 0)
          : find_all_of<orvalen::Sources::kDirectoryOnly>(state, iterator, *batch, every != 0);
  empty_batch(*batch);
  PyMem_Free(batch->found);
  PyMem_Free(batch);
  Py_DECREF(iterator);
  return columns;
}

PyObject* entries(PyObject* module, PyObject* /*unused*/) {
  return new_reference(state_of(module).entries);
}

// A list of bytes, read as the command's separate arguments.
class ByteArguments {
 public:
  explicit ByteArguments(PyObject* list) : list_(list) {}
  [[nodiscard]] std::size_t size() const { return static_cast<std::size_t>(PyList_Size(list_)); }
  const char* operator[](std::size_t i) const {
    return PyBytes_AsString(PyList_GetItem(list_, static_cast<Py_ssize_t>(i)));
  }

 private:
  PyObject* list_;
};

// The command's answer to these arguments, exactly as the native command forms
// it (each argument's bytes, joined by one blank): for python -m orvalen.
PyObject* command_answer(PyObject* /*module*/, PyObject* arguments) {
  const auto all_bytes = [&] {
    for (Py_ssize_t i = 0; i < PyList_Size(arguments); ++i) {
      if (!PyBytes_Check(PyList_GetItem(arguments, i))) {
        return false;
      }
    }
    return true;
  };
  if (!PyList_Check(arguments) || !all_bytes()) {
    return PyErr_Format(PyExc_TypeError, "orvalen: the arguments are a list of bytes");
  }
  const orvalen::Query query = orvalen::form_query_from_arguments(ByteArguments(arguments));
  const std::string_view bytes = orvalen::answer_of_query(query.text());
  return PyBytes_FromStringAndSize(bytes.data(), static_cast<Py_ssize_t>(bytes.size()));
}

// orvalen-find's whole run on this process's standard input, output and error,
// for these bytes arguments, as the native command runs it: for
// python -m orvalen.find. Its exit status.
PyObject* find_main(PyObject* /*module*/, PyObject* arguments) {
  if (!PyList_Check(arguments)) {
    return PyErr_Format(PyExc_TypeError, "orvalen: the arguments are a list of bytes");
  }
  // A tuple of the list as it is now, holding each bytes object for the run: the
  // run waits on standard input with other threads free to change the list.
  PyObject* held = PyList_AsTuple(arguments);
  if (held == nullptr) {
    return nullptr;
  }
  const Py_ssize_t count = PyTuple_Size(held);
  auto* const pointers = static_cast<const char**>(
      PyMem_Malloc(sizeof(const char*) * static_cast<std::size_t>(count + 1)));
  if (pointers == nullptr) {
    Py_DECREF(held);
    return PyErr_NoMemory();
  }
  bool all_bytes = true;
  for (Py_ssize_t i = 0; i < count && all_bytes; ++i) {
    PyObject* argument = PyTuple_GetItem(held, i);
    all_bytes = PyBytes_Check(argument) != 0;
    pointers[i] = all_bytes ? PyBytes_AsString(argument) : nullptr;
  }
  // The run works in the process's one room (find_command::process_room), so one run at
  // a time, whatever the thread or interpreter; a second is refused, not raced.
  static std::atomic<bool> running{false};
  const bool ours = all_bytes && !running.exchange(true);
  int status = 0;
  if (ours) {
    Py_BEGIN_ALLOW_THREADS status =
        orvalen::find_command::run_posix({pointers, static_cast<std::size_t>(count)}, 0, 1, 2);
    Py_END_ALLOW_THREADS running.store(false);
  }
  PyMem_Free(static_cast<void*>(pointers));
  Py_DECREF(held);
  if (!all_bytes) {
    return PyErr_Format(PyExc_TypeError, "orvalen: the arguments are a list of bytes");
  }
  if (!ours) {
    return PyErr_Format(PyExc_RuntimeError,
                        "orvalen: orvalen-find is already running in this process");
  }
  return PyLong_FromLong(status);
}

// ---- Made once, when the module is executed ----

// The directory's texts are ASCII, today's plan's UTF-8.
PyObject* str_of(std::string_view text) {
  return PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "strict");
}

PyObject* str_in(PyObject*& slot, std::string_view text) {
  if (slot == nullptr) {
    slot = str_of(text);
  }
  Py_XINCREF(slot);
  return slot;
}

// The type of find()'s records: orvalen.Record, a named tuple made in C, as
// os.stat_result is, so that a record is immutable, reads by name and
// unpacks as a tuple.
PyStructSequence_Field record_fields[] = {
    {"code", "the line's code as written: '212'"},
    {"place", "the text after its ' - ': 'Morocco'"},
    {"line", "the whole line: '212 - Morocco'"},
    {"kind", "'country' for a country's line, 'area' for every other"},
    {"found_by", "'code', 'number', 'place' or 'near' (only the nearest spelling)"},
    {"marks", "the spans of place that the text matched: ((start, end), ...) in code points"},
    {"source", "'directory', or 'today' for a record of today's numbering plan"},
    {"region", "today's: the region, ISO 3166-1 alpha-2 ('US'), '001' for a code of no country"},
    {"country", "today's: the region's English name ('United States'); None for no country"},
    {"time_zones", "today's: the region's time zones, IANA names; () for a directory line"},
    {nullptr, nullptr},
};

// The tuple is every field, as a named tuple's is: its repr shows them all, and
// json.dumps keeps them all. The package adds the rest of a named tuple's API
// (_fields, _asdict, _replace, _make).
PyStructSequence_Desc record_description = {
    "orvalen.Record",
    "A record that find() found: what it is, where it is from, and how the text found it.",
    record_fields,
    10,
};

bool make_record_state(State& state) {
  state.record_type = reinterpret_cast<PyObject*>(  // NOLINT(*-reinterpret-cast)
      PyStructSequence_NewType(&record_description));
  for (const orvalen::Kind kind : {orvalen::Kind::kArea, orvalen::Kind::kCountry}) {
    state.kinds[static_cast<std::size_t>(kind)] = str_of(orvalen::name_of(kind));
  }
  for (const orvalen::Source source :
       {orvalen::Source::kDirectoryLines, orvalen::Source::kTodaysPlan}) {
    state.sources[static_cast<std::size_t>(source)] =
        PyUnicode_InternFromString(orvalen::name_of(source).data());
  }
  state.source_keyword = PyUnicode_InternFromString("source");
  for (const orvalen::FoundBy found_by : {orvalen::FoundBy::kCode, orvalen::FoundBy::kNumber,
                                          orvalen::FoundBy::kPlace, orvalen::FoundBy::kNear}) {
    state.found_by[static_cast<std::size_t>(found_by)] = str_of(orvalen::name_of(found_by));
  }
  return state.record_type != nullptr &&
         std::find(state.kinds.begin(), state.kinds.end(), nullptr) == state.kinds.end() &&
         std::find(state.sources.begin(), state.sources.end(), nullptr) == state.sources.end() &&
         state.source_keyword != nullptr &&
         std::find(state.found_by.begin(), state.found_by.end(), nullptr) == state.found_by.end();
}

// One str for each distinct text of the directory, found by where the text lies:
// the texts sorted by address, so that a line's str is found by a binary search.
class Texts {
 public:
  Texts() {
    for (const orvalen::DirectoryEntry& entry : orvalen::kDirectory.entries()) {
      for (const std::string_view line : entry.lines) {
        texts_[count_++] = line.data();
      }
    }
    std::sort(texts_.begin(), texts_.begin() + count_, std::less<>());
    count_ = static_cast<std::size_t>(std::unique(texts_.begin(), texts_.begin() + count_) -
                                      texts_.begin());
  }
  Texts(const Texts&) = delete;
  Texts& operator=(const Texts&) = delete;
  ~Texts() {
    for (PyObject* str : strs_) {
      Py_XDECREF(str);
    }
  }

  // A new reference to the line's str, made on first use; nullptr where it cannot
  // be made.
  PyObject* str_for(std::string_view line) {
    const auto at = static_cast<std::size_t>(
        std::lower_bound(texts_.begin(), texts_.begin() + count_, line.data(), std::less<>()) -
        texts_.begin());
    PyObject*& str = strs_[at];
    if (str == nullptr) {
      str = str_of(line);
    }
    Py_XINCREF(str);
    return str;
  }

 private:
  std::array<const char*, kMaxTexts> texts_{};
  std::array<PyObject*, kMaxTexts> strs_{};
  std::size_t count_ = 0;
};

bool make_state(State& state) {
  Texts texts;
  bool ok = true;
  std::array<PyObject*, kEntryCount> all_entries{};
  const auto entries = orvalen::kDirectory.entries();
  for (std::size_t e = 0; e < kEntryCount && ok; ++e) {
    std::array<PyObject*, orvalen::kMaxLinesPerEntry> lines{};
    for (std::size_t i = 0; i < entries[e].lines.size(); ++i) {
      lines[i] = texts.str_for(entries[e].lines[i]);
    }
    state.lines[e] = tuple_of(std::span(lines).first(entries[e].lines.size()));
    state.answers[e] = str_of(orvalen::answer_of_position(e));
    Py_XINCREF(state.lines[e]);
    const std::array<PyObject*, 2> pair = {str_of(entries[e].key), state.lines[e]};
    all_entries[e] = tuple_of(pair);
    ok = state.lines[e] != nullptr && state.answers[e] != nullptr && all_entries[e] != nullptr;
  }
  state.answers[kEntryCount] = str_of(orvalen::answer_of_position(kEntryCount));
  for (std::size_t p = 0; p < kPlaceCount && ok; ++p) {
    state.place_lines[p] = texts.str_for(orvalen::kPlaces.lines()[p]);
    ok = state.place_lines[p] != nullptr;
  }
  for (std::size_t line = 0; line < orvalen::kLineCount && ok; ++line) {
    state.record_lines[line] = texts.str_for(orvalen::built::kLines[line]);
    ok = state.record_lines[line] != nullptr;
  }
  state.entries = ok ? tuple_of(all_entries) : nullptr;
  if (!ok) {
    for (PyObject* entry : all_entries) {
      Py_XDECREF(entry);
    }
  }
  state.empty = PyTuple_New(0);
  state.looked_up = {.answers = PyDict_New(), .items = 0};
  state.searched = {.answers = PyDict_New(), .items = 0};
  state.found = {.answers = PyDict_New(), .items = 0};
  state.found_in_directory = {.answers = PyDict_New(), .items = 0};
  state.found_today = {.answers = PyDict_New(), .items = 0};
  return ok && state.answers[kEntryCount] != nullptr && state.entries != nullptr &&
         state.empty != nullptr && state.looked_up.answers != nullptr &&
         state.searched.answers != nullptr && state.found.answers != nullptr &&
         state.found_in_directory.answers != nullptr && state.found_today.answers != nullptr &&
         make_record_state(state);
}

int execute(PyObject* module) {
  if (!make_state(state_of(module))) {
    if (PyErr_Occurred() == nullptr) {
      PyErr_NoMemory();
    }
    return -1;
  }
  if (PyModule_AddObjectRef(module, "Record", state_of(module).record_type) != 0) {
    return -1;
  }
  return PyModule_AddStringConstant(module, "VERSION", ORVALEN_VERSION);
}

int traverse(PyObject* module, visitproc visit, void* arg) {
  int result = 0;
  for_each_object(state_of(module), [&](PyObject*& object) {
    if (result == 0 && object != nullptr) {
      result = visit(object, arg);
    }
  });
  return result;
}

int clear(PyObject* module) {
  for_each_object(state_of(module), [](PyObject*& object) { Py_CLEAR(object); });
  return 0;
}

void free_module(void* module) { clear(static_cast<PyObject*>(module)); }

PyMethodDef methods[] = {
    {"lookup", lookup, METH_O,
     "lookup(code, /)\n--\n\nThe lines of the entry that the code finds, or None."},
    {"answer", answer, METH_O,
     "answer(code, /)\n--\n\nWhat `orvalen CODE` writes, title line and CRLF line ends included."},
    {"search", search, METH_O,
     "search(text, /)\n--\n\nThe lines whose place the text finds, both folded, in directory "
     "order."},
    {"lookup_number", lookup_number, METH_O,
     "lookup_number(number, /)\n--\n\nThe one line that a whole telephone number leads to, or "
     "None."},
    // CPython calls it by its flags' type, through the generic one: as void(*)()
    // first, which any function pointer may be cast to and from.
    {"find",
     reinterpret_cast<PyCFunction>(            // NOLINT(*-reinterpret-cast)
         reinterpret_cast<void (*)()>(find)),  // NOLINT(*-reinterpret-cast)
     METH_FASTCALL | METH_KEYWORDS,
     "find(text, /, *, source=None)\n--\n\nWhat orvalen-find answers for the text, as a list "
     "of Record: the directory's lines that lookup(), lookup_number() and search() give, in that "
     "order, then today's records of the same questions, each once; source='directory' or "
     "'today' asks one."},
    {"find_all",
     reinterpret_cast<PyCFunction>(                // NOLINT(*-reinterpret-cast)
         reinterpret_cast<void (*)()>(find_all)),  // NOLINT(*-reinterpret-cast)
     METH_FASTCALL,
     "find_all(texts, source, every, /)\n--\n\nfind() of many texts, as columns: orvalen.find_all "
     "is its front."},
    {"entries", entries, METH_NOARGS,
     "entries()\n--\n\nEvery (key, lines) of the directory, in its order."},
    {"command_answer", command_answer, METH_O,
     "command_answer(arguments, /)\n--\n\nThe command's answer to a list of bytes arguments."},
    {"find_main", find_main, METH_O,
     "find_main(arguments, /)\n--\n\norvalen-find's run on the standard streams for a list of "
     "bytes arguments; its exit status."},
    {nullptr, nullptr, 0, nullptr},
};

PyModuleDef_Slot slots[] = {
    {Py_mod_exec, reinterpret_cast<void*>(execute)},  // NOLINT(*-reinterpret-cast)
    {0, nullptr},
};

PyModuleDef module_definition = {
    PyModuleDef_HEAD_INIT,
    "orvalen._core",
    "The compiled core of orvalen.",
    sizeof(State),
    methods,
    slots,
    traverse,
    clear,
    free_module,
};

}  // namespace

// CPython finds the module by this name, reserved-looking as it is.
PyMODINIT_FUNC PyInit__core() {  // NOLINT(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
  return PyModuleDef_Init(&module_definition);
}
