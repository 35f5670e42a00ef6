// Orvalen's directory and query rules, compiled from the same C++ core as the
// orvalen command, as a WebAssembly module inlined below: ready at import, with
// nothing to fetch and no initialisation to await. This file is the body of both
// orvalen.mjs and orvalen.cjs, which add their own exports.
//
// The module is made on first use, so that importing the package costs next to
// nothing. A text's first chunk is written to the module's memory before the
// call; a longer text is handed over as the module reads it, a chunk at a time.
// The module forms the query, finds it and folds a place: this file only
// carries units in and turns the module's bytes into strings, once each.

// The module's bytes: in the package, base64, which Node.js decodes at once; in
// the page, a string whose characters' low bytes are the bytes, which gzip takes
// far better.
const moduleText = "@ORVALEN_MODULE_TEXT@";
const moduleInBase64 = "@ORVALEN_MODULE_ENCODING@" === "base64";
// The module of today's numbering plan, which only find() asks, and only then
// compiles; a bundle without find() leaves it out. Its text is the body of a
// function, which the engine only scans as it loads the file, rather than a
// string that it would make then: importing costs next to nothing more. Empty
// in a build without it.
function todayModuleText() {
  return "@ORVALEN_TODAY_MODULE_TEXT@";
}

// Node's Buffer and the newer browsers' Uint8Array.fromBase64 decode natively;
// elsewhere a loop over the char codes.
function moduleBytes(moduleText, inBase64) {
  if (inBase64) {
    if (typeof Buffer === "function") return Buffer.from(moduleText, "base64");
    if (typeof Uint8Array.fromBase64 === "function") return Uint8Array.fromBase64(moduleText);
    return Uint8Array.from(atob(moduleText), (c) => c.charCodeAt(0));
  }
  const bytes = new Uint8Array(moduleText.length);
  for (let i = 0; i < bytes.length; ++i) bytes[i] = moduleText.charCodeAt(i);
  return bytes;
}

// A module always compiles: a CompileError means that the page's
// Content-Security-Policy forbids compiling WebAssembly, which it should say.
function compile(bytes) {
  try {
    return new WebAssembly.Module(bytes);
  } catch (error) {
    if (!(error instanceof WebAssembly.CompileError)) throw error;
    throw new Error(
      "orvalen: this page's Content-Security-Policy does not let it compile WebAssembly; " +
        "its script-src must allow 'wasm-unsafe-eval'",
      { cause: error },
    );
  }
}

// Everything made from the module, in one object made on first use. text and
// textAt are the text that a call of the module is reading, and how far.
let state = null;

function makeState() {
  const made = {
    core: null,
    units: null,
    unitPairs: null,
    chunkStart: 0,
    chunkSize: 0,
    entryCount: 0,
    heading: "",
    foundAt: 0,
    marksAt: 0,
    recordsAt: 0,
    text: "",
    textAt: 0,
    readerSet: false,
    answers: [],
    lines: [],
    linesByPosition: [],
    // Records by the first of their units, their line and how they were found;
    // a place's by its mark too, which another text may change.
    recordsBy: new Array(4096),
    marksBy: new Array(4096),
    entries: [],
    placeLines: [],
    allEntries: null,
  };
  const core = new WebAssembly.Instance(compile(moduleBytes(moduleText, moduleInBase64)), {}).exports;
  core._initialize();
  made.core = core;
  made.units = new Uint16Array(core.memory.buffer);
  made.unitPairs = new Uint32Array(core.memory.buffer);
  made.chunkStart = core.text_chunk() >> 1;
  made.chunkSize = core.text_chunk_size();
  made.entryCount = core.entry_count();
  made.heading = bytesOf(core, core.heading_data(), core.heading_size());
  made.foundAt = core.found_places() >> 1;
  made.marksAt = core.found_marks() >> 1;
  made.recordsAt = core.found_records() >> 1;
  return made;
}

function ready() {
  return state ?? (state = makeState());
}

// String.prototype.charCodeAt, called as itself: every kind of string that V8
// makes (literal, joined, cut, of one or two bytes a unit) arrives here, and
// text.charCodeAt's look-up of the method, once it has met them all, turns
// generic: in a process that had read the number table's texts, lookupNumber
// of an unseen number took 1.5 times as long.
const charCodeAt = String.prototype.charCodeAt;

