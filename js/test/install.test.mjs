// The package as a user gets it: the tarball that npm pack made, installed into an
// empty project, used through import and require, and its declarations checked by
// tsc on a TypeScript consumer of each kind.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { test } from "node:test";

const project = mkdtempSync(join(tmpdir(), "orvalen-user-"));
process.on("exit", () => rmSync(project, { recursive: true, force: true }));
const run = (program, args) => execFileSync(program, args, { cwd: project, encoding: "utf8" });
const expected = "212 - New York City (Includes Manhattan)|212 - Morocco";

test("npm installs the tarball into an empty project", () => {
  writeFileSync(join(project, "package.json"), JSON.stringify({ name: "user", private: true }));
  run("npm", ["install", "--offline", "--no-audit", "--no-fund", "--silent", process.env.ORVALEN_NPM_PACKAGE]);
});

test("import and require both work, with nothing to configure", () => {
  writeFileSync(join(project, "esm.mjs"), `import { lookup } from "orvalen"; console.log(lookup("212").join("|"));`);
  writeFileSync(join(project, "cjs.cjs"), `const { lookup } = require("orvalen"); console.log(lookup("212").join("|"));`);
  assert.equal(run("node", ["esm.mjs"]).trim(), expected);
  assert.equal(run("node", ["cjs.cjs"]).trim(), expected);
});

test("the declarations type a consumer of each kind, and catch a wrong one", () => {
  const consumer = `import { answer, lookup, entries, search, type Entry } from "orvalen";
const lines: readonly string[] | null = lookup("ny");
const places: readonly string[] = search("boston");
const text: string = answer("212");
const first: Entry | undefined = entries()[0];
console.log(lines?.length, places.length, text.length, first?.key);
`;
  writeFileSync(join(project, "consumer.mts"), consumer);
  writeFileSync(join(project, "consumer.cts"), consumer);
  writeFileSync(join(project, "wrong.mts"), `import { lookup } from "orvalen";\nconst n: number = lookup(212);\n`);
  const tsc = join(process.env.ORVALEN_NODE_MODULES, "typescript", "bin", "tsc");
  const options = ["--noEmit", "--strict", "--module", "node16", "--moduleResolution", "node16"];
  run("node", [tsc, ...options, "consumer.mts", "consumer.cts"]);
  assert.throws(() => run("node", [tsc, ...options, "wrong.mts"]),
    (error) => /TS2345|TS2322/.test(error.stdout));
});
