// The page in Debian's headless Chromium, as a person uses it: opened from the
// disk and from a local http server, codes and places typed with the keyboard,
// deep links, phone and desktop widths, light and dark, axe-core's audit. It must
// fetch nothing and log no error; screenshots are saved beside the build. How soon
// the first answer comes is bench/first-answer.mjs's to measure.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { chmodSync, mkdtempSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { createServer } from "node:http";
import { createRequire } from "node:module";
import { dirname, join } from "node:path";
import { after, before, test } from "node:test";
import { pathToFileURL } from "node:url";
import { launchChromium } from "../js/test/chromium.mjs";

const pagePath = process.env.ORVALEN_PAGE;
const fileUrl = pathToFileURL(pagePath).href;
const screenshots = join(dirname(pagePath), "..");
const { answer, entries, find, lookup, lookupNumber, searchMarked } = await import(pathToFileURL(join(process.env.ORVALEN_PACKAGE_DIR, "orvalen.mjs")));
const axeSource = readFileSync(createRequire(join(process.env.ORVALEN_NODE_MODULES, "..", "package.json")).resolve("axe-core/axe.min.js"), "utf8");

let browser;
let server;
let httpUrl;
let page;
const requests = [];
const problems = [];
const probes = []; // what reached the server's /probe

async function newPage() {
  const opened = await browser.newPage();
  opened.on("request", (request) => requests.push(request.url()));
  opened.on("console", (message) => {
    if (message.type() === "error" || message.type() === "warn") problems.push(message.text());
  });
  opened.on("pageerror", (error) => problems.push(String(error)));
  return opened;
}

