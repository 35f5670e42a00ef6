// The npm package in one node process, on a mix of what users type: lookup() and
// answer() against the fastest plain JavaScript of the same rules that we know,
// a direct index written in floor.mjs (the floor) and against the areacodes package's get(); search()
// and lookupNumber() against plain JavaScript of their rules, written there too. Contenders take turns in rounds, so
// that no drift of the machine's speed favours one; each figure is the median
// round. lookupNumber() is timed twice: on the mix as it repeats, which the
// package answers from what it remembers, and on texts too long to remember,
// which the core reads every time. Then what the package adds to start-up: a fresh
// process times its import and first lookup, against a fresh process that does
// the same with a plain package of the same shape, the two interleaved; the
// module's size, and a real bundle's.
// And find(), per text and over a stream of every kind (with a source named and
// without), against the three calls that it joins: lookup(), lookupNumber() and
// search() of the same text.
// Prints markdown tables, and fails where a target is missed (not in --quick mode,
// which asserts nothing about time).
// Usage: node bench/node.mjs [--quick] PACKAGE-FOLDER MODULE.wasm
import { execFileSync } from "node:child_process";
import { copyFileSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { createRequire } from "node:module";
import { dirname, join } from "node:path";
import { pathToFileURL } from "node:url";
import { gzipSync } from "node:zlib";
import { makeFloor, makeMix, makeNumberFloor, makeNumberMix, makeSearchFloor, timeContenders } from "./floor.mjs";

const args = process.argv.slice(2);
const quick = args[0] === "--quick";
const [folder, modulePath] = quick ? args.slice(1) : args;
const { answer, lookup, search, lookupNumber, entries, find } = await import(pathToFileURL(join(folder, "orvalen.mjs")));
const require = createRequire(new URL("../js/package.json", import.meta.url));
const AreaCodes = require("areacodes");
const areaCodes = new AreaCodes();

const { plainLookup, plainAnswer } = makeFloor(entries());

const plainSearch = makeSearchFloor(entries());
const plainLookupNumber = makeNumberFloor(entries());
const numberMix = makeNumberMix();
// The floor keeps every rule: it agrees with the package on the mix and on every
// text of the number reader's table of cases, each made a flat string as a
// literal is (a string cut from another would make every charCodeAt that meets
// both kinds slower, the floor's and the package's alike).
const flat = (text) => String.fromCharCode(...Array.from({ length: text.length }, (_, i) => text.charCodeAt(i)));
const unescape = (text) => text.replace(/\\(u[0-9a-fA-F]{4}|[tnrvf\\])/g, (_, name) =>
  name.length === 5 ? String.fromCharCode(parseInt(name.slice(1), 16)) : { t: "\t", n: "\n", r: "\r", v: "\v", f: "\f", "\\": "\\" }[name]);
const numberCases = readFileSync(new URL("../tests/number_cases.txt", import.meta.url), "utf8").split("\n").slice(0, -1)
  .filter((row) => !row.startsWith("#")).map((row) => flat(unescape(row.split("\t")[0])));
for (const number of [...numberMix, ...numberCases]) {
  if (lookupNumber(number) !== plainLookupNumber(number)) throw new Error(`lookupNumber and the floor differ on ${JSON.stringify(number)}`);
}

const mix = makeMix(entries());
for (const code of mix) {
  if (JSON.stringify(lookup(code)) !== JSON.stringify(plainLookup(code)) || answer(code) !== plainAnswer(code)) {
    throw new Error(`the floor and the package differ on ${JSON.stringify(code)}`);
  }
}
// areacodes takes a ten-digit number: each code of the mix as the start of one.
const numbers = mix.map((code) => `${code}5550123`);

const numberOf = new Map(mix.map((code, i) => [code, numbers[i]]));
const contenders = {
  "orvalen lookup()": lookup,
  "plain lookup()": plainLookup,
  "orvalen answer()": answer,
  "plain answer()": plainAnswer,
  "areacodes get()": (code) => {
    let found = null;
    areaCodes.get(numberOf.get(code), (error, data) => { found = error ? null : data; });
    return found;
  },
};
const searched = ["new york", "ne", "bost", "cincinnati"];
for (const text of searched) {
  contenders[`orvalen search("${text}")`] = () => search(text);
  contenders[`plain search("${text}")`] = () => plainSearch(text);
  if (JSON.stringify(search(text)) !== JSON.stringify(plainSearch(text))) {
    throw new Error(`search and the floor differ on "${text}"`);
  }
}
// The floor keeps every rule, not only the timed texts'.
for (const text of ["washington dc", "- morocco", "san fransisco", "westrn new yo", "bostn ma", "\u0131llinois", "bo\ud800"]) {
  if (JSON.stringify(search(text)) !== JSON.stringify(plainSearch(text))) {
    throw new Error(`search and the floor differ on "${text}"`);
  }
}

// find() of the directory takes each text whole: codes, numbers and places, as
// people type them; each again with blanks before it, to 33 units and more,
// which find()'s memo and lookup()'s and lookupNumber()'s pass by, so that the
// core answers every call.
const typedTexts = ["212", "ny", "+44 20 7946 0958", "(212) 555-0123", "boston", "new york", "ma", "cincinnati", "zanzibar"];
const foundTexts = [...typedTexts, ...typedTexts.map((text) => text.padStart(Math.max(33, text.length + 1)))];
for (const text of foundTexts) {
  contenders[`orvalen find("${text}")`] = () => find(text, { source: "directory" });
  contenders[`lookup, lookupNumber and search("${text}")`] = () => [lookup(text), lookupNumber(text), search(text)];
}
const findBar = 1.2;
// find() of a whole number from both sources, against lookupNumber() of it: as
// typed, and unseen by either memo.
const foundNumbers = ["+44 20 7946 0958", "(212) 555-0123", "+7 7172 123456", "+420 221 234 567"];
const numbersFound = [...foundNumbers, ...foundNumbers.map((text) => text.padStart(40))];
for (const text of numbersFound) {
  contenders[`orvalen find("${text}"), both sources`] = () => find(text);
  contenders[`orvalen lookupNumber("${text}")`] = () => lookupNumber(text);
}
const numberFindBar = 2;

const rounds = quick ? 3 : 41;
const { perCall, sink } = timeContenders(contenders, mix, rounds, quick ? 1_000 : 20_000);
Object.assign(perCall, timeContenders({ "orvalen lookupNumber()": lookupNumber, "plain lookupNumber()": plainLookupNumber },
  numberMix, rounds, quick ? 1_000 : 20_000).perCall);
// Blanks after each number, past what the package remembers: new to it every time.
const unseenMix = numberMix.map((number) => number.padEnd(40));
Object.assign(perCall, timeContenders({ "orvalen lookupNumber(), each text unseen": lookupNumber,
  "plain lookupNumber(), the same texts": plainLookupNumber }, unseenMix, rounds, quick ? 1_000 : 20_000).perCall);
// find() over a stream of every kind, as a column of a table holds them: the
// codes of the mix, whole numbers, places and misses, each met again only after
// all the others; with and without a source named, against the three calls.
const everyKind = [...mix, ...numberMix, ...searched, "zanzibar", "bostn ma", "san fransisco", "xyzzy", "call me"];
const everyKindContenders = {
  "orvalen find(), the directory": (text) => find(text, { source: "directory" }),
  "orvalen find(), both sources": (text) => find(text),
  "lookup, lookupNumber and search": (text) => [lookup(text), lookupNumber(text), search(text)],
};
Object.assign(perCall, timeContenders(everyKindContenders, everyKind, rounds, quick ? 1_000 : 20_000, 1).perCall);
const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];

