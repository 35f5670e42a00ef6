// The CPython edge, orvalen._core: a str's code points cross to the same core as
// the command's, as the bytes of their UTF-8 form, and the core's lines come back
// as str objects made once, when the module is imported, and shared by every
// call. A small module on CPython's own C API, as its Modules/ are written.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "answer.hpp"
#include "built_directory.hpp"
#include "built_places.hpp"
#include "command_line.hpp"
#include "directory.hpp"
#include "query.hpp"
#include "search.hpp"
#include "version.hpp"

namespace {

using orvalen::built::kEntryCount;
using orvalen::built::kPlaceCount;

// What import makes once: each answer, each entry's lines and its (key, lines),
// and each place's line, all as str objects that every call hands out again.
struct State {
  std::array<PyObject*, kEntryCount + 1> answers;  // and the not-found answer
  std::array<PyObject*, kEntryCount> lines;        // tuples of str
  std::array<PyObject*, kPlaceCount> place_lines;  // str, shared with lines
  PyObject* entries;                               // a tuple of (key, lines)
  PyObject* empty;                                 // ()
};
State state{};

// A str's code points, one at a time; 0 once they are over, which ends a query
// just as a NUL in it does.
class CodePoints {
 public:
  explicit CodePoints(PyObject* text)
      : kind_(PyUnicode_KIND(text)),
        data_(PyUnicode_DATA(text)),
        size_(PyUnicode_GET_LENGTH(text)) {}

  unsigned next() { return at_ < size_ ? PyUnicode_READ(kind_, data_, at_++) : 0; }
  [[nodiscard]] bool over() const { return at_ == size_; }

 private:
  int kind_;
  const void* data_;
  Py_ssize_t size_;
  Py_ssize_t at_ = 0;
};

PyObject* not_a_str(const char* what, PyObject* given) {
  return PyErr_Format(PyExc_TypeError, "orvalen: %s is a str, not %.200s", what,
                      Py_TYPE(given)->tp_name);
}

// The position of the entry that the command answers for this code, or kEntryCount.
std::size_t position_of(PyObject* code) {
  const orvalen::Query query = orvalen::QueryFormer::form(orvalen::Utf8Bytes(CodePoints(code)));
  return orvalen::find_position(query.text(), orvalen::built::kPackedKeys, orvalen::built::kIndex);
}

PyObject* lookup(PyObject* /*module*/, PyObject* code) {
  if (!PyUnicode_Check(code)) {
    return not_a_str("a code", code);
  }
  const std::size_t position = position_of(code);
  PyObject* found = position < kEntryCount ? state.lines[position] : Py_None;
  Py_INCREF(found);
  return found;
}

PyObject* answer(PyObject* /*module*/, PyObject* code) {
  if (!PyUnicode_Check(code)) {
    return not_a_str("a code", code);
  }
  PyObject* found = state.answers[position_of(code)];
  Py_INCREF(found);
  return found;
}

PyObject* search(PyObject* /*module*/, PyObject* text) {
  if (!PyUnicode_Check(text)) {
    return not_a_str("a place to search for", text);
  }
  orvalen::FoldedText folded;
  CodePoints points(text);
  std::array<char, orvalen::kMaxUtf8Bytes> bytes{};
  while (!points.over() && !folded.settled()) {
    const std::size_t size = orvalen::utf8_of(points.next(), bytes);
    for (std::size_t i = 0; i < size; ++i) {
      folded.push(bytes[i]);
    }
  }
  std::array<std::uint16_t, orvalen::kMaxSearchResults> found{};
  std::size_t count = 0;
  orvalen::built::kPlaceIndex.for_each_match(
      folded, [&](std::size_t place) { found[count++] = static_cast<std::uint16_t>(place); });
  if (count == 0) {
    Py_INCREF(state.empty);
    return state.empty;
  }
  PyObject* lines = PyTuple_New(static_cast<Py_ssize_t>(count));
  if (lines == nullptr) {
    return nullptr;
  }
  for (std::size_t i = 0; i < count; ++i) {
    PyObject* line = state.place_lines[found[i]];
    Py_INCREF(line);
    PyTuple_SET_ITEM(lines, static_cast<Py_ssize_t>(i), line);
  }
  return lines;
}

PyObject* entries(PyObject* /*module*/, PyObject* /*unused*/) {
  Py_INCREF(state.entries);
  return state.entries;
}

// The command's answer to these arguments, exactly as the native command forms
// it (each argument's bytes, joined by one blank): for python -m orvalen.
PyObject* command_answer(PyObject* /*module*/, PyObject* arguments) {
  if (!PyList_Check(arguments)) {
    return PyErr_Format(PyExc_TypeError, "orvalen: the arguments are a list of bytes");
  }
  std::vector<const char*> pointers;
  for (Py_ssize_t i = 0; i < PyList_GET_SIZE(arguments); ++i) {
    PyObject* argument = PyList_GET_ITEM(arguments, i);
    if (!PyBytes_Check(argument)) {
      return PyErr_Format(PyExc_TypeError, "orvalen: the arguments are a list of bytes");
    }
    pointers.push_back(PyBytes_AS_STRING(argument));
  }
  const std::string_view bytes = orvalen::answer_for(pointers);
  return PyBytes_FromStringAndSize(bytes.data(), static_cast<Py_ssize_t>(bytes.size()));
}

// ---- Made once, at import ----

PyObject* str_of(std::string_view text) {
  return PyUnicode_DecodeASCII(text.data(), static_cast<Py_ssize_t>(text.size()), "strict");
}

// A tuple that takes the references it is given; where any is missing, or the
// tuple cannot be made, none is kept and there is no tuple.
PyObject* tuple_of(std::span<PyObject* const> items) {
  const bool whole = std::find(items.begin(), items.end(), nullptr) == items.end();
  PyObject* tuple = whole ? PyTuple_New(static_cast<Py_ssize_t>(items.size())) : nullptr;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (tuple != nullptr) {
      PyTuple_SET_ITEM(tuple, static_cast<Py_ssize_t>(i), items[i]);
    } else {
      Py_XDECREF(items[i]);
    }
  }
  return tuple;
}

