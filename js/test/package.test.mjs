// The package's API, from the folder that npm packs: every key against the golden
// listing, the command's rules for forming the query, find by place against the
// case table that the C++ library is tested against, and what is not a string.
import assert from "node:assert/strict";
import { createRequire } from "node:module";
import { join } from "node:path";
import { test } from "node:test";
import { pathToFileURL } from "node:url";
import { execFileSync } from "node:child_process";
import { answerOf, findCases, goldenEntries, invalid, numberCases, searchCases, todayCases } from "./golden.mjs";

const folder = process.env.ORVALEN_PACKAGE_DIR;
const esm = await import(pathToFileURL(join(folder, "orvalen.mjs")));
const cjs = createRequire(import.meta.url)(join(folder, "orvalen.cjs"));

// entries() as the first call of a fresh process, before anything else made the
// module: all 303, as their answers give them.
test("entries() first, in a fresh process, has every entry", () => {
  for (const [kind, load] of [["import", `await import(${JSON.stringify(pathToFileURL(join(folder, "orvalen.mjs")).href)})`],
    ["require", `require(${JSON.stringify(join(folder, "orvalen.cjs"))})`]]) {
    const script = `const orvalen = ${load}; const all = orvalen.entries();
console.log(JSON.stringify(all.map((entry) => [entry.key, [...entry.lines]])));`;
    const printed = execFileSync(process.execPath, [kind === "import" ? "--input-type=module" : "--input-type=commonjs", "-e", script],
      { encoding: "utf8" });
    assert.deepEqual(JSON.parse(printed), goldenEntries().map(({ key, lines }) => [key, lines]), kind);
  }
});

// In a fresh process, where nothing was remembered before: a second code's
// answer is its own, not the one remembered for the first.
test("answer() of one code, then another, in a fresh process, gives each its own", () => {
  const script = `const orvalen = require(${JSON.stringify(join(folder, "orvalen.cjs"))});
console.log(JSON.stringify([orvalen.answer("212"), orvalen.answer("201"), orvalen.answer("212")]));`;
  const printed = execFileSync(process.execPath, ["--input-type=commonjs", "-e", script], { encoding: "utf8" });
  const [first, second, again] = JSON.parse(printed);
  assert.equal(first, answerOf(["212 - New York City (Includes Manhattan)", "212 - Morocco"]));
  assert.equal(second, answerOf(["201 - Northern New Jersey"]));
  assert.equal(again, first);
});

