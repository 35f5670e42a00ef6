// The package in headless Chromium, loaded as a page's module from a local http
// server (127.0.0.1): it works under a Content-Security-Policy that allows
// compiling WebAssembly, and under one that does not it says what the policy
// must allow, rather than fail with a bare CompileError.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createServer } from "node:http";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { launchChromium } from "./chromium.mjs";

const folder = process.env.ORVALEN_PACKAGE_DIR;
const main = `import { lookup } from "./orvalen.mjs";
// A browser has no Buffer; without Uint8Array.fromBase64 too, atob decodes.
if (location.search.includes("atob")) delete Uint8Array.fromBase64;
try { document.title = (typeof Buffer === "undefined" ? "" : "Buffer! ") + lookup("212")[1]; } catch (error) {
  document.title = error.message + (error.cause instanceof WebAssembly.CompileError ? " (cause: CompileError)" : "");
}`;
const pages = {
  "/orvalen.mjs": ["text/javascript", readFileSync(join(folder, "orvalen.mjs"))],
  "/main.mjs": ["text/javascript", main],
  "/": ["text/html", '<!doctype html><title>loading</title><script type="module" src="/main.mjs"></script>'],
};

let server;
let origin;
let browser;
before(async () => {
  server = createServer((request, response) => {
    const [path, query] = request.url.split("?");
    const [type, body] = pages[path] ?? ["text/plain", "not here"];
    const policy = (query ?? "").split("&").includes("wasm") ? "script-src 'self' 'wasm-unsafe-eval'" : "script-src 'self'";
    response.writeHead(pages[path] ? 200 : 404, { "Content-Type": type, "Content-Security-Policy": policy });
    response.end(body);
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  origin = `http://127.0.0.1:${server.address().port}`;
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  server?.close();
});

async function titleOf(url) {
  const page = await browser.newPage();
  await page.goto(url, { waitUntil: "load" });
  await page.waitForFunction(() => document.title !== "loading", { timeout: 10_000 });
  const title = await page.title();
  await page.close();
  return title;
}

test("under script-src 'self' 'wasm-unsafe-eval' the package answers", async () => {
  assert.equal(await titleOf(`${origin}/?wasm`), "212 - Morocco");
  assert.equal(await titleOf(`${origin}/?wasm&atob`), "212 - Morocco", "decoded by atob");
});

test("under script-src 'self' it says that the policy must allow 'wasm-unsafe-eval'", async () => {
  assert.match(await titleOf(`${origin}/`), /Content-Security-Policy.*'wasm-unsafe-eval' \(cause: CompileError\)$/);
});