bool make_state() {
  // Each distinct line once: a region's line is the same text, at the same place,
  // as its area code's, and so the same str.
  std::unordered_map<const char*, PyObject*> strs;
  const auto str_for = [&](std::string_view line) -> PyObject* {
    PyObject*& str = strs[line.data()];
    if (str == nullptr) {
      str = str_of(line);
    }
    Py_XINCREF(str);
    return str;
  };
  bool ok = true;
  std::vector<PyObject*> all_entries;
  for (std::size_t e = 0; e < kEntryCount && ok; ++e) {
    const orvalen::DirectoryEntry& entry = orvalen::built::kEntries[e];
    std::vector<PyObject*> lines;
    for (const std::string_view line : entry.lines) {
      lines.push_back(str_for(line));
    }
    state.lines[e] = tuple_of(lines);
    state.answers[e] = str_of(orvalen::answer_at(e));
    PyObject* key = str_of(entry.key);
    Py_XINCREF(state.lines[e]);
    const std::array<PyObject*, 2> pair = {key, state.lines[e]};
    all_entries.push_back(tuple_of(pair));
    ok = state.lines[e] != nullptr && state.answers[e] != nullptr && all_entries.back() != nullptr;
  }
  state.answers[kEntryCount] = str_of(orvalen::answer_at(kEntryCount));
  for (std::size_t p = 0; p < kPlaceCount && ok; ++p) {
    state.place_lines[p] = str_for(orvalen::built::kPlaceLines[p]);
    ok = state.place_lines[p] != nullptr;
  }
  for (const auto& [text, str] : strs) {
    Py_XDECREF(str);  // each is held by what uses it
  }
  state.entries = ok ? tuple_of(all_entries) : nullptr;
  state.empty = PyTuple_New(0);
  return ok && state.answers[kEntryCount] != nullptr && state.entries != nullptr &&
         state.empty != nullptr;
}

PyMethodDef methods[] = {
    {"lookup", lookup, METH_O,
     "lookup(code, /)\n--\n\nThe lines of the entry that the code finds, or None."},
    {"answer", answer, METH_O,
     "answer(code, /)\n--\n\nWhat `orvalen CODE` writes, title line and CRLF line ends included."},
    {"search", search, METH_O,
     "search(text, /)\n--\n\nThe lines whose place holds the text, both folded, in directory "
     "order."},
    {"entries", entries, METH_NOARGS,
     "entries()\n--\n\nEvery (key, lines) of the directory, in its order."},
    {"command_answer", command_answer, METH_O,
     "command_answer(arguments, /)\n--\n\nThe command's answer to a list of bytes arguments."},
    {nullptr, nullptr, 0, nullptr},
};

PyModuleDef module_definition = {
    PyModuleDef_HEAD_INIT,
    "orvalen._core",
    "The compiled core of orvalen.",
    -1,
    methods,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

}  // namespace

// CPython finds the module by this name, reserved-looking as it is.
PyMODINIT_FUNC PyInit__core() {  // NOLINT(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
  if (!make_state()) {
    return PyErr_Occurred() != nullptr ? nullptr : PyErr_NoMemory();
  }
  PyObject* module = PyModule_Create(&module_definition);
  if (module != nullptr && PyModule_AddStringConstant(module, "VERSION", ORVALEN_VERSION) < 0) {
    Py_CLEAR(module);
  }
  return module;
}
