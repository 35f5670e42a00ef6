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