// The text's next units, copied where the module asks; how many. Never more than
// its chunk holds: a unit past it would overwrite the module's own memory, and
// what the module did then would be anyone's guess, a loop without end included.
function writeUnits(made, start, count) {
  if (count > made.chunkSize) throw new RangeError(`orvalen: ${count} units are more than the module's chunk of ${made.chunkSize}`);
  const { units, unitPairs, text } = made;
  const from = made.textAt;
  let i = 0;
  if ((start & 1) === 0) {
    // Two units a store, the first in the low half, as WebAssembly is little-endian.
    for (const pairs = start >> 1; i + 1 < count; i += 2) {
      unitPairs[pairs + (i >> 1)] = charCodeAt.call(text, from + i) | (charCodeAt.call(text, from + i + 1) << 16);
    }
  }
  for (; i < count; ++i) units[start + i] = charCodeAt.call(text, from + i);
  made.textAt = from + count;
  return count;
}

// The module reads a text longer than its chunk through a function of ours in a
// slot of its table. A table holds only WebAssembly's functions, so this module of
// 57 bytes imports ours and exports it again, made when first needed: an engine
// compiles a wrapper for a function import, which costs more than compiling all of
// the core, and most texts fit one chunk.
function readerModule() {
  const ascii = (text) => [...text].map((c) => c.charCodeAt(0));
  return new Uint8Array([
    // "\0asm", version 1
    0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00,
    // its one type: (i32, i32) -> i32
    0x01, 0x07, 0x01, 0x60, 0x02, 0x7f, 0x7f, 0x01, 0x7f,
    // its one import: orvalen.read_units, a function of that type
    0x02, 0x16, 0x01, 0x07, ...ascii("orvalen"), 0x0a, ...ascii("read_units"), 0x00, 0x00,
    // its one export: that function, as read_units
    0x07, 0x0e, 0x01, 0x0a, ...ascii("read_units"), 0x00, 0x00,
  ]);
}

function setReader(made) {
  const imports = {
    orvalen: {
      read_units: (pointer, capacity) =>
        writeUnits(made, pointer >> 1, Math.min(capacity, made.text.length - made.textAt)),
    },
  };
  const reader = new WebAssembly.Instance(compile(readerModule()), imports).exports.read_units;
  const table = made.core.__indirect_function_table;
  const slot = table.grow(1);
  table.set(slot, reader);
  made.core.set_text_reader(slot);
  made.readerSet = true;
}