for (const [kind, orvalen] of [["import", esm], ["require", cjs]]) {
  const { answer, lookup, entries, search, searchMarked, lookupNumber, find } = orvalen;

  test(`${kind}: every key answers with its entry, in either case`, () => {
    const golden = goldenEntries();
    assert.equal(golden.length, 303);
    for (const { key, lines } of golden) {
      for (const code of [key, key.toLowerCase(), `   ${key}`, `${key}\r!`, `${key}\0!`]) {
        assert.equal(answer(code), answerOf(lines), JSON.stringify(code));
        assert.deepEqual(lookup(code), lines, JSON.stringify(code));
      }
    }
    assert.deepEqual(entries().map((entry) => ({ key: entry.key, lines: [...entry.lines] })), golden);
  });

  test(`${kind}: text that is no key finds nothing`, () => {
    const nothing = [
      "", "   ", "212 ", "2 12", "\t212", "0212", "2120", "NYC", "HI", "999",
      "\uff12\uff11\uff12", // fullwidth 212
      "n\u0131", // dotless i: toUpperCase() would make it NI
      "\u017fd", // long s: toUpperCase() would make it SD
      "\u0662\u0661\u0662", // Arabic-Indic 212
      "\ud83d", "2\udc00", // lone surrogates
      "\u00b212", "\u0232" + "12", // a unit past ASCII before 12
      "2".repeat(100_000),
    ];
    // Five units or more cross by the general find, which forms the whole query:
    // cut to three bytes, each of these would be a key.
    nothing.push("21234", "nyabc", "  212x", "ny\u00e9");
    for (const code of nothing) {
      assert.equal(lookup(code), null, JSON.stringify(code.slice(0, 10)));
      assert.equal(answer(code), invalid, JSON.stringify(code.slice(0, 10)));
    }
  });

  test(`${kind}: each answer is remembered under its own position, whatever the order asked`, () => {
    const golden = goldenEntries();
    for (const { key, lines } of [...golden].reverse()) {
      assert.equal(answer(key), answerOf(lines), key);
      assert.deepEqual(lookup(key.toLowerCase()), lines, key);
    }
    assert.equal(answer("201"), answerOf(["201 - Northern New Jersey"]));
  });

  test(`${kind}: a TypeError says what it takes in so many words`, () => {
    for (const [call, what] of [[lookup, "a code"], [answer, "a code"], [search, "a place to search for"],
      [searchMarked, "a place to search for"], [lookupNumber, "a telephone number"], [find, "a text to find"]]) {
      assert.throws(() => call(212), { name: "TypeError", message: `orvalen: ${what} is a string, not the number 212` });
    }
  });

  // The text crosses to the module a chunk at a time: every length around the
  // chunks' edges, and a million blanks, are read through.
  test(`${kind}: a long run of blanks before the code is read through`, () => {
    const ca = lookup("CA");
    for (let n = 0; n <= 200; ++n) {
      assert.equal(lookup(" ".repeat(n) + "ca"), ca, `${n} blanks`);
      assert.equal(answer(" ".repeat(n) + "ca"), answer("CA"), `${n} blanks`);
    }
    assert.deepEqual(lookup(" ".repeat(1_000_000) + "ca"), ca);
    assert.equal(lookup(" ".repeat(1_000_000) + "ca ") , null);
  });

  test(`${kind}: anything but a primitive string is a TypeError that names it`, () => {
    const given = [
      [212, "the number 212"], [null, "null"], [undefined, "undefined"], [{}, "an object"],
      [["212"], "an array"], [new String("212"), "a String object"], [true, "the boolean true"],
      [212n, "the bigint 212"], [Symbol("212"), "the symbol Symbol(212)"],
      [function secret() { return "source text"; }, "a function"],
    ];
    for (const [value, named] of given) {
      for (const call of [answer, lookup, search, searchMarked, lookupNumber, find]) {
        assert.throws(() => call(value),
          (error) => error instanceof TypeError && error.message.endsWith(`is a string, not ${named}`),
          `${call.name}(${named})`);
      }
    }
    assert.throws(() => lookup(), TypeError);
  });

  test(`${kind}: search finds every case of the table`, () => {
    const cases = searchCases();
    assert.ok(cases.length >= 20);
    for (const { text, lines } of cases) {
      assert.deepEqual(search(text), lines, JSON.stringify(text));
    }
  });

  test(`${kind}: searchMarked marks what search finds, and tells the nearest spelling`, () => {
    for (const { text } of searchCases()) {
      const { found } = searchMarked(text);
      assert.deepEqual(found.map(({ line }) => line), search(text), JSON.stringify(text));
    }
    const bost = searchMarked("  BOST ");
    assert.equal(bost.nearest, false);
    assert.deepEqual(bost.found.map(({ line, start, end }) => line.slice(start, end)), ["Bost"]);
    const cincinnati = searchMarked("cincinnati");
    assert.equal(cincinnati.nearest, true);
    assert.deepEqual(cincinnati.found.map(({ line, start, end }) => line.slice(start, end)), ["Cincinatti"]);
    assert.deepEqual(searchMarked("pittsburgh"), { nearest: false, found: [] });
  });

  test(`${kind}: lookupNumber finds every case of the table`, () => {
    const cases = numberCases();
    assert.ok(cases.length >= 50);
    for (const { text, lines } of cases) {
      assert.equal(lookupNumber(text), lines[0] ?? null, JSON.stringify(text));
    }
    const blanks = " ".repeat(1_000_000);
    assert.equal(lookupNumber(blanks + "+44" + blanks + "20 7946 0958" + blanks), "44 - United Kingdom");
    assert.equal(lookupNumber("1".repeat(1_000_000)), null);
  });

  // The text crosses to the module a chunk at a time: every length around the
  // chunks' edges, and a million blanks, are read through.
  test(`${kind}: search reads text of any length`, () => {
    for (let n = 0; n <= 200; ++n) {
      assert.equal(search(" ".repeat(n) + "monaco" + "\t".repeat(n)).length, 1, `${n} blanks`);
    }
    assert.equal(search("new" + " ".repeat(1_000_000) + "york").length, 9);
    assert.deepEqual(search("e".repeat(1_000_000)), []);
  });

  // --json's order, with line after place and marks after kind.
  const recordKeys = ["code", "place", "line", "found_by", "kind", "marks", "source", "region", "country", "time_zones"];

  // A record as the case table writes it: how it was found, its kind, its marks
  // or -, then its line.
  const written = (record) =>
    `${record.found_by} ${record.kind} ${record.marks.map(([start, end]) => `${start}-${end}`).join(" ") || "-"} ${record.line}`;

  test(`${kind}: find gives every case of the table`, () => {
    const cases = findCases();
    assert.ok(cases.length >= 15);
    for (const { text, lines } of cases) {
      const records = find(text, { source: "directory" });
      assert.ok(Object.isFrozen(records));
      assert.deepEqual(records.map(written), lines, JSON.stringify(text));
      for (const record of records) {
        assert.deepEqual(Object.keys(record), recordKeys);
        assert.equal(record.line, `${record.code} - ${record.place}`);
        assert.ok(Object.isFrozen(record) && Object.isFrozen(record.marks) && record.marks.every(Object.isFrozen));
        assert.deepEqual([record.source, record.region, record.country, record.time_zones], ["directory", null, null, []]);
      }
    }
  });

  // A today record as its table writes it, its marks in UTF-8 bytes of the place.
  const writtenToday = (record) => {
    const byte = (at) => Buffer.byteLength(record.place.slice(0, at));
    const marks = record.marks.map(([start, end]) => `${byte(start)}-${byte(end)}`).join(" ") || "-";
    return `${record.found_by} ${record.kind} ${marks} ${record.region} ${record.line}`;
  };

  test(`${kind}: find gives every case of today's table`, () => {
    const cases = todayCases();
    assert.ok(cases.length >= 30);
    for (const { text, lines } of cases) {
      const records = find(text, { source: "today" });
      assert.ok(Object.isFrozen(records));
      assert.deepEqual(records.map(writtenToday), lines, JSON.stringify(text));
      for (const record of records) {
        assert.deepEqual(Object.keys(record), recordKeys);
        assert.equal(record.source, "today");
        assert.ok(record.line.startsWith(`${record.code} - ${record.place}`) && record.line.endsWith(" [today]"));
        assert.equal(record.country === null, record.region === "001");
        assert.ok(Object.isFrozen(record) && Object.isFrozen(record.time_zones));
        assert.ok(record.time_zones.every((zone) => zone.includes("/")));
      }
    }
    const [ivory] = find("ivoire", { source: "today" });
    assert.equal(ivory.place.slice(...ivory.marks[0]), "Ivoire");
    // Places and marks over characters outside ASCII, in UTF-16 units.
    for (const [text, place, marked] of [["aland", "\u00c5land Islands", "\u00c5land"],
      ["cote", "C\u00f4te d\u2019Ivoire", "C\u00f4te"], ["curacao", "Cura\u00e7ao", "Cura\u00e7ao"]]) {
      const [record] = find(text, { source: "today" });
      assert.equal(record.place, place, text);
      assert.equal(record.country, place, text);
      assert.equal(record.place.slice(...record.marks[0]), marked, text);
    }
  });

  test(`${kind}: find asks the directory, then today, unless told one`, () => {
    for (const text of ["212", "44", "+7 7172 123456", "czech", "new jersey", "646", "zzzz", "", " ".repeat(100) + "44"]) {
      const directory = find(text, { source: "directory" });
      const today = find(text, { source: "today" });
      assert.deepEqual(find(text), [...directory, ...today], JSON.stringify(text));
      assert.deepEqual(find(text, {}), find(text, { source: undefined }));
    }
    assert.deepEqual(find("646").map((record) => record.country), ["United States"]);
    assert.deepEqual(find("+7 7172 123456").map((record) => record.region), [null, "KZ"]);
    assert.deepEqual(find("+7 7172 123456")[1].time_zones.slice(0, 1), ["Asia/Almaty"]);
    // A number's zones are its longest prefix's; the code's record keeps all of its own.
    assert.deepEqual(find("+7 495 123 4567", { source: "today" }).map((record) => [record.line, record.time_zones]),
      [["7 - Russia [today]", ["Europe/Moscow"]]]);
    assert.equal(find("7", { source: "today" })[0].time_zones.length, 13);
    // Search: a three-letter code, saint as St., and a whole name before those it begins.
    assert.deepEqual(["usa", "saint kitts", "dominica"].map((text) => find(text, { source: "today" })[0].line),
      ["1 - United States [today]", "869 - St. Kitts & Nevis [today]", "767 - Dominica [today]"]);
    assert.deepEqual(find("800", { source: "today" }).map((record) => [record.line, record.time_zones]),
      [["800 - Toll-free, United States [today]", []], ["800 - International Freephone [today]", []]]);
  });

  test(`${kind}: find's options are an object whose source names one`, () => {
    for (const [options, error, message] of [
      [null, TypeError, "orvalen: find's options are an object, not null"],
      ["today", TypeError, "orvalen: find's options are an object, not the string today"],
      [{ source: 1 }, TypeError, "orvalen: find's source is a string, not the number 1"],
      [{ source: "Today" }, RangeError, 'orvalen: find\'s source is "directory" or "today", not "Today"'],
    ]) {
      assert.throws(() => find("212", options), (thrown) => thrown instanceof error && thrown.message === message,
        JSON.stringify(options));
    }
    assert.throws(() => find(212, { source: "today" }), TypeError);
  });

  test(`${kind}: find joins lookup, then lookupNumber, then search`, () => {
    for (const text of ["ma", "212", "800 SERVICE", "+44 20 7946 0958", "cincinnati", "qu\u00e9bec", "",
      " ".repeat(200) + "ny", "new" + " ".repeat(1_000_000) + "york"]) {
      const lines = [...(lookup(text) ?? [])];
      const number = lookupNumber(text);
      if (number !== null && !lines.includes(number)) lines.push(number);
      lines.push(...search(text).filter((line) => !lines.includes(line)));
      assert.deepEqual(find(text, { source: "directory" }).map((record) => record.line), lines,
        JSON.stringify(text.slice(0, 20)));
    }
    // Marks count UTF-16 units of the place.
    const [quebec] = find("qu\u00e9bec");
    assert.equal(quebec.place.slice(...quebec.marks[0]), "Quebec");
  });

  test(`${kind}: what it returns cannot be changed`, () => {
    assert.ok(Object.isFrozen(lookup("ny")) && Object.isFrozen(entries()) && Object.isFrozen(entries()[0]));
    assert.equal(entries(), entries());
    assert.equal(lookup("ny"), lookup("NY"));
  });
}

