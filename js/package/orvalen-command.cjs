#!/usr/bin/env node
"use strict";
// The orvalen command in Node.js: the same bytes as the native command for the
// same arguments, joined by one blank. A write that fails is reported on standard
// error with status 1; a reader that goes away early ends the run quietly, with
// the status a shell shows for a command that SIGPIPE ended (141).
const { writeSync } = require("node:fs");
const { answer } = require("./orvalen.cjs");

const bytes = Buffer.from(answer(process.argv.slice(2).join(" ")), "latin1");

// "ENOSPC: no space left on device, write" says "No space left on device".
function reason(error) {
  const text = String(error.message).replace(/^[A-Z0-9_]+: /, "").replace(/, write$/, "");
  return text.charAt(0).toUpperCase() + text.slice(1);
}

// A write that takes nothing would be tried for ever: it fails, as EIO, in the
// words of the release's C library (musl) and of orvalen-find's WASI module.
function writeSome(at) {
  const written = writeSync(1, bytes, at);
  if (written === 0) throw Object.assign(new Error("EIO: I/O error, write"), { code: "EIO" });
  return written;
}

try {
  for (let at = 0; at < bytes.length; ) {
    try {
      at += writeSome(at);
    } catch (error) {
      if (error.code !== "EAGAIN") throw error;
    }
  }
} catch (error) {
  if (error.code === "EPIPE") {
    process.exitCode = 141;
  } else {
    try {
      writeSync(2, `orvalen: write error: ${reason(error)}\n`);
    } catch {
      // The status still tells the failure.
    }
    process.exitCode = 1;
  }
}
