// The orvalen command as a WASI module: every key in process under node's WASI,
// and the end-to-end cases through the runner that ctest uses as the emulator.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { closeSync, copyFileSync, mkdirSync, mkdtempSync, openSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { test } from "node:test";
import { WASI } from "node:wasi";
import { answerOf, goldenEntries, invalid } from "./golden.mjs";

const command = process.env.ORVALEN_COMMAND;
const emulator = JSON.parse(process.env.ORVALEN_EMULATOR);
const module = new WebAssembly.Module(readFileSync(command));
const scratch = mkdtempSync(join(tmpdir(), "orvalen-wasi-"));
process.on("exit", () => rmSync(scratch, { recursive: true, force: true }));

// One run in this process, stdout to a file: its bytes and exit status.
function runInProcess(args) {
  const path = join(scratch, "out");
  const out = openSync(path, "w");
  const wasi = new WASI({ version: "preview1", args: ["orvalen", ...args], env: {}, stdout: out, returnOnExit: true });
  const status = wasi.start(new WebAssembly.Instance(module, { wasi_snapshot_preview1: wasi.wasiImport }));
  closeSync(out);
  return { out: readFileSync(path, "latin1"), status };
}

const lower = (key) => key.replace(/[A-Z]/g, (c) => c.toLowerCase());

test("every key, in either case, gets its entry's lines", () => {
  for (const { key, lines } of goldenEntries()) {
    for (const code of new Set([key, lower(key)])) {
      assert.deepEqual(runInProcess([code]), { out: answerOf(lines), status: 0 }, code);
    }
  }
});

const k212 = answerOf(["212 - New York City (Includes Manhattan)", "212 - Morocco"]);
const cases = [
  [[], invalid],
  [["   "], invalid],
  [["212"], k212],
  [["   212"], k212],
  [["212\rX"], k212],
  [["", "212"], k212],
  [[" ".repeat(5000) + "212"], k212],
  [["212 "], invalid],
  [["2 12"], invalid],
  [["2", "12"], invalid],
  [["\t212"], invalid],
  [["999"], invalid],
  [["\u00e9"], invalid],
  [["\uff12\uff11\uff12"], invalid],
  [["2".repeat(200)], invalid],
  [["33"], answerOf(["33 - France", "33 - Monaco"])],
  [["671"], answerOf(["671 - Guam "])],
  [["nd"], answerOf(["701 - North Dakota             "])],
  [["814"], answerOf(["814 - Western Pennsylvania (Excluding Pittsburgh and surrounding areas)"])],
];

test("the end-to-end cases, through the runner", () => {
  for (const [args, expected] of cases) {
    const [program, ...options] = emulator;
    const run = spawnSync(program, [...options, command, ...args], { encoding: "latin1" });
    assert.equal(run.stdout, expected, JSON.stringify(args).slice(0, 40));
    assert.equal(run.stderr, "");
    assert.equal(run.status, 0);
  }
});

test("a file gets the same bytes as a pipe", () => {
  for (const code of ["CA", "nope"]) {
    const [program, ...options] = emulator;
    const piped = spawnSync(program, [...options, command, code], { encoding: "latin1" }).stdout;
    assert.equal(runInProcess([code]).out, piped);
  }
});

// The release's runner, as a user meets it: beside the module, started from
// another folder, with no argument, and without its module.
test("the release's runner finds its module beside itself, from any folder", () => {
  const release = join(scratch, "release");
  const elsewhere = join(scratch, "elsewhere");
  mkdirSync(release);
  mkdirSync(elsewhere);
  const runner = join(release, "orvalen-1.1-wasi-run.mjs");
  copyFileSync(new URL("../../toolchains/wasi-run.mjs", import.meta.url), runner);
  const start = (args) => {
    const result = spawnSync(process.execPath, ["--no-warnings", "--experimental-wasi-unstable-preview1", runner, ...args],
      { cwd: elsewhere, encoding: "latin1" });
    return { out: result.stdout, err: result.stderr, status: result.status };
  };
  const missing = start(["212"]);
  assert.equal(missing.out, "");
  assert.equal(missing.err, "orvalen-1.1-wasi-run.mjs: cannot find orvalen-1.1-wasm32-wasi.wasm, here or beside the runner\n");
  assert.equal(missing.status, 2);
  copyFileSync(command, join(release, "orvalen-1.1-wasm32-wasi.wasm"));
  assert.deepEqual(start([]), { out: invalid, err: "", status: 0 });
  assert.deepEqual(start(["212"]), { out: k212, err: "", status: 0 });
  assert.deepEqual(start(["orvalen-1.1-wasm32-wasi.wasm", "212"]), { out: k212, err: "", status: 0 });
});
