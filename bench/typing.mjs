// How soon the page paints after each key, as a phone meets it: headless Chromium
// at 375 px with the CPU slowed 4×, a code, a whole number and places typed a key
// at a time, each key's duration to its next paint read from Chromium's Event
// Timing (as INP counts it), against a page that only echoes the text. Medians of
// several runs for each key. In full mode it fails where any key's paint comes
// more than 48 ms after the echo page's (the goal: 16 ms); --quick types once and
// asserts nothing.
// Usage: node bench/typing.mjs [--quick] PAGE.html
import { pathToFileURL } from "node:url";

process.env.ORVALEN_NODE_MODULES ??= new URL("../js/node_modules", import.meta.url).pathname;
const { launchChromium } = await import("../js/test/chromium.mjs");

const args = process.argv.slice(2);
const quick = args[0] === "--quick";
const [pagePath] = quick ? args.slice(1) : args;
const runs = quick ? 1 : 5;
const typed = ["212", "+44 20 7946 0958", "new york", "cincinnati"];
const echoPage = `data:text/html,<!doctype html><meta name="viewport" content="width=device-width">` +
  `<input id="code"><div id="answer"></div><script>code.oninput = () => { answer.textContent = code.value; };</script>`;

// The duration of each key's interaction, in the order typed. Event Timing
// reports no interaction under 16 ms: a key with none took at most that.
async function keyDurations(page, url) {
  await page.goto(url, { waitUntil: "load" });
  await page.evaluate(() => {
    window.interactions = [];
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) {
        if (entry.interactionId > 0) window.interactions.push([entry.startTime, entry.duration]);
      }
    }).observe({ type: "event", durationThreshold: 16, buffered: true });
  });
  const pressed = [];
  for (const text of typed) {
    await page.focus("#code");
    await page.evaluate(() => { document.getElementById("code").value = ""; });
    for (const key of text) {
      pressed.push(await page.evaluate(() => performance.now()));
      await page.keyboard.type(key);
    }
  }
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 200))));
  const interactions = await page.evaluate(() => window.interactions);
  return pressed.map((at, k) => {
    const until = pressed[k + 1] ?? Infinity;
    const own = interactions.filter(([start]) => start >= at && start < until).map(([, duration]) => duration);
    return Math.max(16, ...own);
  });
}

const browser = await launchChromium();
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 375, height: 800, isMobile: true, hasTouch: true });
  const session = await page.createCDPSession();
  await session.send("Emulation.setCPUThrottlingRate", { rate: 4 });
  const times = { page: [], echo: [] };
  for (let run = 0; run < runs; ++run) {
    for (const [name, url] of [["page", pathToFileURL(pagePath).href], ["echo", echoPage]]) {
      times[name].push(await keyDurations(page, url));
    }
  }
  const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];
  const keys = times.page[0].length;
  const perKey = (name) => Array.from({ length: keys }, (_, k) => median(times[name].map((durations) => durations[k])));
  const [ours, echo] = [perKey("page"), perKey("echo")];
  const behind = ours.map((ms, k) => ms - echo[k]);
  const worst = Math.max(...behind);
  console.log(`Chromium at 375 px, CPU 4× slower; ${keys} keys typed ("${typed.join('", "')}"), medians of ${runs} runs.\n`);
  console.log("| each key's next paint | the page | the echo page | behind the echo page | target |\n| --- | ---: | ---: | ---: | --- |");
  console.log(`| median | ${median(ours)} ms | ${median(echo)} ms | ${median(behind)} ms | |`);
  console.log(`| worst | ${Math.max(...ours)} ms | ${Math.max(...echo)} ms | ${worst} ms | at most 48 ms (goal 16 ms) |`);
  if (!quick && (keys === 0 || worst > 48)) {
    console.error(`missed: a key painted ${worst} ms after the echo page's`);
    process.exitCode = 1;
  }
} finally {
  await browser.close();
}
