// The package as a user gets it: the tarball that npm pack made, installed into an
// empty project, used through import and require, its declarations checked by tsc
// on a TypeScript consumer of each kind, and its commands run through npx.
import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import { closeSync, mkdtempSync, openSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { test } from "node:test";

const project = mkdtempSync(join(tmpdir(), "orvalen-user-"));
process.on("exit", () => rmSync(project, { recursive: true, force: true }));
const run = (program, args) => execFileSync(program, args, { cwd: project, encoding: "utf8" });
const expected = "212 - New York City (Includes Manhattan)|212 - Morocco";
import { answerOf, invalid } from "./golden.mjs";

test("npm installs the tarball into an empty project", () => {
  writeFileSync(join(project, "package.json"), JSON.stringify({ name: "user", private: true }));
  run("npm", ["install", "--offline", "--no-audit", "--no-fund", "--silent", process.env.ORVALEN_NPM_PACKAGE]);
});

test("import and require both work, with nothing to configure, named or as one default", () => {
  writeFileSync(join(project, "esm.mjs"), `import { lookup } from "orvalen"; console.log(lookup("212").join("|"));`);
  writeFileSync(join(project, "cjs.cjs"), `const { lookup } = require("orvalen"); console.log(lookup("212").join("|"));`);
  writeFileSync(join(project, "default.mjs"), `import orvalen from "orvalen"; console.log(orvalen.lookup("212").join("|"));`);
  writeFileSync(join(project, "default.cjs"), `const orvalen = require("orvalen").default; console.log(orvalen.lookup("212").join("|"));`);
  for (const file of ["esm.mjs", "cjs.cjs", "default.mjs", "default.cjs"]) {
    assert.equal(run("node", [file]).trim(), expected, file);
  }
});

test("the declarations type a consumer of each kind, and catch a wrong one", () => {
  const consumer = `import orvalen, { answer, lookup, entries, search, lookupNumber, find, type Entry, type FindRecord } from "orvalen";
const lines: readonly string[] | null = lookup("ny");
const line: string | null = lookupNumber("+44 20 7946 0958") ?? orvalen.lookupNumber("212-555-0123");
console.log(line, orvalen.search("boston").length, orvalen.searchMarked("bost").nearest);
const places: readonly string[] = search("boston");
const text: string = answer("212");
const first: Entry | undefined = entries()[0];
console.log(lines?.length, places.length, text.length, first?.key);
const records: readonly FindRecord[] = find("212");
const kind: "area" | "country" | undefined = records[1]?.kind;
const marks: readonly (readonly [number, number])[] | undefined = orvalen.find("bost")[0]?.marks;
console.log(kind, marks?.[0]?.[0], records[0]?.found_by);
const today: readonly FindRecord[] = find("646", { source: "today" });
const zones: readonly string[] | undefined = today[0]?.time_zones;
const country: string | null | undefined = today[0]?.country;
console.log(zones?.length, country, today[0]?.source === "today", today[0]?.region);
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

// What the command gives for an argument vector: stdout's bytes, stderr, status.
function command(args, stdout = "pipe") {
  const result = spawnSync("npx", ["--no-install", "orvalen", ...args],
    { cwd: project, encoding: "latin1", stdio: ["ignore", stdout, "pipe"] });
  return { out: result.stdout ?? "", err: result.stderr, status: result.status };
}

test("npx orvalen writes what the native command writes, its arguments joined by one blank", () => {
  const k212 = answerOf(["212 - New York City (Includes Manhattan)", "212 - Morocco"]);
  const cases = [
    [["212"], k212], [["   212"], k212], [["", "212"], k212], [["212\rX"], k212],
    [[], invalid], [["2", "12"], invalid], [["212 "], invalid], [["212\n"], invalid], [["boston"], invalid],
    [["nd"], answerOf(["701 - North Dakota             "])],
  ];
  for (const [args, out] of cases) {
    assert.deepEqual(command(args), { out, err: "", status: 0 }, JSON.stringify(args));
  }
});

test("npx orvalen reports a failed write, and a reader that leaves is no crash", () => {
  const full = openSync("/dev/full", "w");
  const failed = command(["CA"], full);
  closeSync(full);
  assert.deepEqual(failed, { out: "", err: "orvalen: write error: No space left on device\n", status: 1 });

  // A file that takes 10 bytes and no more (RLIMIT_FSIZE): the command's bin, as
  // npx runs it; standard error is a pipe, which the limit does not touch.
  const out = join(project, "short-out");
  const outFd = openSync(out, "w");
  const short = spawnSync("prlimit", ["--fsize=10", join(project, "node_modules", ".bin", "orvalen"), "212"],
    { cwd: project, encoding: "utf8", stdio: ["ignore", outFd, "pipe"] });
  closeSync(outFd);
  assert.deepEqual({ err: short.stderr, status: short.status }, { err: "orvalen: write error: File too large\n", status: 1 });

  // The pipe's reader has ended before the command starts: its write meets EPIPE.
  const script = 'exec {w}> >(exit 0); wait $!; npx --no-install orvalen CA >&$w; echo "status $?" >&2';
  const gone = spawnSync("bash", ["-c", script], { cwd: project, encoding: "utf8" });
  assert.equal(gone.stderr, "status 141\n");
});

test("orvalen waits out a full non-blocking pipe, and writes the whole answer, through npx or its bin", () => {
  // A pipe made non-blocking and filled before the command starts, drained 1.5
  // seconds later: its writes meet EAGAIN until then.
  const script = `
import fcntl, os, subprocess, sys, time
r, w = os.pipe()
fcntl.fcntl(w, fcntl.F_SETFL, fcntl.fcntl(w, fcntl.F_GETFL) | os.O_NONBLOCK)
filled = 0
try:
    while True:
        filled += os.write(w, b"x" * 4096)
except BlockingIOError:
    pass
child = subprocess.Popen(sys.argv[1:], stdout=w)
os.close(w)
time.sleep(1.5)
data = b""
while chunk := os.read(r, 65536):
    data += chunk
sys.stdout.buffer.write(b"%d|" % child.wait() + data[filled:])
`;
  for (const run of [["npx", "--no-install", "orvalen"], [join(project, "node_modules", ".bin", "orvalen")]]) {
    const result = spawnSync("python3", ["-c", script, ...run, "212"], { cwd: project, encoding: "latin1" });
    assert.equal(result.stdout, `0|${answerOf(["212 - New York City (Includes Manhattan)", "212 - Morocco"])}`,
      run.join(" "));
  }
});

test("npx orvalen-find --each waits for a line on a non-blocking input, and for a slow reader", () => {
  // Standard input non-blocking and empty when the command starts, "44" 0.3 s
  // later; standard output a non-blocking pipe of 4 KiB, read 512 bytes a
  // millisecond: every answer, status 0.
  const script = `
import fcntl, os, subprocess, sys, time
def non_blocking(fd):
    fcntl.fcntl(fd, fcntl.F_SETFL, fcntl.fcntl(fd, fcntl.F_GETFL) | os.O_NONBLOCK)
in_r, in_w = os.pipe()
non_blocking(in_r)
child = subprocess.Popen(sys.argv[1:] + ["--each"], stdin=in_r, stdout=subprocess.PIPE)
os.close(in_r)
time.sleep(0.3)
os.write(in_w, b"44\\n")
os.close(in_w)
each = child.stdout.read()
out_r, out_w = os.pipe()
fcntl.fcntl(out_w, 1031, 4096)  # F_SETPIPE_SZ
non_blocking(out_w)
child = subprocess.Popen(sys.argv[1:] + ["--json", "--all"], stdout=out_w)
os.close(out_w)
data = b""
while chunk := os.read(out_r, 512):
    data += chunk
    time.sleep(0.001)
sys.stdout.buffer.write(b"%d|%d|" % (child.wait(), len(data)) + each)
`;
  const result = spawnSync("python3", ["-c", script, "npx", "--no-install", "-p", "orvalen", "orvalen-find"],
    { cwd: project, encoding: "latin1" });
  const all = find(["--json", "--all"]).out;
  // Both read as latin1: a byte a character, UTF-8 names and all.
  assert.equal(result.stdout, `0|${Buffer.byteLength(all, "latin1")}|${find(["--each"], "44\n").out}`,
    result.stderr);
});

// What orvalen-find gives through npx: stdout's bytes, stderr, status.
function find(args, input = "", stdout = "pipe") {
  const result = spawnSync("npx", ["--no-install", "-p", "orvalen", "orvalen-find", ...args],
    { cwd: project, input, encoding: "latin1", stdio: ["pipe", stdout, "pipe"] });
  return { out: result.stdout ?? "", err: result.stderr, status: result.status };
}

const usage =
  "usage: orvalen-find [--json] [--directory | --today] TEXT...\n" +
  "       orvalen-find [--json] [--directory | --today] --all\n" +
  "       orvalen-find --each [--csv COLUMN [--separator C]]\n" +
  "                    [--directory | --today] < INPUT\n";
const boston = "617 - Far Eastern Massachusetts (Only Boston and surrounding areas)";

test("npx -p orvalen orvalen-find answers as the native command, with its statuses", () => {
  const cases = [
    [["boston"], { out: `${boston}\n`, err: "", status: 0 }],
    [["--directory", "--json", "+44 20 7946 0958"], { out: '{"code":"44","place":"United Kingdom","found_by":"number","kind":"country","source":"directory","region":null,"country":null,"time_zones":[]}\n', err: "", status: 0 }],
    // Today's name in UTF-8, read a byte a character as find() reads the output.
    [["Ivöry", "Coast"],
      { out: `225 - Ivory Coast\n${Buffer.from("225 - Côte d’Ivoire [today]\n").toString("latin1")}`, err: "", status: 0 }],
    [["xyzzy"], { out: "", err: "", status: 1 }],
    [[], { out: "", err: `orvalen-find: no text: give TEXT, --all or --each\n${usage}`, status: 2 }],
    [["--version"], { out: "orvalen-find 1.1\n", err: "", status: 0 }],
  ];
  for (const [args, expected] of cases) {
    assert.deepEqual(find(args), expected, JSON.stringify(args));
  }
  assert.equal(find(["--directory", "--all"]).out.split("\n").length - 1, 265);
  assert.equal(find(["--all"]).out.split("\n").length - 1, 265 + 703);
});

test("npx orvalen-find --each gives what node's own WASI gives the same module", () => {
  const input = Buffer.concat([readFileSync(process.env.ORVALEN_FIND_INPUTS), Buffer.from([0xff, 0xe0, 0x80, 0x0a, 0x41])]);
  const maxBuffer = 64 << 20;  // every line's objects, from both sources
  const ours = spawnSync(join(project, "node_modules", ".bin", "orvalen-find"), ["--each"],
    { cwd: project, input, maxBuffer });
  const module = join(project, "node_modules", "orvalen", "orvalen-find.wasm");
  const wasi = spawnSync(process.execPath, ["--no-warnings", "--experimental-wasi-unstable-preview1",
    fileURLToPath(new URL("../../toolchains/wasi-run.mjs", import.meta.url)), module, "--each"],
    { input, maxBuffer });
  assert.equal(ours.status, 0);
  assert.equal(ours.stderr.toString(), "");
  assert.ok(ours.stdout.length > 300000, "every line answered");
  assert.ok(ours.stdout.equals(wasi.stdout), "the same bytes");
  assert.equal(ours.status, wasi.status);
});

test("npx orvalen-find reports a failed write with status 2, and a reader that leaves ends it quietly", () => {
  const out = join(project, "short-find-out");
  const outFd = openSync(out, "w");
  const short = spawnSync("prlimit", ["--fsize=10", join(project, "node_modules", ".bin", "orvalen-find"), "--all"],
    { cwd: project, encoding: "utf8", stdio: ["ignore", outFd, "pipe"] });
  closeSync(outFd);
  assert.deepEqual({ err: short.stderr, status: short.status },
    { err: "orvalen-find: write error: File too large\n", status: 2 });
  const script = 'exec {w}> >(exit 0); wait $!; npx --no-install orvalen-find --all >&$w; echo "status $?" >&2';
  const gone = spawnSync("bash", ["-c", script], { cwd: project, encoding: "utf8" });
  assert.equal(gone.stderr, "status 141\n");
});

test("npx -p ./the-tarball runs both commands from the download's folder, with no registry to reach", () => {
  // The README's form for a downloaded package: a folder holding the file and
  // nothing else, an empty npm cache, and a registry that refuses every connection.
  // npx asks before it installs; npm_config_yes is the user's yes.
  const file = "orvalen-1.1.0.tgz";
  for (const readme of ["../../README.md", "../package/README.md"]) {
    const lines = readFileSync(new URL(readme, import.meta.url), "utf8").split("\n");
    for (const line of [`npx -p ./${file} orvalen 212`, `npx -p ./${file} orvalen-find boston`]) {
      assert.ok(lines.includes(line), `${readme} shows ${line}`);
    }
  }
  const folder = mkdtempSync(join(tmpdir(), "orvalen-download-"));
  try {
    writeFileSync(join(folder, file), readFileSync(process.env.ORVALEN_NPM_PACKAGE));
    const env = { ...process.env, npm_config_cache: join(folder, "cache"), npm_config_registry: "http://127.0.0.1:9/",
      npm_config_update_notifier: "false", npm_config_yes: "true" };
    const npx = (...args) => spawnSync("npx", ["-p", `./${file}`, ...args],
      { cwd: folder, env, encoding: "latin1", stdio: ["ignore", "pipe", "pipe"] });
    const found = npx("orvalen-find", "boston");
    assert.deepEqual({ out: found.stdout, status: found.status }, { out: `${boston}\n`, status: 0 }, found.stderr);
    const answered = npx("orvalen", "212");
    assert.deepEqual({ out: answered.stdout, status: answered.status },
      { out: answerOf(["212 - New York City (Includes Manhattan)", "212 - Morocco"]), status: 0 }, answered.stderr);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});

test("a write that takes nothing fails at once, in both commands", () => {
  // A stand-in writeSync that takes nothing of standard output a thousand times,
  // then ends the run: a loop that tries for ever fails here, not at a timeout.
  const stub = join(project, "take-nothing.cjs");
  writeFileSync(stub, `const fs = require("node:fs");
const write = fs.writeSync;
let tries = 0;
fs.writeSync = (fd, ...rest) => {
  if (fd !== 1) return write(fd, ...rest);
  if (++tries > 1000) { write(2, "a write that takes nothing was tried 1000 times\\n"); process.exit(3); }
  return 0;
};`);
  const bin = (name) => join(project, "node_modules", "orvalen", name);
  const cases = [
    ["orvalen-command.cjs", ["212"], "orvalen: write error: I/O error\n", 1],
    ["orvalen-find.cjs", ["--all"], "orvalen-find: write error: I/O error\n", 2],
  ];
  for (const [name, args, err, status] of cases) {
    const result = spawnSync(process.execPath, ["--require", stub, bin(name), ...args],
      { cwd: project, encoding: "utf8", stdio: ["ignore", "pipe", "pipe"] });
    assert.deepEqual({ err: result.stderr, status: result.status }, { err, status }, name);
  }
});