before(async () => {
  server = createServer((request, response) => {
    if (request.url.startsWith("/probe")) probes.push(request.url);
    const body = readFileSync(pagePath);
    response.writeHead(200, { "Content-Type": "text/html; charset=utf-8" });
    response.end(body);
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  httpUrl = `http://127.0.0.1:${server.address().port}/index.html`;
  browser = await launchChromium();
  page = await newPage();
});

after(async () => {
  await browser?.close();
  server?.close();
});

// Today's records come a moment after the first answer, once today's module
// has compiled, or as soon as the page is idle.
const todayShownOn = (tab) => tab.waitForFunction(() => window.todayReadyAt !== undefined, { timeout: 10_000 });

async function open(url, { width = 1280, scheme = "light" } = {}) {
  await page.setViewport({ width, height: 800 });
  await page.emulateMediaFeatures([{ name: "prefers-color-scheme", value: scheme }]);
  await page.goto("about:blank"); // so that a link that differs only in its hash loads anew
  await page.goto(url, { waitUntil: "load" });
  // The focus can land after the load event.
  await page.waitForFunction(() => document.activeElement?.id === "code", { timeout: 5_000 });
  await todayShownOn(page);
}

async function typeText(text) {
  await page.focus("#code");
  await page.keyboard.down("Control");
  await page.keyboard.press("A");
  await page.keyboard.up("Control");
  await page.keyboard.press("Backspace");
  await page.keyboard.type(text);
}

// What the page shows: each heading, and each list's lines (a today record's
// line, without its region and times).
const shown = () => page.$eval("#answer", (answer) =>
  [...answer.children].map((part) => (part.tagName === "UL"
    ? [...part.children].map((item) => (item.querySelector(".line") ?? item).textContent)
    : (part.querySelector("h2") ?? part).textContent)));

// The parts the page shows for a text that something answers: its entry (blanks
// after it aside), a whole number's line, the places, then today's records;
// else Invalid Code! for a code (up to three digits, or blanks alone), and that
// nothing was found for any other text.
function expectedParts(text) {
  const parts = [];
  const lines = lookup(text) ?? lookup(text.replace(/ +$/, ""));
  const number = lookupNumber(text);
  const { nearest, found } = searchMarked(text);
  if (lines !== null) parts.push(`Code ${text.trim()}`, [...lines]);
  if (number !== null) parts.push(`Number ${text.trim()}`, [number]);
  if (found.length > 0) {
    const count = `${found.length} ${found.length === 1 ? "place" : "places"}`;
    parts.push(nearest ? `${count} with the nearest spelling to “${text.trim()}”` : `${count} for “${text.trim()}”`,
      found.map(({ line }) => line));
  }
  const argument = text.replace(/^[ \t\n\v\f\r]+|[ \t\n\v\f\r]+$/g, "");
  const today = argument === "" ? [] : find(argument, { source: "today" });
  if (today.length > 0) parts.push(`Today's plan for “${text.trim()}”`, today.map(({ line }) => line));
  if (parts.length === 0 && text !== "") {
    parts.push(/^ *[0-9]{0,3} *$/.test(text) ? "Invalid Code!" : `Nothing found for “${text.trim()}”`);
  }
  return parts;
}

// The raw view: its command line, the bytes it shows, and whether it says that
// the command writes nothing.
const raw = () => page.evaluate(() => ({
  command: document.getElementById("command").textContent,
  bytes: document.getElementById("bytes").textContent,
  silent: !document.getElementById("silent").hidden,
}));

// What each place shows marked.
const marked = () => page.$$eval("#answer li", (items) => items.map((item) => item.querySelector("mark")?.textContent ?? null));

test("before anything is typed, a hint of what it takes, and no Invalid Code!", async () => {
  await open(fileUrl);
  assert.deepEqual(await shown(), []);
  const hint = await page.$eval("#hint", (element) => ({ text: element.textContent, hidden: element.hidden }));
  assert.match(hint.text, /212, 44 or NY, a whole number like \+44 20 7946 0958, or a place/);
  assert.equal(hint.hidden, false);
});

test("a code shows its lines, a number its line, a place the lines that search finds, as typed", async () => {
  await open(fileUrl);
  for (const text of ["212", "ny", "44", "nd", "33", "boston", "texas", "new", "me", "  New   YORK ", "999",
    "+44 20 7946 0958", "(212) 555-0123", "cincinnati", "Québec", "washington dc", "san fransisco", "UK", "2120",
    "646", "kazakhstan", "+7 495 123 4567", "usa"]) {
    await typeText(text);
    assert.deepEqual(await shown(), expectedParts(text), text);
  }
  await typeText("ne"); // both a code and the start of place words: the entry first
  const parts = await shown();
  assert.equal(parts[0], "Code ne");
  assert.deepEqual(parts[1], ["308 - Western Nebraska", "402 - Eastern Nebraska"]);
  assert.equal(parts[2], "27 places for “ne”");
  await typeText("+44 20 7946 0958");
  assert.deepEqual(await shown(), ["Number +44 20 7946 0958", ["44 - United Kingdom"],
    "Today's plan for “+44 20 7946 0958”", ["44 - United Kingdom [today]"]]);
  await typeText("646");
  assert.deepEqual(await shown(), ["Today's plan for “646”", ["646 - New York, United States [today]"]],
    "a code that only today's plan knows is no Invalid Code!");
  const hintShown = () => page.$eval("#hint", (element) => !element.hidden);
  assert.equal(await hintShown(), false, "the hint gives way to what was found");
  await typeText("zz");
  assert.deepEqual(await shown(), ["Nothing found for “zz”"], "a text that is no code");
  await typeText("999");
  assert.deepEqual(await shown(), ["Invalid Code!"], "a code that the directory lacks");
  assert.equal(await hintShown(), true, "with nothing found, the hint says what it takes");
});

// Each today record's region and zones, as the page writes them: the region,
// then each zone's city and the time there, by the zone's name in its title.
const todayShown = () => page.$$eval("#answer .where", (rows) => rows.map((row) => ({
  text: row.textContent,
  times: [...row.querySelectorAll("time")].filter((time) => time.checkVisibility()).map((time) => [time.title, time.textContent]),
  more: row.querySelector(".more") && { text: row.querySelector(".more").textContent, expanded: row.querySelector(".more").getAttribute("aria-expanded") },
})));

test("today's records name their region and the local time now at each zone, more than three folded", async () => {
  await open(`${fileUrl}#%2B1%20208`);
  const [idaho] = await todayShown();
  assert.deepEqual(idaho.times.map(([zone]) => zone), ["America/Boise", "America/Denver", "America/Los_Angeles"]);
  const local = await page.evaluate((zones) => zones.map((zone) =>
    new Intl.DateTimeFormat([], { timeZone: zone, hour: "2-digit", minute: "2-digit" }).format(new Date())), idaho.times.map(([zone]) => zone));
  assert.deepEqual(idaho.times.map(([, time]) => time), local, "the browser's own time at each zone");
  assert.match(idaho.text, /^United States \(US\) · Boise /);
  assert.equal(idaho.more, null);
  await typeText("7");
  const [russia, kazakhstan] = await todayShown();
  assert.equal(russia.times.length, 3);
  assert.deepEqual(russia.more, { text: "and 10 more", expanded: "false" });
  assert.equal(kazakhstan.times.length, 2);
  await page.click("#answer .more");
  const [unfolded] = await todayShown();
  assert.equal(unfolded.times.length, 13);
  assert.deepEqual(unfolded.more, { text: "fewer", expanded: "true" });
  await page.click("#answer .more");
  assert.equal((await todayShown())[0].times.length, 3, "and folded again");
  await typeText("800");
  assert.deepEqual((await todayShown()).map(({ text }) => text), ["United States (US) · no time zone", "No country · no time zone"]);
});

test("the local times turn with each minute", async () => {
  const tab = await newPage();
  try {
    // A clock half a second before 12:35 UTC, running on from there.
    await tab.evaluateOnNewDocument(() => {
      const RealDate = Date;
      const start = RealDate.now();
      const now = () => RealDate.UTC(2027, 0, 5, 12, 34, 59, 500) + (RealDate.now() - start);
      globalThis.Date = class extends RealDate {
        constructor(...given) { super(...(given.length > 0 ? given : [now()])); }
        static now() { return now(); }
      };
    });
    await tab.goto(`${fileUrl}#44`, { waitUntil: "load" });
    await todayShownOn(tab);
    const london = () => tab.$eval("#answer time[title='Europe/London']", (time) => time.textContent);
    const before = await london();
    assert.match(before, /12:34|12:35/);
    await tab.waitForFunction(() => /12:35/.test(document.querySelector("#answer time[title='Europe/London']").textContent), { timeout: 10_000 });
  } finally {
    await tab.close();
  }
});

test("the part of each place that matched is marked, and a nearest spelling says so", async () => {
  await open(fileUrl);
  await typeText("BOST");
  assert.deepEqual(await marked(), ["Bost"]);
  await typeText("new york");
  assert.ok((await marked()).every((text) => text === "New York"));
  await typeText("cincinnati");
  assert.deepEqual(await shown(), ["1 place with the nearest spelling to “cincinnati”", ["513 - Southwestern Ohio (Includes Cincinatti)"]]);
  assert.deepEqual(await marked(), ["Cincinatti"]);
  await typeText("212");
  assert.deepEqual(await marked(), [null, null, null, null, null], "a code's lines are not marked, nor today's");
  await typeText("kazakhstan");
  assert.deepEqual(await marked(), ["Kazakhstan"], "today's place, marked in its line");
});

test("while the text only starts a key, the keys it starts stand in for Invalid Code!", async () => {
  await open(fileUrl);
  for (const [text, keys] of [["21", "212 to 219"], ["n", "NB to NF, NH, NJ, NM, NS, NV, NY"], ["  9", "90 to 92, 94, 98, 901 to 919, 962, 964 to 968, 971 to 974, 977"], ["a", "AB, AK, AL, AR, AZ"]]) {
    await typeText(text);
    assert.deepEqual(await shown(), [`Codes that start with ${text.trim()}: ${keys}`], JSON.stringify(text));
  }
  await typeText("21 ");
  assert.deepEqual(await shown(), ["Invalid Code!"], "a blank ends a key");
});

test("a blank after a code, as a phone keyboard adds one, does not hide its entry", async () => {
  await open(fileUrl);
  await typeText("nd ");
  assert.deepEqual(await shown(), ["Code nd", lookup("nd")]);
  await page.click("#raw summary");
  assert.deepEqual(await raw(), { command: "orvalen nd", bytes: answer("nd"), silent: false },
    "the command that a shell runs for it, which drops the blank");
});

test("blanks after a code, blanks alone and a place alone each show exactly their parts", async () => {
  await open(fileUrl);
  await typeText("ny  ");
  assert.deepEqual((await shown()).slice(0, 2), ["Code ny", lookup("ny")], "two blanks after a code");
  await typeText("  ");
  assert.deepEqual(await shown(), ["Invalid Code!"], "blanks alone are no start of every key");
  await typeText("boston");
  assert.deepEqual(await shown(), ["1 place for “boston”", ["617 - Far Eastern Massachusetts (Only Boston and surrounding areas)"]]);
  assert.equal(await page.$eval("#hint", (element) => element.hidden), true, "the hint gives way");
});

test("each part's Copy is named for its heading and copies that part's lines", async () => {
  await open(`${fileUrl}#212`);
  await page.evaluate(() => {
    window.copiedTexts = [];
    navigator.clipboard.writeText = async (text) => { window.copiedTexts.push(text); };
  });
  const names = () => page.$$eval("#answer .head button", (buttons) => buttons.map((button) => button.getAttribute("aria-label")));
  assert.deepEqual(await names(), ["Copy: Code 212", "Copy: Today's plan for “212”"]);
  const copiedToday = await page.evaluate(async () => {
    document.querySelectorAll("#answer .head button")[1].click();
    await new Promise((resolve) => setTimeout(resolve, 50));
    return window.copiedTexts.splice(0);
  });
  assert.deepEqual(copiedToday, ["212 - New York, NY, United States [today]\n212 - Morocco [today]\n212 - Western Sahara [today]\n"],
    "today's lines, without their regions and times");
  await typeText("ma");
  const headings = (await shown()).filter((shownPart) => typeof shownPart === "string");
  assert.deepEqual(await names(), headings.map((heading) => `Copy: ${heading}`));
  assert.equal(headings.length, 3);
  await typeText("boston");
  assert.deepEqual(await names(), ["Copy: 1 place for “boston”"]);
  await page.click("#answer .head button");
  await page.waitForFunction(() => window.copiedTexts.length > 0, { timeout: 5_000 });
  assert.deepEqual(await page.evaluate(() => window.copiedTexts),
    ["617 - Far Eastern Massachusetts (Only Boston and surrounding areas)\n"]);
});

test("a Copy says that it copied beside itself, at a phone's width too", async () => {
  await open(`${fileUrl}#ma`, { width: 375 });
  await page.evaluate(() => { navigator.clipboard.writeText = async () => {}; });
  const heads = await page.$$("#answer .head");
  assert.equal(heads.length, 3);
  await (await heads[1].$("button")).click();
  await page.waitForFunction(() => document.querySelectorAll("#answer .head [role=status]")[1].textContent !== "",
    { timeout: 5_000 });
  const said = await page.$$eval("#answer .head", (all) => all.map((head) => {
    const status = head.querySelector("[role=status]").getBoundingClientRect();
    const button = head.querySelector("button").getBoundingClientRect();
    return { text: head.querySelector("[role=status]").textContent, rowApart: Math.abs(status.top - button.top),
      gap: button.left - status.right };
  }));
  assert.deepEqual([said[0].text, said[2].text], ["", ""], "the other parts' Copy says nothing");
  assert.equal(said[1].text, "Copied");
  assert.ok(said[1].rowApart < 24 && said[1].gap >= 0 && said[1].gap < 40, JSON.stringify(said[1]));
  assert.equal(await page.$eval("#copied", (element) => element.textContent), "");
});

test("text outside ASCII is no code: nothing is found for it", async () => {
  await open(fileUrl);
  for (const text of ["\u00a0212", "\u3000212", "\u017fd", "n\u0131", "\uff12\uff11\uff12"]) {
    await typeText(text);
    assert.deepEqual(await shown(), [`Nothing found for “${text.trim()}”`], JSON.stringify(text));
  }
});

test("a character beyond U+FFFF is one character, which ends a word", async () => {
  await open(fileUrl);
  const boston = ["617 - Far Eastern Massachusetts (Only Boston and surrounding areas)"];
  for (const text of ["\u{1F600} boston", "boston\u{1F600}"]) {
    await typeText(text);
    assert.deepEqual(await shown(), [`1 place for “${text}”`, boston], text);
  }
  await typeText("bos\u{1F600}ton");
  assert.deepEqual(await shown(), ["Nothing found for “bos\u{1F600}ton”"]);
});

test("text put in without a key press answers at once", async () => {
  await open(fileUrl);
  await page.evaluate(() => document.execCommand("insertText", false, "212"));
  assert.deepEqual(await shown(), expectedParts("212"));
});

test("the exact command output is one click away", async () => {
  await open(`${fileUrl}#ca`);
  await page.click("#raw summary");
  const raw = await page.$eval("#bytes", (element) => ({ text: element.textContent, visible: element.checkVisibility() }));
  assert.deepEqual(raw, { text: find("ca").map(({ line }) => `${line}\n`).join(""), visible: true });
  assert.equal(await page.$eval("#raw summary", (element) => element.textContent), "Show as the command writes it");
  assert.ok(await page.$("#copy"));
});

// Copy beside each answer, on a page where the Clipboard API may be used (its
// writeText stubbed, to read what it got) and on a plain-http host, where it is
// missing and the lines are selected instead.
async function copyOn(tab, url, secure) {
  await tab.goto("about:blank");
  await tab.goto(`${url}#212`, { waitUntil: "load" });
  await todayShownOn(tab);
  assert.equal(await tab.evaluate(() => window.isSecureContext && navigator.clipboard !== undefined), secure, url);
  await tab.evaluate(() => {
    window.copiedTexts = [];
    if (navigator.clipboard) navigator.clipboard.writeText = async (text) => { window.copiedTexts.push(text); };
  });
  await tab.click("#answer .head button");
  const status = "#answer .head [role=status]";
  await tab.waitForFunction((at) => document.querySelector(at).textContent !== "", { timeout: 5_000 }, status);
  const result = await tab.evaluate((at) => ({
    copied: window.copiedTexts, said: document.querySelector(at).textContent,
    role: document.querySelector(at).getAttribute("role"), selected: getSelection().toString(),
  }), status);
  const lines = "212 - New York City (Includes Manhattan)\n212 - Morocco";
  if (secure) {
    assert.deepEqual(result.copied, [`${lines}\n`], url);
    assert.equal(result.said, "Copied", url);
    await tab.click("#raw summary");
    await tab.click("#copy");
    await tab.waitForFunction(() => document.getElementById("copied-bytes").textContent === "Copied", { timeout: 5_000 });
    assert.deepEqual(await tab.evaluate(() => window.copiedTexts.at(-1)), find("212").map(({ line }) => `${line}\n`).join(""),
      "the exact bytes of orvalen-find 212, both sources");
  } else {
    assert.deepEqual(result.copied, [], url);
    assert.equal(result.said, "Selected: press Ctrl+C to copy", url);
    assert.equal(result.selected.trim(), lines, url);
  }
  assert.equal(result.role, "status", "said to screen readers");
}

test("Copy beside an answer copies its lines as shown, and says so; on a plain-http host it selects them", async () => {
  await copyOn(page, fileUrl, true);
  await copyOn(page, httpUrl, true);
  const port = new URL(httpUrl).port;
  const plain = await launchChromium({ args: ["--host-resolver-rules=MAP orvalen.test 127.0.0.1"] });
  try {
    await copyOn(await plain.newPage(), `http://orvalen.test:${port}/index.html`, false);
  } finally {
    await plain.close();
  }
});

test("the raw view's command line, pasted into a shell, writes exactly the bytes shown", async () => {
  // orvalen and orvalen-find on PATH as the package's commands.
  const bin = mkdtempSync(join(tmpdir(), "orvalen-page-"));
  for (const [name, script] of [["orvalen", "orvalen-command.cjs"], ["orvalen-find", "orvalen-find.cjs"]]) {
    const args = [process.execPath, ...process.execArgv, join(process.env.ORVALEN_PACKAGE_DIR, script)];
    writeFileSync(join(bin, name), `#!/bin/sh\nexec ${args.map((arg) => `'${arg}'`).join(" ")} "$@"\n`);
    chmodSync(join(bin, name), 0o755);
  }
  await open(fileUrl);
  await page.click("#raw summary");
  // Where today's plan answers too, orvalen-find of both sources.
  for (const [text, command, status] of [
    ["212", "orvalen-find 212", 0], ["  ny ", "orvalen-find ny", 0], ["  nd ", "orvalen nd", 0], ["999", "orvalen 999", 0], ["", "orvalen", 0],
    ["boston", "orvalen-find --directory boston", 0], ["san fransisco", "orvalen-find --directory 'san fransisco'", 0],
    ["+44 20 7946 0958", "orvalen-find '+44 20 7946 0958'", 0], ["UK", "orvalen-find UK", 0], ["646", "orvalen-find 646", 0],
    ["it's", "orvalen-find --directory 'it'\\''s'", 1], ["-x", "orvalen-find --directory -- -x", 1], ["Québec", "orvalen-find 'Québec'", 0],
  ]) {
    await typeText(text);
    const shownRaw = await raw();
    assert.equal(shownRaw.command, command, JSON.stringify(text));
    const run = spawnSync("sh", ["-c", shownRaw.command], { env: { ...process.env, PATH: `${bin}:${process.env.PATH}` }, encoding: "utf8" });
    assert.deepEqual({ bytes: run.stdout, status: run.status }, { bytes: shownRaw.bytes, status }, command);
    assert.equal(shownRaw.silent, shownRaw.bytes === "", `${command}: says when it writes nothing`);
  }
  assert.match((await raw()).bytes, /^418 - Far eastern Quebec/);
});

test("Share copies the link to what is shown where there is no share sheet, and uses the sheet where there is", async () => {
  const shareShown = () => page.$eval("#share", (button) => !button.hidden);
  await open(`${fileUrl}#boston`);
  assert.equal(await shareShown(), false, "a page from the disk has no link to share");
  await open(`${httpUrl}#boston`);
  assert.equal(await shareShown(), true);
  await page.evaluate(() => {
    window.copiedTexts = [];
    navigator.clipboard.writeText = async (text) => { window.copiedTexts.push(text); };
  });
  await page.click("#share");
  await page.waitForFunction(() => document.getElementById("copied").textContent !== "", { timeout: 5_000 });
  assert.deepEqual(await page.evaluate(() => [window.copiedTexts, document.getElementById("copied").textContent]),
    [[`${httpUrl}#boston`], "Link copied"]);
  await page.evaluate(() => {
    window.shared = [];
    navigator.share = async (data) => { window.shared.push(data); };
  });
  await typeText("san fransisco");
  await page.click("#share");
  await page.waitForFunction(() => window.shared.length > 0, { timeout: 5_000 });
  assert.deepEqual(await page.evaluate(() => window.shared[0].url), `${httpUrl}#san%20fransisco`);
  await typeText("");
  assert.equal(await shareShown(), false, "nothing to share for an empty box");
});

test("the box offers codes only while the text starts one, so it shows no menu's arrow empty", async () => {
  await open(fileUrl);
  const list = () => page.$eval("#code", (input) => input.getAttribute("list"));
  assert.equal(await list(), null);
  await typeText("21");
  assert.equal(await list(), "codes");
  await typeText("n");
  assert.equal(await list(), "codes");
  await typeText("boston");
  assert.equal(await list(), null);
  await typeText("");
  assert.equal(await list(), null);
});

test("deep links open on their answer; typing updates the hash, and a changed hash the page", async () => {
  await open(`${fileUrl}#212`);
  assert.equal(await page.$eval("#code", (input) => input.value), "212");
  assert.deepEqual(await shown(), expectedParts("212"));
  const before = await page.evaluate(() => history.length);
  await typeText("new york");
  assert.equal(await page.evaluate(() => location.hash), "#new%20york");
  assert.equal(await page.evaluate(() => history.length), before);
  await page.evaluate(() => { location.hash = "ny"; });
  await page.waitForFunction(() => document.getElementById("code").value === "ny");
  assert.deepEqual(await shown(), expectedParts("ny"));
  await typeText("");
  await page.keyboard.press("Backspace");
  assert.equal(await page.evaluate(() => location.hash), "");
});

test("the heading names the text trimmed, and one place as one", async () => {
  await open(fileUrl);
  await typeText("  212");
  assert.equal((await shown())[0], "Code 212");
  await typeText("morocco");
  assert.deepEqual(await shown(), ["1 place for “morocco”", ["212 - Morocco"], "Today's plan for “morocco”", ["212 - Morocco [today]"]]);
  await typeText("nd ");
  await page.click("#raw summary");
  assert.deepEqual(await raw(), { command: "orvalen nd", bytes: answer("nd"), silent: false });
});

test("deep links: what the address holds, malformed or not, and what typing leaves in it", async () => {
  const tab = await newPage();
  const [base, valueOf, hashOf] = [`${httpUrl}?x=1`, () => tab.$eval("#code", (input) => input.value), () => tab.evaluate(() => location.hash)];
  try {
    await tab.goto(`${base}#new%20york`, { waitUntil: "load" });
    assert.equal(await valueOf(), "new york");
    await tab.goto("about:blank");
    await tab.goto(`${base}#%zz`, { waitUntil: "load" });
    assert.equal(await valueOf(), "%zz", "not percent-encoded UTF-8: taken as it stands");
    await tab.goto("about:blank");
    await tab.goto(base, { waitUntil: "load" });
    const before = await tab.evaluate(() => history.length);
    await tab.focus("#code");
    await tab.keyboard.type("%41");
    assert.equal(await hashOf(), "#%2541");
    assert.equal(await tab.evaluate(() => location.search), "?x=1", "the query string is kept");
    assert.equal(await tab.evaluate(() => history.length), before, "typing replaces the history entry");
    await tab.reload({ waitUntil: "load" });
    assert.equal(await valueOf(), "%41", "survives a reload as typed");
    await tab.focus("#code");
    for (let i = 0; i < 3; ++i) await tab.keyboard.press("Backspace");
    assert.equal(await tab.evaluate(() => location.href), base, "no # left once the text is gone");
  } finally {
    await tab.close();
  }
});

test("no sideways scroll and every line inside the viewport, at phone and desktop widths", async () => {
  for (const width of [320, 375, 768, 1280]) {
    for (const text of ["ca", "814", "ne", "western pennsylvania (excluding pittsburgh and surrounding areas)"]) {
      await open(`${fileUrl}#${encodeURIComponent(text)}`, { width });
      await page.click("#raw summary");
      const layout = await page.evaluate(() => {
        const right = Math.max(...[...document.querySelectorAll("li, pre, input, h2")]
          .flatMap((element) => [...element.getClientRects()].map((rect) => rect.right)));
        const targets = [...document.querySelectorAll("input, summary, button")].filter((element) => element.checkVisibility()).map((element) => {
          const rect = element.getBoundingClientRect();
          return Math.min(rect.width, rect.height);
        });
        return { scroll: document.documentElement.scrollWidth, width: innerWidth, right, smallest: Math.min(...targets) };
      });
      assert.ok(layout.scroll <= layout.width, `${width} px, ${text}: scrolls to ${layout.scroll}`);
      assert.ok(layout.right <= layout.width, `${width} px, ${text}: a line ends at ${layout.right}`);
      assert.ok(layout.smallest >= 24, `${width} px: a touch target of ${layout.smallest} px`);
    }
  }
});

// The WCAG contrast ratio of two computed colours.
function contrast(a, b) {
  const luminance = (color) => {
    const [r, g, bl] = color.match(/[\d.]+/g).slice(0, 3).map((v) => {
      const c = Number(v) / 255;
      return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * bl;
  };
  const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (light + 0.05) / (dark + 0.05);
}

test("light and dark: the input follows the scheme, the focus ring stands out, axe finds nothing", async () => {
  for (const scheme of ["light", "dark"]) {
    for (const width of [375, 1280]) {
      for (const hash of ["", "#ne", "#hello", "#san%20fransisco", "#646", "#%2B44%2020%207946%200958", "#kazakhstan", "#7"]) {
        // The raw view open, its command and Share shown (from the http server,
        // where there is a link to share), for the last.
        await open(`${hash === "#san%20fransisco" ? httpUrl : fileUrl}${hash}`, { width, scheme });
        if (hash === "#san%20fransisco") await page.click("#raw summary");
        const styles = await page.evaluate(() => {
          const input = document.getElementById("code");
          input.focus();
          const style = getComputedStyle(input);
          return { ring: style.outlineColor, ringStyle: style.outlineStyle, input: style.backgroundColor,
            text: style.color, page: getComputedStyle(document.body).backgroundColor, scheme: style.colorScheme };
        });
        assert.equal(styles.scheme, "light dark");
        assert.equal(styles.input, styles.page, `${scheme}: the input has the page's background`);
        assert.ok(contrast(styles.text, styles.input) >= 4.5, `${scheme}: the input's text`);
        assert.notEqual(styles.ringStyle, "none");
        assert.ok(contrast(styles.ring, styles.page) >= 3, `${scheme}: the focus ring is ${contrast(styles.ring, styles.page).toFixed(2)}:1`);
        await page.evaluate(axeSource);
        const violations = await page.evaluate(async () => (await axe.run()).violations.map((v) => `${v.id}: ${v.help}`));
        assert.deepEqual(violations, [], `${scheme}, ${width} px, ${hash || "empty"}`);
        // Each state for a person to look at: empty, a code and places, nothing
        // found, the raw view; today's records of an area code, a number, a
        // place, and a code of many zones, unfolded.
        if (hash === "#7") await page.click("#answer .more");
        const state = { "": "-empty", "#ne": "", "#hello": "-nothing", "#san%20fransisco": "-raw", "#646": "-today-646",
          "#%2B44%2020%207946%200958": "-today-number", "#kazakhstan": "-today-place", "#7": "-today-zones" }[hash];
        await page.screenshot({ path: join(screenshots, `page-${width}-${scheme}${state}.png`), fullPage: hash !== "#ne" });
      }
    }
  }
});

test("to screen readers the answer is a status region, the input described by the hint", async () => {
  await open(`${fileUrl}#212`);
  const tree = await page.accessibility.snapshot({ interestingOnly: false });
  const nodes = [];
  const walk = (node) => { nodes.push(node); (node.children ?? []).forEach(walk); };
  walk(tree);
  assert.ok(nodes.some((node) => node.role === "status" && node.name === "Answer"));
  const input = nodes.find((node) => node.name === "Code, number or place" && node.role === "combobox");
  assert.match(input?.description ?? "", /A code like 212, 44 or NY/);
  // The answer is announced once typing pauses, not at every key: busy as a key
  // lands, read out only after.
  const busy = await page.evaluate(() => {
    document.execCommand("insertText", false, "b");
    return document.getElementById("answer").getAttribute("aria-busy");
  });
  assert.equal(busy, "true");
  await page.waitForFunction(() => document.getElementById("answer").getAttribute("aria-busy") === "false", { timeout: 5_000 });
  // Busy until typing has paused for the whole delay after the last key: two keys
  // 400 ms apart, then still busy 400 ms after the second.
  const stillBusy = await page.evaluate(async () => {
    const answer = document.getElementById("answer");
    const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
    document.execCommand("insertText", false, "o");
    await pause(400);
    document.execCommand("insertText", false, "s");
    await pause(400);
    return answer.getAttribute("aria-busy");
  });
  assert.equal(stillBusy, "true");
});

test("every offered code is labelled with its entry's first line", async () => {
  await open(fileUrl);
  await page.waitForFunction(() => document.querySelectorAll("#codes option").length === 303, { timeout: 5_000 });
  const offered = await page.$$eval("#codes option", (options) => options.map((option) => [option.value, option.label]));
  assert.deepEqual(offered, entries().map((entry) => [entry.key, entry.lines[0]]));
  assert.deepEqual(offered[0], ["201", "201 - Northern New Jersey"]);
});

test("its policy refuses any load tried from inside the page", async () => {
  await open(fileUrl);
  const probe = httpUrl.replace("/index.html", "/probe");
  const logged = problems.length;
  const refused = await page.evaluate(async (url) => {
    const violations = [];
    document.addEventListener("securitypolicyviolation", (event) => violations.push(event.effectiveDirective));
    const fetched = await fetch(`${url}-fetch`).then(() => "fetched", () => "refused");
    const image = new Image();
    image.src = `${url}-image`;
    await new Promise((resolve) => { image.onerror = resolve; });
    // The reports come as events of their own: up to 5 seconds, for a loaded machine.
    for (let wait = 0; wait < 100 && violations.length < 2; ++wait) {
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    return { fetched, violations };
  }, probe);
  assert.equal(refused.fetched, "refused");
  assert.deepEqual(refused.violations.sort(), ["connect-src", "img-src"]);
  assert.deepEqual(probes, []);
  // Chromium logs each refusal; those are this test's own doing.
  assert.ok(problems.slice(logged).every((text) => /Content Security Policy/.test(text)));
  problems.length = logged;
});

test("from a local http server it works the same, and fetches nothing", async () => {
  requests.length = 0;
  await open(`${httpUrl}#44`);
  assert.deepEqual(await shown(), expectedParts("44"));
  assert.deepEqual(requests.filter((url) => url !== "about:blank"), [`${httpUrl}#44`]);
});

test("a deep link's answer is on the screen at load, without typing", async () => {
  await page.goto("about:blank");
  await page.goto(`${httpUrl}#212`, { waitUntil: "load" });
  assert.equal(typeof (await page.evaluate(() => window.firstAnswerAt)), "number");
  await todayShownOn(page);
  assert.deepEqual(await shown(), expectedParts("212"));
});

// ---- The folder for hosting: installable, offline, updated by a new release ----

test("hosted, the page installs as an app, answers with the network gone, and a new release replaces its cache", async () => {
  const site = process.env.ORVALEN_SITE;
  const types = { html: "text/html; charset=utf-8", webmanifest: "application/manifest+json", js: "text/javascript",
    svg: "image/svg+xml", png: "image/png" };
  const state = { down: false, version: null, served: [] }; // a hosted new release changes sw.js's cache name
  const host = createServer((request, response) => {
    const name = request.url.split(/[?#]/)[0].slice(1) || "index.html";
    state.served.push(name);
    if (name === "not-cached.html" && !state.down) { // a file of the origin that the worker never keeps
      response.writeHead(200, { "Content-Type": "text/html; charset=utf-8", "Cache-Control": "no-store" });
      response.end(`<!doctype html><title>x</title><link rel="icon" href="data:,"><p>from the network ${state.served.length}`);
      return;
    }
    if (state.down || !readdirSync(site).includes(name)) {
      response.writeHead(state.down ? 503 : 404);
      response.end();
      return;
    }
    let body = readFileSync(join(site, name));
    if (name === "sw.js" && state.version) body = body.toString().replace(/orvalen-[0-9.]+/, `orvalen-${state.version}`);
    response.writeHead(200, { "Content-Type": types[name.split(".").pop()], "Cache-Control": "no-store" }); // only the worker can keep a copy
    response.end(body);
  });
  await new Promise((resolve) => host.listen(0, "127.0.0.1", resolve));
  const origin = `http://127.0.0.1:${host.address().port}`;
  const tab = await newPage();
  try {
    await tab.goto(`${origin}/#212`, { waitUntil: "load" });
    // Each wait on the worker has a bound of its own, and says what it waited for.
    const waitFor = (what, predicate) => tab.waitForFunction(predicate, { timeout: 10_000 })
      .catch((error) => { throw new Error(`the worker: ${what} (${error.message})`); });
    await waitFor("ready", async () => Boolean(await navigator.serviceWorker.ready));
    // On the first visit it takes over the page that is open, with no reload.
    await waitFor("in control of the open page", () => navigator.serviceWorker.controller !== null);
    const client = await tab.createCDPSession();
    const manifest = await client.send("Page.getAppManifest");
    assert.deepEqual(manifest.errors, [], "the manifest parses");
    assert.equal(manifest.url, `${origin}/manifest.webmanifest`);
    const { installabilityErrors } = await client.send("Page.getInstallabilityErrors");
    assert.deepEqual(installabilityErrors, [], "Chromium finds nothing that keeps it from installing");
    const cached = () => tab.evaluate(async () => {
      const names = await caches.keys();
      const urls = names.length === 1 ? (await (await caches.open(names[0])).keys()).map((request) => request.url) : [];
      return { names, urls: urls.sort() };
    });
    const files = ["", "icon-192.png", "icon-512.png", "icon.svg", "index.html", "manifest.webmanifest"];
    assert.deepEqual(await cached(), { names: ["orvalen-1.1"], urls: files.map((file) => `${origin}/${file}`) },
      "the page's own files alone");

    // Online, a file of the origin that it has not cached comes from the network, each time.
    const fetched = async () => {
      await tab.goto(`${origin}/not-cached.html`, { waitUntil: "load" });
      return tab.evaluate(() => document.body.textContent);
    };
    const first = await fetched();
    assert.match(first, /^from the network \d+$/);
    assert.notEqual(await fetched(), first);
    assert.equal(await tab.evaluate(() => navigator.serviceWorker.controller !== null), true,
      "the worker was in control");
    await tab.goto(`${origin}/#212`, { waitUntil: "load" });

    // Offline: the host answers nothing, and the browser is told the network is gone.
    state.down = true;
    await tab.setOfflineMode(true);
    for (const address of ["#212", "#san%20fransisco", "?from=home#212"]) {
      await tab.goto("about:blank"); // a load anew, not a move within the page
      await tab.goto(`${origin}/${address}`, { waitUntil: "load" });
      const heading = await tab.$eval("#answer h2", (element) => element.textContent);
      assert.equal(heading, address.endsWith("#212") ? "Code 212" : "1 place with the nearest spelling to “san fransisco”",
        address);
    }
    await tab.setOfflineMode(false);
    state.down = false;

    // A new release hosted: its worker takes over with a cache of its own, and the old one goes;
    // a cache that the page opened itself, not named for a release, stays.
    await tab.evaluate(async () => (await caches.open("other")).put("/kept", new Response("kept")));
    state.version = "1.2";
    await tab.evaluate(async () => (await navigator.serviceWorker.ready).update());
    await waitFor("the new release's cache, the old one gone",
      async () => (await caches.keys()).sort().join() === "orvalen-1.2,other");
    assert.equal(await tab.evaluate(async () => (await (await caches.open("other")).match("/kept")).text()), "kept");
    const names = await tab.evaluate(() => caches.keys());
    assert.deepEqual(await tab.evaluate(async () => (await (await caches.open("orvalen-1.2")).keys())
      .map((request) => request.url).sort()), files.map((file) => `${origin}/${file}`), String(names));
  } finally {
    await tab.close();
    host.closeAllConnections();
    host.close();
  }
});

// Their sizes are bench/first-answer.mjs's to hold to their bars.
test("the folder for hosting holds the page, its manifest, worker and icons, and its page works from the disk", async () => {
  const site = process.env.ORVALEN_SITE;
  const names = readdirSync(site).sort();
  assert.deepEqual(names, ["icon-192.png", "icon-512.png", "icon.svg", "index.html", "manifest.webmanifest", "sw.js"]);
  await open(`${pathToFileURL(join(site, "index.html")).href}#44`);
  assert.deepEqual((await shown()).slice(0, 2), ["Code 44", ["44 - United Kingdom"]]);
});

test("it carries NOTICE whole, for the data of today's plan that it holds", () => {
  const notice = readFileSync(new URL("../NOTICE", import.meta.url), "utf8").trimEnd();
  for (const page of [pagePath, join(process.env.ORVALEN_SITE, "index.html")]) {
    assert.ok(readFileSync(page, "utf8").startsWith(`<!doctype html>\n<!--\n${notice}\n-->\n`), page);
  }
});

test("it fetched nothing of its own and logged no error", async () => {
  assert.deepEqual(problems, []);
});