// What lookup() remembers of the texts it has seen stays bounded: a million
// distinct codes grow the heap by no more than 8 MiB, and a remembered text
// gives what the core gave it.
test("a million distinct texts do not grow the heap by more than 8 MiB", () => {
  const script = `const { lookup } = require(${JSON.stringify(join(folder, "orvalen.cjs"))});
const first = lookup("212");
if (lookup("212") !== first || lookup(" 212") === null || lookup("2120") !== null) throw new Error("remembered wrongly");
globalThis.gc();
const before = process.memoryUsage().heapUsed;
let found = 0;
for (let i = 0; i < 1000000; ++i) found += lookup(String(i)) === null ? 0 : 1;
globalThis.gc();
console.log(JSON.stringify({ grown: process.memoryUsage().heapUsed - before, found }));`;
  const printed = execFileSync(process.execPath, ["--expose-gc", "--input-type=commonjs", "-e", script], { encoding: "utf8" });
  const { grown, found } = JSON.parse(printed);
  assert.ok(grown <= 8 * 1024 * 1024, `the heap grew by ${grown} bytes`);
  assert.equal(found, goldenEntries().filter(({ key }) => /^[1-9][0-9]*$/.test(key)).length);
});

// lookupNumber() remembers as boundedly: 200,000 distinct numbers of the
// longest length it keeps grow the heap by no more than 8 MiB, and a remembered
// number gives what the core gave it.
test("distinct numbers do not grow the heap by more than 8 MiB", () => {
  const script = `const { lookupNumber } = require(${JSON.stringify(join(folder, "orvalen.cjs"))});
const first = lookupNumber("+44 20 7946 0958");
if (lookupNumber("+44 20 7946 0958") !== first || lookupNumber("+44 20 7946 0958".padEnd(40)) !== first) throw new Error("remembered wrongly");
if (lookupNumber("555-0123") !== null || lookupNumber("555-0123") !== null) throw new Error("remembered wrongly");
globalThis.gc();
const before = process.memoryUsage().heapUsed;
let found = 0;
for (let i = 0; i < 200000; ++i) found += lookupNumber(\`+44 20 7946 \${String(i).padStart(6, "0")} x123456\`) === null ? 0 : 1;
globalThis.gc();
console.log(JSON.stringify({ grown: process.memoryUsage().heapUsed - before, found }));`;
  const printed = execFileSync(process.execPath, ["--expose-gc", "--input-type=commonjs", "-e", script], { encoding: "utf8" });
  const { grown, found } = JSON.parse(printed);
  assert.ok(grown <= 8 * 1024 * 1024, `the heap grew by ${grown} bytes`);
  assert.equal(found, 200000);
});

