// How soon the page's first answer is on the screen: a deep link (#212, which
// both sources answer) loaded from a local http server, against a bare page that
// writes one fixed line, in interleaved loads, medians; and what the page and its
// folder for hosting weigh, gzipped. In full mode it fails where the page is more
// than 10 ms behind the bare page, or either is over its bar; --quick loads each
// a few times and asserts nothing.
// Usage: node bench/first-answer.mjs [--quick] PAGE.html   (its folder for hosting beside it, in site/)
import { readdirSync, readFileSync } from "node:fs";
import { createServer } from "node:http";
import { dirname, join } from "node:path";
import { gzipSync } from "node:zlib";

process.env.ORVALEN_NODE_MODULES ??= new URL("../js/node_modules", import.meta.url).pathname;
const { launchChromium } = await import("../js/test/chromium.mjs");

const args = process.argv.slice(2);
const quick = args[0] === "--quick";
const [pagePath] = quick ? args.slice(1) : args;
const loads = quick ? 3 : 15;
const barePage = `<!doctype html><html lang="en"><meta charset="utf-8"><title>bare</title><body><script>
document.body.textContent = "212 - New York City (Includes Manhattan)"; window.firstAnswerAt = performance.now();
</script></body></html>`;

const server = createServer((request, response) => {
  response.writeHead(200, { "Content-Type": "text/html; charset=utf-8" });
  response.end(request.url.startsWith("/bare") ? barePage : readFileSync(pagePath));
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const origin = `http://127.0.0.1:${server.address().port}`;
const browser = await launchChromium();
try {
  const page = await browser.newPage();
  const times = { page: [], bare: [] };
  for (let load = 0; load < loads; ++load) {
    for (const [name, url] of [["page", `${origin}/index.html#212`], ["bare", `${origin}/bare.html`]]) {
      await page.goto(url, { waitUntil: "load" });
      times[name].push(await page.evaluate(() => window.firstAnswerAt));
    }
  }
  const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];
  const [ours, bare] = [median(times.page), median(times.bare)];
  console.log(`first answer of #212: ${ours.toFixed(1)} ms after navigation; a bare page's line: ` +
    `${bare.toFixed(1)} ms; medians of ${loads} interleaved loads (target: at most 10 ms more)`);
  const gzipped = (path) => gzipSync(readFileSync(path), { level: 9 }).length;
  const site = join(dirname(pagePath), "site");
  const pageSize = gzipped(pagePath);
  const siteSize = readdirSync(site).reduce((sum, name) => sum + gzipped(join(site, name)), 0);
  console.log(`the page: ${pageSize} bytes gzipped (target: at most 48 KiB); its folder for hosting, ` +
    `icons and all: ${siteSize} (target: at most 64 KiB)`);
  const missed = [];
  if (ours - bare > 10) missed.push(`${(ours - bare).toFixed(1)} ms more than the bare page`);
  if (pageSize > 48 * 1024) missed.push(`the page is ${pageSize - 48 * 1024} bytes over 48 KiB gzipped`);
  if (siteSize > 64 * 1024) missed.push(`its folder is ${siteSize - 64 * 1024} bytes over 64 KiB gzipped`);
  if (!quick && missed.length > 0) {
    console.error(`missed: ${missed.join("; ")}`);
    process.exitCode = 1;
  }
} finally {
  await browser.close();
  server.close();
}
