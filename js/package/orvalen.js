// Orvalen's directory and query rules, compiled from the same C++ core as the
// orvalen command, as a WebAssembly module inlined below: ready at import, with
// nothing to fetch and no initialisation to await. This file is the body of both
// orvalen.mjs and orvalen.cjs, which add their own exports.
//
// The module is made on first use, so that importing the package costs next to
// nothing. A code of up to four units crosses to the module as the arguments of
// one call; a longer text is handed over as the module reads it, a chunk at a
// time. The module forms the query, finds it and folds a place: this file only
// carries units in and turns the module's bytes into strings, once each.

const base64 = "@ORVALEN_MODULE_BASE64@";

// Node's Buffer and the newer browsers' Uint8Array.fromBase64 decode natively;
// atob is the slow way left for the rest.
function moduleBytes() {
  if (typeof Buffer === "function") return Buffer.from(base64, "base64");
  if (typeof Uint8Array.fromBase64 === "function") return Uint8Array.fromBase64(base64);
  return Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
}

// The module itself always compiles: a CompileError means that the page's
// Content-Security-Policy forbids compiling WebAssembly, which it should say.
function compile() {
  try {
    return new WebAssembly.Module(moduleBytes());
  } catch (error) {
    if (!(error instanceof WebAssembly.CompileError)) throw error;
    throw new Error(
      "orvalen: this page's Content-Security-Policy does not let it compile WebAssembly; " +
        "its script-src must allow 'wasm-unsafe-eval'",
      { cause: error },
    );
  }
}

let core = null;
let memoryUnits = null;
let chunkStart = 0;
let chunkSize = 0;
let entryCount = 0;
let heading = "";
let foundAt = 0;
let text = "";
let textAt = 0;
const answers = [];
const entryList = [];
const placeLines = [];

// The text's next units, copied where the module asks; how many.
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
    const made = new WebAssembly.Instance(compile(), imports).exports;
    made._initialize();
    memoryUnits = new Uint16Array(made.memory.buffer);
    chunkStart = made.text_chunk() >> 1;
    chunkSize = made.text_chunk_size();
    entryCount = made.entry_count();
    heading = bytesOf(made, made.heading_data(), made.heading_size());
    foundAt = made.found_places() >> 1;
    findShort = made.find_short;
    core = made;
  }
  return core;
}

// Until the module is made, the first call makes it; then the module's own export.
let findShort = (length, a, b, c, d) => {
  ready();
  return findShort(length, a, b, c, d);
};

// Hands a text to one of the module's calls that read it: find or search.
function ask(call, given) {
  text = given;
  textAt = 0;
  const result = call(given.length, writeUnits(chunkStart, Math.min(chunkSize, given.length)));
  text = "";
  return result;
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

function notAString(what, value) {
  return new TypeError(`orvalen: ${what} is a string, not ${describe(value)}`);
}

// The position of the entry that orvalen <code> answers with, or entryCount.
function find(code) {
  if (typeof code !== "string") throw notAString("a code", code);
  const length = code.length;
  if (length <= 4) {
    return findShort(length, code.charCodeAt(0), code.charCodeAt(1), code.charCodeAt(2), code.charCodeAt(3));
  }
  return ask(ready().find, code);
}

function bytesOf(made, pointer, size) {
  return String.fromCharCode.apply(null, new Uint8Array(made.memory.buffer, pointer, size));
}

// Only once the module is made: every caller has found a code, or readied it.
function blockAt(position) {
  return bytesOf(core, core.block_data(position), core.block_size(position));
}

// An answer is the heading and the block of the entry at its position; made once.
function makeAnswer(position) {
  return (answers[position] = heading + blockAt(position));
}

function entryAt(position) {
  let entry = entryList[position];
  if (entry === undefined) {
    const lines = blockAt(position).split("\r\n");
    lines.pop(); // the last line's CRLF ends the block
    entry = Object.freeze({
      key: bytesOf(core, core.key_data(position), core.key_size(position)),
      lines: Object.freeze(lines),
    });
    entryList[position] = entry;
  }
  return entry;
}

/** What `orvalen <code>` writes, byte for byte: title line, empty line, the
 * entry's lines or "Invalid Code!", each ended by CRLF. */
function answer(code) {
  const position = find(code);
  return answers[position] ?? makeAnswer(position);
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
    allEntries = Object.freeze(entryList.slice(0, entryCount));
  }
  return allEntries;
}

/** The lines whose place holds the text, both folded (white space trimmed and
 * each inner run made one blank, A to Z made small), in directory order, each
 * once; a text shorter than two characters once folded finds nothing. */
function search(place) {
  if (typeof place !== "string") throw notAString("a place to search for", place);
  const made = ready();
  const count = ask(made.search, place);
  const lines = new Array(count);
  for (let i = 0; i < count; ++i) {
    const position = memoryUnits[foundAt + i];
    lines[i] =
      placeLines[position] ??
      (placeLines[position] = bytesOf(made, made.place_line_data(position), made.place_line_size(position)));
  }
  return lines;
}