// What find() remembers is bounded by its records too, not only by its texts:
// 4,096 distinct texts of 95 records each (ca, then 13 dots and dashes), far
// more records than it keeps, grow the heap by no more than 3 MiB (about 7 with
// every answer kept).
test("texts of many records each do not grow the heap past what it keeps", () => {
  const script = `const { find } = require(${JSON.stringify(join(folder, "orvalen.cjs"))});
const marks = (i) => Array.from({ length: 13 }, (_, bit) => (i >> bit) & 1 ? "." : "-").join("");
if (find("ca" + marks(0)).length !== 95) throw new Error("ca gives " + find("ca" + marks(0)).length);
globalThis.gc();
const before = process.memoryUsage().heapUsed;
for (let i = 0; i < 4096; ++i) find("ca" + marks(i));
globalThis.gc();
console.log(JSON.stringify({ grown: process.memoryUsage().heapUsed - before }));`;
  const printed = execFileSync(process.execPath, ["--expose-gc", "--input-type=commonjs", "-e", script], { encoding: "utf8" });
  const { grown } = JSON.parse(printed);
  assert.ok(grown <= 3 * 1024 * 1024, `the heap grew by ${grown} bytes`);
});

// No function remembers a long text: 10,000 distinct texts of 10,000 units each,
// given to every one, grow the heap by no more than 8 MiB.
test("long texts are not remembered", () => {
  const script = `const orvalen = require(${JSON.stringify(join(folder, "orvalen.cjs"))});
const calls = [orvalen.lookup, orvalen.answer, orvalen.search, orvalen.searchMarked, orvalen.lookupNumber, orvalen.find];
for (const call of calls) call("warm");
globalThis.gc();
const before = process.memoryUsage().heapUsed;
const tail = "\\u00e9".repeat(9995);
for (let i = 0; i < 10000; ++i) {
  const text = String(i).padStart(5, "0") + tail;
  for (const call of calls) call(text);
}
globalThis.gc();
console.log(JSON.stringify({ grown: process.memoryUsage().heapUsed - before }));`;
  const printed = execFileSync(process.execPath, ["--expose-gc", "--input-type=commonjs", "-e", script], { encoding: "utf8" });
  const { grown } = JSON.parse(printed);
  assert.ok(grown <= 8 * 1024 * 1024, `the heap grew by ${grown} bytes`);
});