// ---- Start-up ----

// Each run a fresh process, which times itself: performance.now() before it
// imports the package to after its first lookup("212"). Beside it, the same for a
// plain-JavaScript package of the same files and loader path: the directory's
// entries as a literal and the floor's direct index over them; the two alternate.
const scratch = mkdtempSync(join(tmpdir(), "orvalen-bench-"));
const plainPackage = join(scratch, "plain-package");
mkdirSync(plainPackage);
copyFileSync(join(folder, "package.json"), join(plainPackage, "package.json"));
writeFileSync(join(plainPackage, "orvalen.mjs"),
  `const makeFloor = ${makeFloor};\nconst all = ${JSON.stringify(entries())};\n` +
  "const { plainLookup: lookup, plainAnswer: answer } = makeFloor(all), entries = () => all, search = lookup;\n" +
  "export { answer, lookup, entries, search };\n");
const startScript = (packageFolder) => {
  const url = JSON.stringify(pathToFileURL(join(packageFolder, "orvalen.mjs")).href);
  return `const t = performance.now(); const { lookup } = await import(${url});
if (lookup("212") === null) throw new Error("212 not found");
console.log(performance.now() - t);`;
};
const startMs = { orvalen: [], plain: [] };
for (let run = 0; run < (quick ? 1 : 31); ++run) {
  for (const [name, packageFolder] of [["orvalen", folder], ["plain", plainPackage]]) {
    const output = execFileSync(process.execPath, ["--input-type=module", "-e", startScript(packageFolder)], { encoding: "utf8" });
    startMs[name].push(Number(output.trim()));
  }
}
rmSync(scratch, { recursive: true });
const addedMs = median(startMs.orvalen) - median(startMs.plain);
// The modules together: the library's, and today's plan's beside it.
const todayModulePath = join(dirname(modulePath), "orvalen-today.wasm");
const gzippedLibrary = gzipSync(readFileSync(modulePath), { level: 9 }).length;
const gzippedToday = gzipSync(readFileSync(todayModulePath), { level: 9 }).length;
const gzipped = gzippedLibrary + gzippedToday;

