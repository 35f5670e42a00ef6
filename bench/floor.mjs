// What the benchmarks compare the package with, in node and in Chromium alike:
// the same rules in plain JavaScript (the floor), and a mix of what users type.
// Each function stands alone, with nothing from outside it, so that the Chromium
// benchmark can hand its source to a page.

// The floor's lookup() and answer(): every entry in one table of frozen arrays,
// keyed by a small integer, its key's ASCII codes, seven bits each, and its length.
// A code is packed from its char codes by the command's rules: blanks before it
// dropped, cut at CR or NUL, a to z made capitals; anything outside ASCII, or
// over three, is no key.
export function makeFloor(entries) {
  const title = "Orvalen 1.1\r\n\r\n";
  const plainLines = new Map();
  const plainAnswers = new Map();
  const pack = (key) => [...key].reduce((packed, c, i) => packed | (c.charCodeAt(0) << (7 * i + 2)), key.length);
  for (const { key, lines } of entries) {
    plainLines.set(pack(key), Object.freeze([...lines]));
    plainAnswers.set(pack(key), title + lines.map((line) => `${line}\r\n`).join(""));
  }
  const plainInvalid = `${title}Invalid Code!\r\n`;
  function plainKey(code) {
    if (typeof code !== "string") throw new TypeError("a code is a string");
    const length = code.length;
    let i = 0;
    while (i < length && code.charCodeAt(i) === 32) ++i;
    let packed = 0;
    let size = 0;
    for (; i < length; ++i) {
      let c = code.charCodeAt(i);
      if (c === 13 || c === 0) break;
      if (c > 127 || size === 3) return -1;
      if (c >= 97 && c <= 122) c -= 32;
      packed |= c << (7 * size++ + 2);
    }
    return packed | size;
  }
  return {
    plainLookup: (code) => plainLines.get(plainKey(code)) ?? null,
    plainAnswer: (code) => plainAnswers.get(plainKey(code)) ?? plainInvalid,
  };
}

// Every key as typed and in lower case, some with blanks before them, codes that
// are no key, place words, and a few long texts.
export function makeMix(entries) {
  const mix = [];
  for (const { key } of entries) {
    mix.push(key, key.toLowerCase());
  }
  mix.push("  212", "   ny", " 44", "999", "210", "1", "2120", "212 ", "2 12", "NYC", "hi", "qc", "\t212");
  mix.push("boston", "texas", "Ontario", "new york");
  mix.push(" ".repeat(40) + "ca", "212" + "x".repeat(60), "Western Pennsylvania (Excluding Pittsburgh)");
  return mix;
}

// Nanoseconds a call of each contender on the mix: the median of rounds, each a
// batch of calls of every contender in turn.
export function timeContenders(contenders, mix, rounds, batch) {
  const now = typeof process === "object" ? () => Number(process.hrtime.bigint()) : () => performance.now() * 1e6;
  const times = Object.fromEntries(Object.keys(contenders).map((name) => [name, []]));
  let sink = 0;
  for (let round = 0; round < rounds; ++round) {
    for (const [name, call] of Object.entries(contenders)) {
      const calls = name.includes("search") ? batch / 20 : batch;
      const start = now();
      for (let i = 0; i < calls; ++i) sink += call(mix[i % mix.length]) === null ? 0 : 1;
      times[name].push((now() - start) / calls);
    }
  }
  const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];
  return { perCall: Object.fromEntries(Object.entries(times).map(([name, t]) => [name, median(t)])), sink };
}
