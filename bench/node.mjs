// The npm package in one node process: lookup() and answer() against the areacodes
// package's get(), search() against a plain-JavaScript filter over places folded
// beforehand, interleaved in rounds so that no drift of the machine's speed
// favours either; the library module's size gzipped; and the time to import the
// package, each import in a fresh node process. Prints a markdown table, and fails
// where a target is missed (not in --quick mode, whose figures are not worth
// quoting).
// Usage: node bench/node.mjs [--quick] PACKAGE-FOLDER MODULE.wasm
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { createRequire } from "node:module";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { gzipSync } from "node:zlib";

const args = process.argv.slice(2);
const quick = args[0] === "--quick";
const [folder, modulePath] = quick ? args.slice(1) : args;
const { answer, lookup, search, entries } = await import(pathToFileURL(join(folder, "orvalen.mjs")));
const require = createRequire(new URL("../js/package.json", import.meta.url));
const AreaCodes = require("areacodes");
const areaCodes = new AreaCodes();

// The same area codes for every contender; areacodes takes whole numbers only.
const codes = ["212", "415", "617", "713", "305", "206", "312", "202"];
const numbers = codes.map((code) => `${code}5550123`);
const contenders = {
  "orvalen lookup()": (i) => lookup(codes[i % codes.length]),
  "orvalen answer()": (i) => answer(codes[i % codes.length]),
  "areacodes get()": (i) => {
    let found;
    areaCodes.get(numbers[i % numbers.length], (error, data) => { found = error ? null : data; });
    return found;
  },
};

// Find by place as plain JavaScript would write it: every distinct line's place
// folded once, up front, then a filter with includes().
const blanks = /[ \t\n\v\f\r]+/g;
const fold = (text) =>
  text.replace(blanks, " ").replace(/^ | $/g, "").replace(/[A-Z]/g, (c) => c.toLowerCase());
const places = [];
const seen = new Set();
for (const { lines } of entries()) {
  for (const line of lines) {
    if (seen.has(fold(line))) continue;
    seen.add(fold(line));
    places.push({ line, folded: fold(line.slice(line.indexOf(" - ") + 3)) });
  }
}
function plainSearch(text) {
  const wanted = fold(text);
  const found = [];
  if (wanted.length < 2) return found;
  for (const place of places) if (place.folded.includes(wanted)) found.push(place.line);
  return found;
}
for (const text of ["new york", "ne"]) {
  contenders[`orvalen search("${text}")`] = () => search(text);
  contenders[`plain search("${text}")`] = () => plainSearch(text);
  if (JSON.stringify(search(text)) !== JSON.stringify(plainSearch(text))) {
    throw new Error(`search and the plain filter differ on "${text}"`);
  }
}

for (const [name, call] of Object.entries(contenders)) {
  if (call(0) == null) throw new Error(`${name} found nothing for 212`);
}

// Nanoseconds a call: the median of rounds, each a batch of calls of every
// contender in turn.
const rounds = quick ? 3 : 41;
const batch = quick ? 1_000 : 20_000;
const times = Object.fromEntries(Object.keys(contenders).map((name) => [name, []]));
let sink = 0;
for (let round = 0; round < rounds; ++round) {
  for (const [name, call] of Object.entries(contenders)) {
    const start = process.hrtime.bigint();
    for (let i = 0; i < batch; ++i) sink += call(i) === null ? 0 : 1;
    times[name].push(Number(process.hrtime.bigint() - start) / batch);
  }
}
const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];
const perCall = Object.fromEntries(Object.entries(times).map(([name, t]) => [name, median(t)]));

// A fresh process imports the package and reports how long the import took, and
// the import with a first lookup, which makes the module. Node's loader is warmed
// first with an empty module file: its first import of a file costs the same
// whatever the file.
const url = JSON.stringify(pathToFileURL(join(folder, "orvalen.mjs")).href);
const scratch = mkdtempSync(join(tmpdir(), "orvalen-bench-"));
const empty = join(scratch, "empty.mjs");
writeFileSync(empty, "export {};\n");
const script = `await import(${JSON.stringify(pathToFileURL(empty).href)});
const t = process.hrtime.bigint(); const { lookup } = await import(${url});
const imported = process.hrtime.bigint(); lookup("212");
console.log(Number(imported - t) / 1e6, Number(process.hrtime.bigint() - t) / 1e6);`;
const importMs = [];
const firstLookupMs = [];
for (let run = 0; run < (quick ? 1 : 15); ++run) {
  const [imported, looked] = execFileSync(process.execPath, ["--input-type=module", "-e", script], { encoding: "utf8" })
    .trim().split(" ").map(Number);
  importMs.push(imported);
  firstLookupMs.push(looked);
}
rmSync(scratch, { recursive: true });
const gzipped = gzipSync(readFileSync(modulePath), { level: 9 }).length;

const areacodes = perCall["areacodes get()"];
console.log("| measure | value | target |\n| --- | ---: | --- |");
const searchRatios = {};
for (const [name, ns] of Object.entries(perCall)) {
  if (name.includes("search(")) {
    if (name.startsWith("orvalen")) {
      searchRatios[name] = ns / perCall[name.replace("orvalen", "plain")];
      console.log(`| ${name} | ${ns.toFixed(0)} ns a call (${searchRatios[name].toFixed(2)}× the plain filter's) | at most 3× |`);
    } else {
      console.log(`| ${name} | ${ns.toFixed(0)} ns a call | |`);
    }
    continue;
  }
  const ratio = name.startsWith("orvalen") ? ` (${(areacodes / ns).toFixed(1)}× areacodes' lookups a second)` : "";
  console.log(`| ${name} | ${ns.toFixed(0)} ns a call${ratio} | ${name.startsWith("orvalen") ? "at least 20×" : ""} |`);
}
console.log(`| the library module, gzipped | ${gzipped} bytes | at most 10240 |`);
console.log(`| import, in a fresh process | ${median(importMs).toFixed(2)} ms (median of ${importMs.length}) | at most 2 ms |`);
console.log(`| import and the first lookup, which makes the module | ${median(firstLookupMs).toFixed(2)} ms | |`);

const missed = [];
if (areacodes / perCall["orvalen lookup()"] < 20) missed.push("lookup() is not 20× areacodes");
if (areacodes / perCall["orvalen answer()"] < 20) missed.push("answer() is not 20× areacodes");
for (const [name, ratio] of Object.entries(searchRatios)) {
  if (ratio > 3) missed.push(`${name} is over 3× the plain filter`);
}
if (gzipped > 10240) missed.push("the module is over 10 KiB gzipped");
if (median(importMs) > 2) missed.push("the import takes over 2 ms");
if (sink === 0) missed.push("nothing was found");
if (missed.length > 0 && !quick) {
  console.error(`missed: ${missed.join("; ")}`);
  process.exitCode = 1;
}