// What a web page pays: esbuild's minified bundle of a page that imports lookup.
const { buildSync } = require("esbuild");
const bundle = buildSync({
  stdin: { contents: `import { lookup } from "./orvalen.mjs"; console.log(lookup("212"));`, resolveDir: folder },
  bundle: true, minify: true, format: "esm", platform: "browser", write: false,
}).outputFiles[0].contents;
const bundleGzipped = gzipSync(bundle, { level: 9 }).length;

// ---- The tables ----

const ratio = (name, floor) => perCall[name] / perCall[floor];
console.log(`Node.js ${process.version}; ${mix.length} texts in the mix; median of ${rounds} rounds.\n`);
console.log("| contender | ns a call | × the floor | × areacodes' time | target |\n| --- | ---: | ---: | ---: | --- |");
for (const [name, floor, target] of [
  ["orvalen lookup()", "plain lookup()", "at most 1.5× the floor"],
  ["plain lookup()", null, ""],
  ["orvalen answer()", "plain answer()", "at most 1.5× the floor"],
  ["plain answer()", null, ""],
  ["areacodes get()", null, ""],
  ...searched.flatMap((text) => [[`orvalen search("${text}")`, `plain search("${text}")`, "at most 1.5× the floor"],
    [`plain search("${text}")`, null, ""]]),
  ["orvalen lookupNumber()", "plain lookupNumber()", "at most 2× the floor"],
  ["plain lookupNumber()", null, ""],
  ["orvalen lookupNumber(), each text unseen", "plain lookupNumber(), the same texts", "at most 2× the floor"],
  ["plain lookupNumber(), the same texts", null, ""],
]) {
  const versus = floor ? ratio(name, floor).toFixed(2) : "";
  const areacodes = /search|Number/.test(name) ? "" : ratio(name, "areacodes get()").toFixed(2);
  console.log(`| ${name} | ${perCall[name].toFixed(1)} | ${versus} | ${areacodes} | ${target} |`);
}
console.log(`\n| text | ns a find() | ns for lookup(), lookupNumber() and search() | ratio | target |\n| --- | ---: | ---: | ---: | --- |`);
for (const text of foundTexts) {
  const find = `orvalen find("${text}")`;
  const joined = `lookup, lookupNumber and search("${text}")`;
  const shown = text.startsWith(" ") ? `blanks, then ${text.trimStart()}` : text;
  console.log(`| ${shown} | ${perCall[find].toFixed(1)} | ${perCall[joined].toFixed(1)} | ${ratio(find, joined).toFixed(2)} | at most ${findBar}× |`);
}
console.log(`\n| ${everyKind.length} texts of every kind, in turn | ns a call | × the three calls | target |\n| --- | ---: | ---: | --- |`);
for (const name of Object.keys(everyKindContenders)) {
  const versus = ratio(name, "lookup, lookupNumber and search");
  console.log(`| ${name} | ${perCall[name].toFixed(1)} | ${name.startsWith("orvalen") ? versus.toFixed(2) : ""} | ${name.startsWith("orvalen") ? `at most ${findBar}×` : ""} |`);
}
console.log(`\n| number | ns a find(), both sources | ns a lookupNumber() | ratio | target |\n| --- | ---: | ---: | ---: | --- |`);
for (const text of numbersFound) {
  const find = `orvalen find("${text}"), both sources`;
  const alone = `orvalen lookupNumber("${text}")`;
  const shown = text.startsWith(" ") ? `blanks, then ${text.trimStart()}` : text;
  console.log(`| ${shown} | ${perCall[find].toFixed(1)} | ${perCall[alone].toFixed(1)} | ${ratio(find, alone).toFixed(2)} | at most ${numberFindBar}× |`);
}
console.log(`\n| start-up | value | target |\n| --- | ---: | --- |`);
console.log(`| import and a first lookup, orvalen | ${median(startMs.orvalen).toFixed(2)} ms | |`);
console.log(`| import and a first lookup, a plain package | ${median(startMs.plain).toFixed(2)} ms | |`);
console.log(`| what orvalen adds (medians of ${startMs.orvalen.length}) | ${addedMs.toFixed(2)} ms | at most 1.5 ms |`);
console.log(`| the modules, gzipped: the library's ${gzippedLibrary} and today's plan's ${gzippedToday} bytes | ${gzipped} bytes | at most 20 KiB together |`);
console.log(`| a bundle of import { lookup } (esbuild, minified) | ${bundle.length} bytes, ${bundleGzipped} gzipped | |`);