// Hands a text to one of the module's calls that read it: find, search or
// lookup_number.
function ask(made, call, given) {
  if (given.length > made.chunkSize && !made.readerSet) setReader(made);
  made.text = given;
  made.textAt = 0;
  const result = call(given.length, writeUnits(made, made.chunkStart, Math.min(made.chunkSize, given.length)));
  made.text = "";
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

// What a function has answered for the texts it has seen. The core decides
// every text first; a short one that it has (a code or a number as typed) is
// answered again from a map of at most rememberedTexts texts, each of at most
// the function's own number of units, whose answers hold at most rememberedItems
// lines or records in all, emptied when full, so that no stream of distinct
// texts grows the heap by more than that. Only a string is ever a key, so that
// anything else misses the map and meets the function's TypeError.
const rememberedTexts = 4096;
const rememberedItems = 65536;
// The longest text each remembers: a code, a number as people write it ("+44
// (0)20 7946 0958 ext. 1234"), a place, and any of them for find(), which
// remembers a number as long as lookupNumber() does.
const rememberedLength = 8;
const rememberedNumberLength = 32;
const rememberedPlaceLength = 32;
const rememberedFoundLength = 32;

function makeMemo(longest) {
  return { answers: new Map(), longest, items: 0 };
}

function remember(memo, text, value, items = 0) {
  if (text.length <= memo.longest) {
    if (memo.answers.size === rememberedTexts || memo.items + items > rememberedItems) {
      memo.answers.clear();
      memo.items = 0;
    }
    memo.answers.set(text, value);
    memo.items += items;
  }
  return value;
}

// What each function has answered for the texts it has seen, kept beside the
// module rather than in it, so that a text asked again is answered before the
// module is even reached.
const positions = makeMemo(rememberedLength);
const linesByText = makeMemo(rememberedLength);
const answersByText = makeMemo(rememberedLength);
const numberLines = makeMemo(rememberedNumberLength);
const searchedLines = makeMemo(rememberedPlaceLength);
const foundRecords = makeMemo(rememberedFoundLength);

// The position of the entry that orvalen <code> answers with, or entryCount.
function positionOf(made, code) {
  if (typeof code !== "string") throw notAString("a code", code);
  const known = positions.answers.get(code);
  if (known !== undefined) return known;
  return remember(positions, code, ask(made, made.core.find, code));
}

function bytesOf(core, pointer, size) {
  return String.fromCharCode.apply(null, new Uint8Array(core.memory.buffer, pointer, size));
}

function blockAt(made, position) {
  const { core } = made;
  return bytesOf(core, core.block_data(position), core.block_size(position));
}

// An answer is the heading and the block of the entry at its position.
function makeAnswer(made, position) {
  return made.heading + blockAt(made, position);
}

function makeEntry(made, position) {
  const { core } = made;
  const lines = blockAt(made, position).split("\r\n");
  lines.pop(); // the last line's CRLF ends the block
  return Object.freeze({
    key: bytesOf(core, core.key_data(position), core.key_size(position)),
    lines: Object.freeze(lines),
  });
}

// Each entry is made once, and then handed out again.
function entryAt(made, position) {
  return made.entries[position] ?? (made.entries[position] = makeEntry(made, position));
}

function placeLineAt(made, position) {
  const { core } = made;
  return (made.placeLines[position] ??= bytesOf(core, core.place_line_data(position), core.place_line_size(position)));
}

/** What `orvalen <code>` writes, byte for byte: title line, empty line, the
 * entry's lines or "Invalid Code!", each ended by CRLF. */
function answer(code) {
  const known = answersByText.answers.get(code);
  return known !== undefined ? known : remember(answersByText, code, answerOf(ready(), code));
}

function answerOf(made, code) {
  const position = positionOf(made, code);
  return made.answers[position] ?? (made.answers[position] = makeAnswer(made, position));
}

/** The lines of the entry that the code finds, or null where none does. */
function lookup(code) {
  const known = linesByText.answers.get(code);
  return known !== undefined ? known : remember(linesByText, code, linesOf(ready(), code));
}

function linesOf(made, code) {
  const position = positionOf(made, code);
  return made.lines[position] ?? linesAt(made, position);
}

// Each entry's lines, kept by position as answers are, so that lookup() reads one
// slot as answer() does.
function linesAt(made, position) {
  return position === made.entryCount ? null : (made.lines[position] = entryAt(made, position).lines);
}

/** Every entry, in directory order: its key and its lines. */
function entries() {
  const made = ready();
  if (made.allEntries === null) {
    const all = new Array(made.entryCount);
    for (let position = 0; position < made.entryCount; ++position) {
      all[position] = entryAt(made, position);
    }
    made.allEntries = Object.freeze(all);
  }
  return made.allEntries;
}

// The module's search: how many places it found, and whether they are the
// nearest spelling; their positions and marks wait in the module's memory.
function searchCore(place) {
  if (typeof place !== "string") throw notAString("a place to search for", place);
  const made = ready();
  const found = ask(made, made.core.search, place);
  return { made, count: found >>> 1, nearest: (found & 1) === 1 };
}

/** The lines whose place the text finds: where it starts a word of the place,
 * both folded, outside what a place excludes; or else, for one word of five
 * letters or more, the nearest spelling. In directory order, each once. */
function search(place) {
  const known = searchedLines.answers.get(place);
  return known !== undefined ? known.slice() : searchLines(place);
}

// The lines that the core finds for a text; a copy remembered, which never leaves
// the package, and from which each later call makes its own array (a frozen
// array would be safe to hand out, but a copy of one takes V8's slow path).
function searchLines(place) {
  const { made, count } = searchCore(place);
  const lines = [];
  for (let i = 0; i < count; ++i) {
    lines.push(placeLineAt(made, made.units[made.foundAt + i]));
  }
  remember(searchedLines, place, lines.slice(), count);
  return lines;
}

/** What search finds, each line with the part that matched (from start to end),
 * and whether they are the nearest spelling. */
function searchMarked(place) {
  const { made, count, nearest } = searchCore(place);
  const found = new Array(count);
  for (let i = 0; i < count; ++i) {
    const mark = made.units[made.marksAt + i];
    const start = mark & 0xff;
    found[i] = { line: placeLineAt(made, made.units[made.foundAt + i]), start, end: start + (mark >> 8) };
  }
  return { nearest, found };
}

/** The one directory line that a whole telephone number leads to, or null. */
function lookupNumber(number) {
  const known = numberLines.answers.get(number);
  return known !== undefined ? known : remember(numberLines, number, numberLineOf(ready(), number));
}

function numberLineOf(made, number) {
  if (typeof number !== "string") throw notAString("a telephone number", number);
  const at = ask(made, made.core.lookup_number, number);
  const position = at >>> 4;
  return position === made.entryCount ? null : entryAt(made, position).lines[at & 15];
}

// The names of a record's kind, of how it was found and of its source, by the
// numbers that the modules give them.
const kindNames = ["area", "country"];
const foundByNames = ["code", "number", "place", "near"];
const noMarks = Object.freeze([]);
const noZones = Object.freeze([]);

// Each record is made once and handed out again, found by the numbers that the
// module gives it: its line and how it was found, and for a place the mark, as
// the last record made of that line and way holds it.
function lineAt(made, position) {
  const { core } = made;
  return (made.linesByPosition[position] ??= bytesOf(core, core.line_data(position), core.line_size(position)));
}

function marksOf(mark) {
  const start = mark & 0xff;
  return mark >> 8 ? Object.freeze([Object.freeze([start, start + (mark >> 8)])]) : noMarks;
}

function makeRecord(made, about, mark, at) {
  const cut = made.units[at + 2];
  const line = lineAt(made, about & 511);
  return Object.freeze({
    code: line.slice(0, cut & 0xff),
    place: line.slice(cut >> 8),
    line,
    found_by: foundByNames[(about >> 9) & 3],
    kind: kindNames[(about >> 11) & 1],
    marks: marksOf(mark),
    source: "directory",
    region: null,
    country: null,
    time_zones: noZones,
  });
}

// The record whose units start at at, in either module: the one made before of
// its line and way, where its mark is the same, else make(made, about, mark, at).
function recordAt(made, at, make) {
  const { units, recordsBy, marksBy } = made;
  const about = units[at];
  const mark = units[at + 1];
  const known = recordsBy[about];
  if (known !== undefined && marksBy[about] === mark) return known;
  const record = make(made, about, mark, at);
  recordsBy[about] = record;
  marksBy[about] = mark;
  return record;
}

// ---- Today's numbering plan, from its own module ----

let todayState = null;

function makeTodayState() {
  const text = todayModuleText();
  if (text === "") throw new Error("orvalen: this build holds no today's plan");
  const core = new WebAssembly.Instance(compile(moduleBytes(text, moduleInBase64)), {}).exports;
  core._initialize();
  // A reading crosses as the library module's bytes, so both must lay it out
  // alike. Neither module's memory grows, so the views of it stay good.
  const library = ready().core;
  const size = core.reading_size();
  if (size !== library.reading_size()) throw new Error("orvalen: the two modules read texts unlike");
  return {
    core,
    readingFrom: new Uint8Array(library.memory.buffer, library.reading(), size),
    readingTo: new Uint8Array(core.memory.buffer, core.reading(), size),
    units: new Uint16Array(core.memory.buffer),
    unitPairs: new Uint32Array(core.memory.buffer),
    chunkStart: core.text_chunk() >> 1,
    chunkSize: core.text_chunk_size(),
    text: "",
    textAt: 0,
    readerSet: false,
    recordsAt: core.found_records() >> 1,
    textsAt: core.record_texts_data() >> 2,
    decoder: new TextDecoder(),
    // Each record's texts, by its position, made once; each record by its
    // position and how it was found, with the mark it was made with.
    texts: [],
    recordsBy: new Array(4096),
    marksBy: new Array(4096),
  };
}

function readyToday() {
  return todayState ?? (todayState = makeTodayState());
}

// A record's texts, from the module's memory as UTF-8.
function todayTexts(made, position) {
  const known = made.texts[position];
  if (known !== undefined) return known;
  const { core, decoder } = made;
  const zoneCount = core.record_texts(position);
  const words = new Uint32Array(core.memory.buffer, made.textsAt << 2, 8 + 2 * zoneCount);
  const text = (at) => decoder.decode(new Uint8Array(core.memory.buffer, words[at], words[at + 1]));
  const line = text(0);
  const zones = [];
  for (let i = 0; i < zoneCount; ++i) zones.push(text(8 + 2 * i));
  const placeStart = words[6] + 3; // after the code's " - "
  const country = text(4);
  return (made.texts[position] = {
    code: line.slice(0, words[6]),
    place: line.slice(placeStart, placeStart + words[7]),
    line,
    region: text(2),
    country: country === "" ? null : country,
    time_zones: Object.freeze(zones),
  });
}

function makeTodayRecord(made, about, mark) {
  const texts = todayTexts(made, about & 1023);
  return Object.freeze({
    code: texts.code,
    place: texts.place,
    line: texts.line,
    found_by: foundByNames[(about >> 10) & 3],
    kind: kindNames[(about >> 12) & 1],
    marks: marksOf(mark),
    source: "today",
    region: texts.region,
    country: texts.country,
    time_zones: texts.time_zones,
  });
}

// ---- find ----

const foundInDirectory = makeMemo(rememberedFoundLength);
const foundToday = makeMemo(rememberedFoundLength);

// The records that a module found, into records from at: the library module's
// three units each, today's two.
function putRecords(records, at, made, count, unitsEach, make) {
  for (let i = 0; i < count; ++i) records[at + i] = recordAt(made, made.recordsAt + unitsEach * i, make);
}

// The directory's records of the text, which the library module reads; what it
// read stays there for today's module.
function readDirectoryRecords(text) {
  const made = ready();
  const count = ask(made, made.core.find_records, text);
  const records = new Array(count);
  putRecords(records, 0, made, count, 3, makeRecord);
  return remember(foundInDirectory, text, Object.freeze(records), count);
}

function directoryRecords(text) {
  return foundInDirectory.answers.get(text) ?? readDirectoryRecords(text);
}

function todayRecordsFrom(made, count) {
  const records = new Array(count);
  putRecords(records, 0, made, count, 2, makeTodayRecord);
  return Object.freeze(records);
}

function todayRecords(text) {
  const known = foundToday.answers.get(text);
  if (known !== undefined) return known;
  const made = readyToday();
  const records = todayRecordsFrom(made, ask(made, made.core.find_records, text));
  return remember(foundToday, text, records, records.length);
}

// Both sources of one reading of the text: the library module reads it, and
// today's module answers from what it read.
// Into one array, frozen once: each source's own, which find of that source
// alone hands out, are made only for a text that it remembers.
function bothRecords(text) {
  const known = foundRecords.answers.get(text);
  if (known !== undefined) return known;
  const made = ready();
  const count = ask(made, made.core.find_records, text);
  const today = readyToday();
  today.readingTo.set(today.readingFrom);
  const todayCount = today.core.find_records_of_reading();
  const records = new Array(count + todayCount);
  putRecords(records, 0, made, count, 3, makeRecord);
  putRecords(records, count, today, todayCount, 2, makeTodayRecord);
  if (text.length <= rememberedFoundLength) {
    remember(foundInDirectory, text, Object.freeze(records.slice(0, count)), count);
    remember(foundToday, text, Object.freeze(records.slice(count)), todayCount);
  }
  return remember(foundRecords, text, Object.freeze(records), records.length);
}

// The source that find's options ask: both where none is named.
function sourceOf(options) {
  if (options === undefined) return bothRecords;
  if (options === null || typeof options !== "object") throw new TypeError(`orvalen: find's options are an object, not ${describe(options)}`);
  const { source } = options;
  if (source === undefined) return bothRecords;
  if (source === "directory") return directoryRecords;
  if (source === "today") return todayRecords;
  if (typeof source !== "string") throw notAString("find's source", source);
  throw new RangeError(`orvalen: find's source is "directory" or "today", not ${JSON.stringify(source)}`);
}

/** What orvalen-find answers for the text, as records: the directory's lines
 * of the entry that lookup finds, then lookupNumber's line, then search's; then
 * today's records of the same questions; each once. { source: "directory" } or
 * { source: "today" } asks one. */
function find(text, options) {
  const records = sourceOf(options);
  if (typeof text !== "string") throw notAString("a text to find", text);
  return records(text);
}
