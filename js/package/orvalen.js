// Orvalen's directory and query rules, compiled from the same C++ core as the
// orvalen command, as a WebAssembly module inlined below: ready at import, with
// nothing to fetch and no initialisation to await. This file is the body of both
// orvalen.mjs and orvalen.cjs, which add their own exports.

// Node's Buffer decodes base64 natively, a tenth of a millisecond for the
// module; a browser has atob.
const base64 = "@ORVALEN_MODULE_BASE64@";
const moduleBytes =
  typeof Buffer === "function"
    ? Buffer.from(base64, "base64")
    : Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));

// The text the module is asked about, handed over as it reads it: the first
// chunk before the call, then a chunk at a time as the query needs more. The
// module's memory never grows, so one view of it serves every call. The module is
// made on first use, so that importing the package costs next to nothing.
let text = "";
let textAt = 0;
let core = null;
let memoryUnits = null;
let chunkStart = 0;
let chunkSize = 0;
let entryCount = 0;

function writeUnits(start, count) {
  for (let i = 0; i < count; ++i) {
    memoryUnits[start + i] = text.charCodeAt(textAt++);
  }
  return count;
}

function ready() {
  if (core === null) {
    const imports = {
      orvalen: {
        read_units: (pointer, capacity) => writeUnits(pointer >> 1, Math.min(capacity, text.length - textAt)),
      },
    };
    core = new WebAssembly.Instance(new WebAssembly.Module(moduleBytes), imports).exports;
    memoryUnits = new Uint16Array(core.memory.buffer);
    chunkStart = core.text_chunk() >> 1;
    chunkSize = core.text_chunk_size();
    entryCount = core.entry_count();
  }
  return core;
}

// Only once the module is made: every caller has found a code, or readied it.
function bytesAt(pointer, size) {
  return String.fromCharCode.apply(null, new Uint8Array(core.memory.buffer, pointer, size));
}

function describe(value) {
  if (value === null || value === undefined) return String(value);
  if (value instanceof String) return "a String object";
  if (Array.isArray(value)) return "an array";
  if (typeof value === "object") return "an object";
  if (typeof value === "function") return "a function";
  if (typeof value === "symbol") return `the symbol ${String(value)}`;
  return `the ${typeof value} ${String(value)}`;
}

// Hands the text to one of the module's calls that read it: find or search.
function ask(call, given) {
  text = given;
  textAt = 0;
  const result = call(given.length, writeUnits(chunkStart, Math.min(chunkSize, given.length)));
  text = "";
  return result;
}

// The position of the entry that orvalen <code> answers with, or entryCount.
function find(code) {
  if (typeof code !== "string") {
    throw new TypeError(`orvalen: a code is a string, not ${describe(code)}`);
  }
  return ask(ready().find, code);
}

// Each answer and entry is read from the module once, then kept.
const answers = [];
const entryList = [];

function answerAt(position) {
  if (answers[position] === undefined) {
    answers[position] = bytesAt(core.answer_data(position), core.answer_size(position));
  }
  return answers[position];
}

function entryAt(position) {
  if (entryList[position] === undefined) {
    const lines = answerAt(position).slice(core.lines_start()).split("\r\n");
    lines.pop(); // the last line's CRLF ends the answer
    entryList[position] = Object.freeze({
      key: bytesAt(core.key_data(position), core.key_size(position)),
      lines: Object.freeze(lines),
    });
  }
  return entryList[position];
}

/** What `orvalen <code>` writes, byte for byte: title line, empty line, the
 * entry's lines or "Invalid Code!", each ended by CRLF. */
function answer(code) {
  return answerAt(find(code));
}

/** The lines of the entry that the code finds, or null where none does. */
function lookup(code) {
  const position = find(code);
  return position === entryCount ? null : entryAt(position).lines;
}

/** Every entry, in directory order: its key and its lines. */
let allEntries = null;
function entries() {
  if (allEntries === null) {
    ready();
    for (let position = 0; position < entryCount; ++position) {
      entryAt(position);
    }
    allEntries = Object.freeze(entryList.slice());
  }
  return allEntries;
}

// Each place's line, read from the module the first time a search finds it.
const placeLines = [];
let foundAt = -1;

/** The lines whose place holds the text, both folded (white space trimmed and
 * each inner run made one blank, A to Z made small), in directory order, each
 * once; a text shorter than two characters once folded finds nothing. */
function search(place) {
  if (typeof place !== "string") {
    throw new TypeError(`orvalen: a place to search for is a string, not ${describe(place)}`);
  }
  const module = ready();
  const count = ask(module.search, place);
  if (foundAt < 0) foundAt = module.found_places() >> 1;
  const lines = new Array(count);
  for (let i = 0; i < count; ++i) {
    const position = memoryUnits[foundAt + i];
    lines[i] =
      placeLines[position] ??
      (placeLines[position] = bytesAt(module.place_line_data(position), module.place_line_size(position)));
  }
  return lines;
}
