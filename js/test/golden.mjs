// The whole directory as tests/directory.golden lists it, a source apart from the
// code: every entry in directory order, and the command's answer to each.
import { readFileSync } from "node:fs";

export function goldenEntries() {
  const entries = [];
  for (const row of readFileSync(process.env.ORVALEN_GOLDEN, "latin1").split("\n")) {
    const match = /^(\S+) "(.*)"$/.exec(row);
    if (match === null) continue;
    const [, key, line] = match;
    if (entries.length === 0 || entries.at(-1).key !== key) entries.push({ key, lines: [] });
    entries.at(-1).lines.push(line);
  }
  return entries;
}

export const answerOf = (lines) => ["Orvalen 1.1", "", ...lines].map((line) => `${line}\r\n`).join("");
export const invalid = answerOf(["Invalid Code!"]);

// A case table of tests/: each row a text, then what it finds (search_cases.txt,
// the lines that search finds; number_cases.txt, the line of a whole number). In
// the text, \t \n \r \v \f \\ and \uXXXX (a UTF-16 unit) stand for what they name;
// read as UTF-8, so that a character written as itself (an emoji) is one character.
function readCases(path, encoding = "utf8") {
  const named = { t: "\t", n: "\n", r: "\r", v: "\v", f: "\f", "\\": "\\" };
  const unescape = (text) =>
    text.replace(/\\(u[0-9a-fA-F]{4}|.)/g, (_, kind) =>
      kind.length === 5 ? String.fromCharCode(parseInt(kind.slice(1), 16)) : named[kind]);
  const cases = [];
  for (const row of readFileSync(path, encoding).split("\n")) {
    if (row.startsWith("#")) continue;
    const [text, ...lines] = row.split("\t");
    cases.push({ text: unescape(text), lines });
  }
  cases.pop(); // the empty row after the file's last line feed
  return cases;
}

export const searchCases = () => readCases(process.env.ORVALEN_SEARCH_CASES);
export const numberCases = () => readCases(process.env.ORVALEN_NUMBER_CASES);
export const findCases = () => readCases(process.env.ORVALEN_FIND_CASES);
// Today's table: a row's record is how it was found, its kind, its marks in the
// place's UTF-8 bytes or -, its region, then its line.
export const todayCases = () => readCases(process.env.ORVALEN_TODAY_CASES);
