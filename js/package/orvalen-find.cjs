#!/usr/bin/env node
"use strict";
// orvalen-find in Node.js: the command itself, compiled for WASI from the same
// core and run (orvalen-find.wasm) on the seven WASI calls that it makes, each one
// done here with node:fs, so that no experimental flag is needed. The same bytes
// and status as the native command for the same arguments and input. A reader
// that goes away early ends it quietly, with the status a shell shows for a
// command that SIGPIPE ended (141).
const { readFileSync, readSync, writeSync } = require("node:fs");
const { isatty } = require("node:tty");
const { join } = require("node:path");

// WASI's numbers for the errors that a read or a write may meet; any other is EIO.
const errnos = { EAGAIN: 6, EBADF: 8, EFBIG: 22, EINTR: 27, EINVAL: 28, EIO: 29, EISDIR: 31, ENOSPC: 51, EPIPE: 64, EACCES: 2, EPERM: 63 };
const kSuccess = 0;
const kNotSupported = 52;

class Exit {
  constructor(status) {
    this.status = status;
  }
}

// A descriptor that someone left non-blocking is waited on, a millisecond at a
// time, as the native command waits in poll.
const pause = new Int32Array(new SharedArrayBuffer(4));
function again(step) {
  for (;;) {
    try {
      return step();
    } catch (error) {
      if (error.code !== "EAGAIN" && error.code !== "EINTR") throw error;
      Atomics.wait(pause, 0, 0, 1);
    }
  }
}

const args = ["orvalen-find", ...process.argv.slice(2)].map((arg) => Buffer.from(`${arg}\0`, "utf8"));
let memory;
const view = () => new DataView(memory.buffer);
const bytes = (at, size) => Buffer.from(memory.buffer, at, size);

// Each iovec of the list: its place in memory and its size.
function* iovecs(at, count) {
  for (let i = 0; i < count; ++i) {
    yield bytes(view().getUint32(at + 8 * i, true), view().getUint32(at + 8 * i + 4, true));
  }
}

const wasi = {
  args_sizes_get(countAt, sizeAt) {
    view().setUint32(countAt, args.length, true);
    view().setUint32(sizeAt, args.reduce((size, arg) => size + arg.length, 0), true);
    return kSuccess;
  },
  args_get(pointersAt, textAt) {
    for (const [i, arg] of args.entries()) {
      view().setUint32(pointersAt + 4 * i, textAt, true);
      arg.copy(bytes(textAt, arg.length));
      textAt += arg.length;
    }
    return kSuccess;
  },
  fd_read(fd, iovsAt, count, readAt) {
    let total = 0;
    try {
      for (const room of iovecs(iovsAt, count)) {
        const size = again(() => readSync(fd, room, 0, room.length, null));
        total += size;
        if (size < room.length) break;
      }
    } catch (error) {
      if (error.code !== "EOF") return errnos[error.code] ?? errnos.EIO;
    }
    view().setUint32(readAt, total, true);
    return kSuccess;
  },
  fd_write(fd, iovsAt, count, writtenAt) {
    let total = 0;
    try {
      for (const piece of iovecs(iovsAt, count)) {
        for (let at = 0; at < piece.length; ) {
          const written = again(() => writeSync(fd, piece, at));
          // One that takes nothing would be tried for ever: EIO, as natively.
          if (written === 0) return errnos.EIO;
          at += written;
        }
        total += piece.length;
      }
    } catch (error) {
      if (error.code === "EPIPE" && fd === 1) throw new Exit(141);
      return errnos[error.code] ?? errnos.EIO;
    }
    view().setUint32(writtenAt, total, true);
    return kSuccess;
  },
  // Asked only whether a person reads standard error: a terminal is a character
  // device that cannot seek (how WASI's isatty tells one); anything else, of a
  // type unknown.
  fd_fdstat_get(fd, statAt) {
    const terminal = isatty(fd);
    view().setUint8(statAt, terminal ? 2 : 0);
    view().setUint16(statAt + 2, 0, true);
    view().setBigUint64(statAt + 8, terminal ? 0n : 0xffffffffffffffffn, true);
    view().setBigUint64(statAt + 16, 0n, true);
    return kSuccess;
  },
  // Only asked for when a write would block, which the writes above never say.
  poll_oneoff() {
    return kNotSupported;
  },
  proc_exit(status) {
    throw new Exit(status);
  },
};

const compiled = new WebAssembly.Module(readFileSync(join(__dirname, "orvalen-find.wasm")));
const instance = new WebAssembly.Instance(compiled, { wasi_snapshot_preview1: wasi });
memory = instance.exports.memory;
try {
  instance.exports._start();
  process.exitCode = 0;
} catch (error) {
  if (!(error instanceof Exit)) throw error;
  process.exitCode = error.status;
}
