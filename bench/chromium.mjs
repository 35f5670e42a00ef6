// The package in headless Chromium: lookup() and answer() on the same mix and
// against the same plain floor as bench/node.mjs, inside the page that carries the
// package (the page's own script defines them), in rounds, medians. Prints a
// markdown table; fails where lookup() is over 2× the floor, except in --quick
// mode, which asserts nothing about time.
// Usage: node bench/chromium.mjs [--quick] PAGE.html
import { pathToFileURL } from "node:url";
import { makeFloor, makeMix, timeContenders } from "./floor.mjs";

process.env.ORVALEN_NODE_MODULES ??= new URL("../js/node_modules", import.meta.url).pathname;
const { launchChromium } = await import("../js/test/chromium.mjs");

const args = process.argv.slice(2);
const quick = args[0] === "--quick";
const [pagePath] = quick ? args.slice(1) : args;
const browser = await launchChromium();
try {
  const page = await browser.newPage();
  await page.goto(pathToFileURL(pagePath).href, { waitUntil: "load" });
  const { perCall, version } = await page.evaluate(
    new Function("rounds", "batch", `
      const makeFloor = ${makeFloor}, makeMix = ${makeMix}, timeContenders = ${timeContenders};
      const { plainLookup, plainAnswer } = makeFloor(entries());
      const contenders = { "orvalen lookup()": lookup, "plain lookup()": plainLookup,
        "orvalen answer()": answer, "plain answer()": plainAnswer };
      return { perCall: timeContenders(contenders, makeMix(entries()), rounds, batch).perCall,
        version: navigator.userAgent.match(/Chrome\\/[0-9.]+/)[0] };`),
    quick ? 3 : 41, quick ? 20_000 : 200_000);  // large batches: a page's clock is coarse
  console.log(`${version}, headless; median of ${quick ? 3 : 41} rounds.\n`);
  console.log("| contender | ns a call | × the floor | target |\n| --- | ---: | ---: | --- |");
  for (const [name, floor] of [["orvalen lookup()", "plain lookup()"], ["plain lookup()"],
    ["orvalen answer()", "plain answer()"], ["plain answer()"]]) {
    const ratio = floor ? (perCall[name] / perCall[floor]).toFixed(2) : "";
    console.log(`| ${name} | ${perCall[name].toFixed(1)} | ${ratio} | ${floor ? "at most 2× the floor" : ""} |`);
  }
  if (!quick && perCall["orvalen lookup()"] > 2 * perCall["plain lookup()"]) {
    console.error("missed: lookup() is over 2× the floor");
    process.exitCode = 1;
  }
} finally {
  await browser.close();
}