const missed = [];
if (ratio("orvalen lookup()", "plain lookup()") > 1.5) missed.push("lookup() is over 1.5× the floor");
if (ratio("orvalen answer()", "plain answer()") > 1.5) missed.push("answer() is over 1.5× the floor");
for (const text of searched) {
  if (ratio(`orvalen search("${text}")`, `plain search("${text}")`) > 1.5) missed.push(`search("${text}") is over 1.5× the floor`);
}
if (ratio("orvalen lookupNumber()", "plain lookupNumber()") > 2) missed.push("lookupNumber() is over 2× the floor");
if (ratio("orvalen lookupNumber(), each text unseen", "plain lookupNumber(), the same texts") > 2) {
  missed.push("lookupNumber() of an unseen number is over 2× the floor");
}
if (addedMs > 1.5) missed.push("the package adds over 1.5 ms to start-up");
for (const text of foundTexts) {
  if (ratio(`orvalen find("${text}")`, `lookup, lookupNumber and search("${text}")`) > findBar) {
    missed.push(`find("${text}") is over ${findBar}× the calls that it joins`);
  }
}
for (const name of ["orvalen find(), the directory", "orvalen find(), both sources"]) {
  if (ratio(name, "lookup, lookupNumber and search") > findBar) missed.push(`${name} is over ${findBar}× the three calls over texts of every kind`);
}
for (const text of numbersFound) {
  if (ratio(`orvalen find("${text}"), both sources`, `orvalen lookupNumber("${text}")`) > numberFindBar) {
    missed.push(`find("${text.trim()}") is over ${numberFindBar}× lookupNumber()`);
  }
}
if (gzipped > 20 * 1024) missed.push("the modules are over 20 KiB gzipped together");
if (sink === 0) missed.push("nothing was found");
if (missed.length > 0 && !quick) {
  console.error(`missed: ${missed.join("; ")}`);
  process.exitCode = 1;
}
