// The package in headless Chromium: lookup(), answer(), search() and
// lookupNumber() on the same mixes and against the same plain floors as
// bench/node.mjs, inside the page that carries the package (the page's own script
// defines them), in rounds, medians. Prints a markdown table; fails where a
// target is missed, except in --quick mode, which asserts nothing about time.
// Usage: node bench/chromium.mjs [--quick] PAGE.html
import { pathToFileURL } from "node:url";
import { makeFloor, makeMix, makeNumberFloor, makeNumberMix, makeSearchFloor, timeContenders } from "./floor.mjs";

process.env.ORVALEN_NODE_MODULES ??= new URL("../js/node_modules", import.meta.url).pathname;
const { launchChromium } = await import("../js/test/chromium.mjs");

const args = process.argv.slice(2);
const quick = args[0] === "--quick";
const [pagePath] = quick ? args.slice(1) : args;
const searched = ["new york", "ne", "bost", "cincinnati"];
const browser = await launchChromium();
try {
  const page = await browser.newPage();
  await page.goto(pathToFileURL(pagePath).href, { waitUntil: "load" });
  const { perCall, version } = await page.evaluate(
    new Function("rounds", "batch", `
      const makeFloor = ${makeFloor}, makeMix = ${makeMix}, timeContenders = ${timeContenders};
      const makeSearchFloor = ${makeSearchFloor}, makeNumberFloor = ${makeNumberFloor}, makeNumberMix = ${makeNumberMix};
      const { plainLookup, plainAnswer } = makeFloor(entries());
      const plainSearch = makeSearchFloor(entries()), plainLookupNumber = makeNumberFloor(entries());
      const contenders = { "orvalen lookup()": lookup, "plain lookup()": plainLookup,
        "orvalen answer()": answer, "plain answer()": plainAnswer };
      for (const text of ${JSON.stringify(searched)}) {
        contenders[\`orvalen search("\${text}")\`] = () => search(text);
        contenders[\`plain search("\${text}")\`] = () => plainSearch(text);
      }
      // A search's batch is as large as the others': what it remembers answers in
      // tens of nanoseconds, which a page's coarse clock tells apart only over
      // many calls.
      const perCall = timeContenders(contenders, makeMix(entries()), rounds, batch, 1).perCall;
      Object.assign(perCall, timeContenders({ "orvalen lookupNumber()": lookupNumber,
        "plain lookupNumber()": plainLookupNumber }, makeNumberMix(), rounds, batch / 10).perCall);
      return { perCall, version: navigator.userAgent.match(/Chrome\\/[0-9.]+/)[0] };`),
    quick ? 3 : 41, quick ? 20_000 : 200_000);  // large batches: a page's clock is coarse
  console.log(`${version}, headless; median of ${quick ? 3 : 41} rounds.\n`);
  console.log("| contender | ns a call | × the floor | target |\n| --- | ---: | ---: | --- |");
  const rows = [["orvalen lookup()", "plain lookup()", 1.5], ["plain lookup()"],
    ["orvalen answer()", "plain answer()", 1.5], ["plain answer()"],
    ...searched.flatMap((text) => [[`orvalen search("${text}")`, `plain search("${text}")`, 1.5], [`plain search("${text}")`]]),
    ["orvalen lookupNumber()", "plain lookupNumber()", 2], ["plain lookupNumber()"]];
  const missed = [];
  for (const [name, floor, most] of rows) {
    const ratio = floor ? perCall[name] / perCall[floor] : 0;
    console.log(`| ${name} | ${perCall[name].toFixed(1)} | ${floor ? ratio.toFixed(2) : ""} | ${floor ? `at most ${most}× the floor` : ""} |`);
    if (floor && ratio > most) missed.push(`${name} is over ${most}× the floor`);
  }
  if (!quick && missed.length > 0) {
    console.error(`missed: ${missed.join("; ")}`);
    process.exitCode = 1;
  }
} finally {
  await browser.close();
}