// find() and search() remember their answers as boundedly: 100,000 distinct
// short texts, each the start of a word of a place after blanks and tabs, many
// times what they keep, grow the heap by no more than 8 MiB, and a remembered
// answer is the one the core gave; search() gives a new array each time.
test("distinct texts for find and search do not grow the heap by more than 8 MiB", () => {
  const script = `const { find, search, entries } = require(${JSON.stringify(join(folder, "orvalen.cjs"))});
const first = find("ma");
if (find("ma") !== first || find(" ma").length !== first.length) throw new Error("remembered wrongly");
// A number as people write it, of more than 16 units, is remembered as lookupNumber() remembers it.
const number = "+44 (0)20 7946 0958 x12";
if (find(number) !== find(number) || find(number)[0].found_by !== "number") throw new Error("a number not remembered");
const lines = search("ma");
lines.pop();
const unremembered = JSON.stringify(search(" ".repeat(40) + "ma"));
if (JSON.stringify(search("ma")) !== unremembered || search("ma") === search("ma")) throw new Error("remembered wrongly");
const starts = new Set();
for (const { lines } of entries()) {
  for (const line of lines) {
    const word = line.slice(line.indexOf(" - ") + 3).split(" ")[0];
    for (let size = 2; size <= Math.min(word.length, 6); ++size) starts.add(word.slice(0, size));
  }
}
const texts = [];
for (let pattern = 2; texts.length < 100000; ++pattern) {
  const white = pattern.toString(2).slice(1).replaceAll("0", " ").replaceAll("1", "\\t");
  for (const start of starts) texts.push(white + start);
}
globalThis.gc();
const before = process.memoryUsage().heapUsed;
let found = 0;
for (const text of texts) found += find(text).length + search(text).length;
globalThis.gc();
console.log(JSON.stringify({ grown: process.memoryUsage().heapUsed - before, found }));`;
  const printed = execFileSync(process.execPath, ["--expose-gc", "--input-type=commonjs", "-e", script], { encoding: "utf8" });
  const { grown, found } = JSON.parse(printed);
  assert.ok(grown <= 8 * 1024 * 1024, `the heap grew by ${grown} bytes`);
  assert.ok(found > 100000, `${found} records found`);
});
