// generate.mjs --check, CI's guard of the generated plan: on a copy of the tree,
// it passes where the files are what the pinned packages give, and fails,
// naming the file and writing nothing, where one differs.
// Usage: node --test tests/core/data/today/generate.test.mjs   (after npm ci in js/)
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, symlinkSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { after, test } from "node:test";
import { fileURLToPath } from "node:url";

const root = join(dirname(fileURLToPath(import.meta.url)), "../../../..");
const today = "src/core/data/today";
const copies = [];
after(() => copies.forEach((copy) => rmSync(copy, { recursive: true, force: true })));

// The generator, its outputs and the pinned packages, where the generator finds them.
function copyOfTheTree() {
  const copy = mkdtempSync(join(tmpdir(), "orvalen-generate-"));
  copies.push(copy);
  mkdirSync(join(copy, today), { recursive: true });
  for (const file of ["generate.mjs", "plan.hpp"]) {
    cpSync(join(root, today, file), join(copy, today, file));
  }
  cpSync(join(root, "NOTICE"), join(copy, "NOTICE"));
  mkdirSync(join(copy, "js"));
  symlinkSync(join(root, "js/node_modules"), join(copy, "js/node_modules"));
  return copy;
}

function check(copy) {
  return spawnSync(process.execPath, [join(copy, today, "generate.mjs"), "--check"], { encoding: "utf8" });
}

test("the files as checked in pass", () => {
  const result = check(copyOfTheTree());
  assert.equal(result.status, 0, result.stderr);
  assert.equal(result.stderr, "");
});

for (const [file, change] of [
  [`${today}/plan.hpp`, (text) => text.replace('"Europe/Guernsey",', '"Europe/Guernesey",')],
  ["NOTICE", (text) => text + "\nan added line\n"],
]) {
  test(`a changed ${file} fails, named, and is left as it was`, () => {
    const copy = copyOfTheTree();
    const path = join(copy, file);
    const changed = change(readFileSync(path, "utf8"));
    assert.notEqual(changed, readFileSync(path, "utf8"));
    writeFileSync(path, changed);
    const result = check(copy);
    assert.equal(result.status, 1);
    assert.match(result.stderr, new RegExp(`${file.split("/").pop().replace(".", "\\.")} differs from what the pinned packages give`));
    assert.equal(readFileSync(path, "utf8"), changed);
  });
}
