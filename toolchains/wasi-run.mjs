// Runs a WASI command under node's WASI, as qemu-user runs a cross build's
// program: its arguments as given, its standard output and error the process's
// own, its exit status the process's. Nothing of the host is open to it.
// Usage: node --no-warnings wasi-run.mjs [MODULE.wasm] [ARGUMENT ...]
//
// MODULE.wasm is found where it is named, or else beside this file. Without it,
// the module is the one whose name this file's names it: beside
// orvalen-VERSION-wasi-run.mjs, orvalen-VERSION-wasm32-wasi.wasm, so that the
// release's runner runs the release's command wherever it is started from.
import { existsSync, readFileSync } from "node:fs";
import { basename, join } from "node:path";
import { fileURLToPath } from "node:url";
import { WASI } from "node:wasi";

const here = fileURLToPath(new URL(".", import.meta.url));
const given = process.argv.slice(2);
const named = given[0]?.endsWith(".wasm") ? given.shift() : basename(fileURLToPath(import.meta.url)).replace(/-wasi-run\.mjs$/, "-wasm32-wasi.wasm");
const path = [named, join(here, basename(named))].find((candidate) => existsSync(candidate));
if (path === undefined || !named.endsWith(".wasm")) {
  process.stderr.write(`${basename(process.argv[1])}: cannot find ${named.endsWith(".wasm") ? named : "the module"}, here or beside the runner\n`);
  process.exit(2);
}
const wasi = new WASI({
  version: "preview1",
  args: [basename(path, ".wasm"), ...given],
  env: {},
  returnOnExit: true,
});
const module = new WebAssembly.Module(readFileSync(path));
const instance = new WebAssembly.Instance(module, { wasi_snapshot_preview1: wasi.wasiImport });
process.exitCode = wasi.start(instance);
