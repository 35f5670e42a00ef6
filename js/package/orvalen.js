// Orvalen's directory and query rules, compiled from the same C++ core as the
// orvalen command, as a WebAssembly module inlined below: ready at import, with
// nothing to fetch and no initialisation to await. This file is the body of both
// orvalen.mjs and orvalen.cjs, which add their own exports.

const moduleBytes = Uint8Array.from(atob("@ORVALEN_MODULE_BASE64@"), (c) => c.charCodeAt(0));

// The text the module is asked about, handed over as it reads it: 64 UTF-16 units
// at a time, and only as far as the query needs.
let text = "";
let textAt = 0;

const instance = new WebAssembly.Instance(new WebAssembly.Module(moduleBytes), {
  orvalen: {
    read_units(pointer, capacity) {
      const units = new Uint16Array(instance.exports.memory.buffer, pointer, capacity);
      let count = 0;
      while (count < capacity && textAt < text.length) {
        units[count++] = text.charCodeAt(textAt++);
      }
      return count;
    },
  },
});
const core = instance.exports;
const entryCount = core.entry_count();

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

// The position of the entry that orvalen <code> answers with, or entryCount.
function find(code) {
  if (typeof code !== "string") {
    throw new TypeError(`orvalen: a code is a string, not ${describe(code)}`);
  }
  text = code;
  textAt = 0;
  try {
    return core.find();
  } finally {
    text = "";
  }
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
    for (let position = 0; position < entryCount; ++position) {
      entryAt(position);
    }
    allEntries = Object.freeze(entryList.slice());
  }
  return allEntries;
}
