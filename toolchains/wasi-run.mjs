// Runs a WASI command under node's WASI, as qemu-user runs a cross build's
// program: its arguments as given, its standard output and error the process's
// own, its exit status the process's. Nothing of the host is open to it.
// Usage: node --no-warnings wasi-run.mjs MODULE [ARGUMENT ...]
import { readFileSync } from "node:fs";
import { basename } from "node:path";
import { WASI } from "node:wasi";

const [path, ...args] = process.argv.slice(2);
const wasi = new WASI({
  version: "preview1",
  args: [basename(path, ".wasm"), ...args],
  env: {},
  returnOnExit: true,
});
const module = new WebAssembly.Module(readFileSync(path));
const instance = new WebAssembly.Instance(module, { wasi_snapshot_preview1: wasi.wasiImport });
process.exitCode = wasi.start(instance);
