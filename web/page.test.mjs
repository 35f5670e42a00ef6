// The page in Debian's headless Chromium, as a person uses it: opened from the
// disk, codes typed with the keyboard, the answer read from the screen. It must
// fetch nothing and log no error; a screenshot is saved beside it.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { after, before, test } from "node:test";
import { pathToFileURL } from "node:url";
import { gzipSync } from "node:zlib";
import { createRequire } from "node:module";

// puppeteer-core comes with js/'s development dependencies (npm ci in js/).
const puppeteer = createRequire(join(process.env.ORVALEN_NODE_MODULES, "..", "package.json"))("puppeteer-core");

const page_path = process.env.ORVALEN_PAGE;
const page_url = pathToFileURL(page_path).href;
const { answer } = await import(pathToFileURL(join(process.env.ORVALEN_PACKAGE_DIR, "orvalen.mjs")));

// Chromium from PATH, or where ORVALEN_CHROMIUM says.
const chromium = process.env.ORVALEN_CHROMIUM || execFileSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).trim();
const profile = mkdtempSync(join(tmpdir(), "orvalen-chromium-"));
let browser;
let page;
const requests = [];
const problems = [];

before(async () => {
  browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: profile,
    args: [
      "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
      "--disable-component-update", "--disable-sync",
      // Chromium will not start as root with its sandbox; a user's run keeps it.
      ...(process.getuid?.() === 0 ? ["--no-sandbox"] : []),
    ],
  });
  page = await browser.newPage();
  page.on("request", (request) => requests.push(request.url()));
  page.on("console", (message) => {
    if (message.type() === "error" || message.type() === "warn") problems.push(message.text());
  });
  page.on("pageerror", (error) => problems.push(String(error)));
  await page.goto(page_url, { waitUntil: "load" });
});

after(async () => {
  await browser?.close();
  rmSync(profile, { recursive: true, force: true });
});

const shown = () => page.$eval("#answer", (element) => element.textContent);

async function typeCode(code) {
  await page.focus("#code");
  await page.keyboard.down("Control");
  await page.keyboard.press("A");
  await page.keyboard.up("Control");
  await page.keyboard.press("Backspace");
  await page.keyboard.type(code);
}

test("the answer is shown as the code is typed, exactly as the command writes it", async () => {
  assert.equal(await shown(), answer(""));
  for (const code of ["212", "ny", "44", "nd", "999", "  ca", "212 "]) {
    await typeCode(code);
    assert.equal(await shown(), answer(code), code);
  }
  assert.match(await shown(), /Invalid Code!/);
  await typeCode("33");
  assert.equal(await shown(), "Orvalen 1.1\r\n\r\n33 - France\r\n33 - Monaco\r\n");
});

test("the input is labelled, offers every key, and the answer is announced", async () => {
  const facts = await page.evaluate(() => ({
    label: document.querySelector("label[for=code]")?.textContent,
    list: document.getElementById("code").getAttribute("list"),
    options: document.querySelectorAll("#codes option").length,
    first: document.querySelector("#codes option")?.value,
    live: document.getElementById("answer").getAttribute("aria-live"),
    focused: document.activeElement?.id,
  }));
  assert.deepEqual(facts, { label: "Dialling code", list: "codes", options: 303, first: "201", live: "polite", focused: "code" });
});

test("it fetched nothing, logged no error, and is small", async () => {
  await page.screenshot({ path: join(dirname(page_path), "..", "page.png") });
  assert.deepEqual(requests, [page_url]);
  assert.deepEqual(problems, []);
  const gzipped = gzipSync(readFileSync(page_path), { level: 9 }).length;
  assert.ok(gzipped <= 16 * 1024, `${gzipped} bytes gzipped`);
  assert.ok(statSync(page_path).size > 0);
});
