// What the benchmarks compare the package with, in node and in Chromium alike:
// the same rules in plain JavaScript (the floor), and a mix of what users type.
// Each function stands alone, with nothing from outside it, so that the Chromium
// benchmark can hand its source to a page.

// The floor's lookup() and answer(): the fastest plain JavaScript of the rules
// that we know, a direct index. A code's slot is computed from its char codes
// by the command's rules (blanks before it dropped, cut at CR or NUL, a to z
// made capitals; anything else, or over three, is no key): 10 one-digit, 100
// two-digit and 1,000 three-digit keys and 676 letter pairs, 1,786 slots, each
// an entry's frozen lines (or its answer) or null; one array read.
export function makeFloor(entries) {
  const title = "Orvalen 1.1\r\n\r\n";
  const slots = 1786;
  function plainSlot(code) {
    if (typeof code !== "string") throw new TypeError("a code is a string");
    const length = code.length;
    let i = 0;
    while (i < length && code.charCodeAt(i) === 32) ++i;
    let value = 0;
    let size = 0;
    let letters = false;
    for (; i < length; ++i) {
      let c = code.charCodeAt(i);
      if (c === 13 || c === 0) break;
      if (size === 3) return -1;
      if (c >= 48 && c <= 57) {
        if (letters) return -1;
        value = value * 10 + c - 48;
      } else {
        if (c >= 97 && c <= 122) c -= 32;
        if (c < 65 || c > 90 || (size > 0 && !letters)) return -1;
        letters = true;
        value = value * 26 + c - 65;
      }
      ++size;
    }
    if (letters) return size === 2 ? 1110 + value : -1;
    return size === 1 ? value : size === 2 ? 10 + value : size === 3 ? 110 + value : -1;
  }
  const plainLines = new Array(slots).fill(null);
  const plainAnswers = new Array(slots).fill(null);
  for (const { key, lines } of entries) {
    const slot = plainSlot(key);
    if (slot < 0 || plainLines[slot] !== null) throw new Error(`the floor has no slot of its own for ${key}`);
    plainLines[slot] = Object.freeze([...lines]);
    plainAnswers[slot] = title + lines.map((line) => `${line}\r\n`).join("");
  }
  const plainInvalid = `${title}Invalid Code!\r\n`;
  return {
    plainLookup: (code) => {
      const slot = plainSlot(code);
      return slot < 0 ? null : plainLines[slot];
    },
    plainAnswer: (code) => {
      const slot = plainSlot(code);
      return (slot < 0 ? null : plainAnswers[slot]) ?? plainInvalid;
    },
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
// batch of calls of every contender in turn; a search's batch is searchShare of
// the others'.
export function timeContenders(contenders, mix, rounds, batch, searchShare = 1 / 20) {
  const now = typeof process === "object" ? () => Number(process.hrtime.bigint()) : () => performance.now() * 1e6;
  const times = Object.fromEntries(Object.keys(contenders).map((name) => [name, []]));
  let sink = 0;
  // A first round untimed, so that every contender meets the timed ones warm.
  for (let round = -1; round < rounds; ++round) {
    for (const [name, call] of Object.entries(contenders)) {
      const calls = name.includes("search") ? Math.round(batch * searchShare) : batch;
      const start = now();
      for (let i = 0; i < calls; ++i) sink += call(mix[i % mix.length]) === null ? 0 : 1;
      if (round >= 0) times[name].push((now() - start) / calls);
    }
  }
  const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];
  return { perCall: Object.fromEntries(Object.entries(times).map(([name, t]) => [name, median(t)])), sink };
}

// The floor's search(): the same rules as plain JavaScript writes them at its
// fastest. Every word start that a place serves, folded to the end of its place,
// sorted once, up front, and each start of each, with its answer, in a Map; a
// text is found in it as typed, or else folded by a loop over its char codes;
// a text that misses the Map is found by the rules: the places it starts are the
// range that two binary searches find. Only where that
// range is empty, one word of five letters or more is held, by the table of edits,
// against the served words that its length and letters leave in reach; several
// words, against every start.
export function makeSearchFloor(entries) {
  const accents =
    "aaaaaa.ceeeeiiii.nooooo..uuuuy..aaaaaa.ceeeeiiii.nooooo..uuuuy.y" +
    "aaaaaaccccccccdd..eeeeeeeeeegggggggghh..iiiiiiiii...jjkk.llllll." +
    "...nnnnnn...oooooo..rrrrrrssssssstttt..uuuuuuuuuuuuwwyyyzzzzzz.";
  const isWord = (c) => (c >= 97 && c <= 122) || (c >= 48 && c <= 57);
  // The words, one blank between each two: any character but a letter or digit
  // ends a word, and a lone surrogate (no UTF-8) makes the text match nothing.
  function fold(text) {
    let out = "";
    let blank = false;
    for (let i = 0; i < text.length; ++i) {
      let c = text.charCodeAt(i);
      if (c >= 65 && c <= 90) c += 32;
      else if (c >= 0xc0 && c < 0x180) c = accents.charCodeAt(c - 0xc0);
      else if (c >= 0xd800 && c <= 0xdfff) {
        const low = text.charCodeAt(i + 1);
        if (c > 0xdbff || !(low >= 0xdc00 && low <= 0xdfff)) return null;
        ++i;
      }
      if (!isWord(c)) {
        blank = out.length > 0;
        continue;
      }
      if (blank) out += " ";
      blank = false;
      out += String.fromCharCode(c);
      if (out.length > 71) return null;
    }
    return out;
  }
  const starts = []; // [folded text from a served word start, place, where in its line]
  const places = [];
  const seen = new Set();
  for (const { lines } of entries) {
    for (const line of lines) {
      const whole = fold(line);
      if (seen.has(whole)) continue;
      seen.add(whole);
      const placeStart = line.indexOf(" - ") + 3;
      const place = line.slice(placeStart).toLowerCase();
      let excluded = false;
      for (let at = 0; at < place.length; ++at) {
        if (place[at] === ")") excluded = false;
        if (!isWord(place.charCodeAt(at)) || (at > 0 && isWord(place.charCodeAt(at - 1)))) continue;
        let end = at;
        while (end < place.length && isWord(place.charCodeAt(end))) ++end;
        if (!excluded) starts.push([fold(place.slice(at)), places.length, placeStart + at, end - at]);
        const word = place.slice(at, end);
        excluded ||= word === "excluding" || word === "excludes" || word === "outside";
      }
      places.push(line);
    }
  }
  starts.sort((a, b) => (a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : 0));
  const texts = starts.map((start) => start[0]);
  // For the nearest spelling: each distinct served word once, by its length, with
  // the letters it holds as bits and the places it serves. Each edit changes the
  // length by at most one and adds or takes away at most one kind of letter, so
  // most words are ruled out by their length and their bits alone.
  const kindsOf = (word) => {
    let kinds = 0;
    for (let i = 0; i < word.length; ++i) {
      const c = word.charCodeAt(i);
      kinds |= 1 << (c >= 97 ? c - 97 : 26);
    }
    return kinds;
  };
  const bitCount = (bits) => {
    let count = 0;
    for (; bits !== 0; bits &= bits - 1) ++count;
    return count;
  };
  const byLength = [];
  const byWord = new Map();
  for (const [from, place, , size] of starts) {
    const word = from.slice(0, size);
    let near = byWord.get(word);
    if (near === undefined) {
      near = { word, kinds: kindsOf(word), places: [] };
      byWord.set(word, near);
      (byLength[size] ??= []).push(near);
    }
    near.places.push(place);
  }
  function firstAtLeast(wanted) {
    let low = 0;
    let high = texts.length;
    while (low < high) {
      const middle = (low + high) >> 1;
      if (texts[middle] < wanted) low = middle + 1;
      else high = middle;
    }
    return low;
  }
  // The table of edits, three rows kept, in arrays made once.
  const rows = [new Int32Array(73), new Int32Array(73), new Int32Array(73)];
  function edits(a, b, limit) {
    if (Math.abs(a.length - b.length) > limit) return limit + 1;
    let [two, one, row] = rows;
    for (let j = 0; j <= b.length; ++j) one[j] = j;
    let lastBest = 0;
    for (let i = 1; i <= a.length; ++i) {
      row[0] = i;
      let best = i;
      for (let j = 1; j <= b.length; ++j) {
        let d = Math.min(one[j] + 1, row[j - 1] + 1, one[j - 1] + (a[i - 1] === b[j - 1] ? 0 : 1));
        if (i > 1 && j > 1 && a[i - 1] === b[j - 2] && a[i - 2] === b[j - 1]) d = Math.min(d, two[j - 2] + 1);
        row[j] = d;
        if (d < best) best = d;
      }
      if (best > limit && lastBest > limit) return limit + 1;
      lastBest = best;
      [two, one, row] = [one, row, two];
    }
    return one[b.length];
  }
  const mayBeMisspelt = (word) => word.length >= 5 && /^[a-z]+$/.test(word);
  // Each word the place word it meets, the last starting it, or within its
  // edits where it may be misspelt.
  function nearWords(words, place) {
    if (words.length > place.length) return false;
    return words.every((word, i) => {
      const limit = word.length >= 8 ? 2 : 1;
      return word === place[i] || (i === words.length - 1 && place[i].startsWith(word)) ||
        (mayBeMisspelt(word) && edits(word, place[i], limit) <= limit);
    });
  }
  function searchByRules(text) {
    const wanted = fold(text);
    if (wanted === null || wanted.length < 2) return [];
    const found = new Set();
    for (let i = firstAtLeast(wanted); i < texts.length && texts[i].startsWith(wanted); ++i) found.add(starts[i][1]);
    if (found.size === 0 && wanted.includes(" ")) {
      const words = wanted.split(" ");
      if (words.some(mayBeMisspelt)) {
        for (const [from, place] of starts) if (nearWords(words, from.split(" "))) found.add(place);
      }
    } else if (found.size === 0 && mayBeMisspelt(wanted)) {
      const limit = wanted.length >= 8 ? 2 : 1;
      const wantedKinds = kindsOf(wanted);
      for (let size = wanted.length - limit; size <= wanted.length + limit; ++size) {
        for (const { word, kinds, places: served } of byLength[size] ?? []) {
          if (bitCount(kinds & ~wantedKinds) > limit || bitCount(wantedKinds & ~kinds) > limit) continue;
          if (edits(wanted, word, limit) <= limit) for (const place of served) found.add(place);
        }
      }
    }
    return [...found].sort((a, b) => a - b).map((place) => places[place]);
  }
  // Every start, of two or more characters, of every served start's folded text,
  // with its answer: a text as typed, or else folded, is one Map.get; any other
  // text gets the rules. Each call returns an array of its own, as the package's
  // search() does.
  const prefixes = new Map();
  for (const text of texts) {
    for (let size = 2; size <= Math.min(text.length, 71); ++size) {
      const prefix = text.slice(0, size);
      if (!prefix.endsWith(" ") && !prefixes.has(prefix)) prefixes.set(prefix, searchByRules(prefix));
    }
  }
  return function plainSearch(text) {
    if (typeof text !== "string") throw new TypeError("a place to search for is a string");
    const typed = prefixes.get(text);
    if (typed !== undefined) return typed.slice();
    const wanted = fold(text);
    const folded = wanted === null ? undefined : prefixes.get(wanted);
    return folded !== undefined ? folded.slice() : searchByRules(text);
  };
}

// The floor's lookupNumber(): the rules as plain JavaScript writes them at its
// fastest. The text's char codes are read once, left to right, into a byte
// buffer made once (the marks dropped, the fullwidth and Unicode forms made their
// ASCII ones); the buffer is read once for the label, the tail in parentheses,
// the extension or a URI's parameters, and the digits, of which only the first
// four and their count are kept; the code is then one read of a plain array
// indexed by the digits' value.
export function makeNumberFloor(entries) {
  const OTHER = 0xfe;
  const slotOf = (value, size) => (size === 1 ? value : size === 2 ? 10 + value : 110 + value);
  const areas = new Array(1000).fill(null);
  const countries = new Array(1110).fill(null);
  entries.forEach(({ key, lines }, position) => {
    if (position < 143) {
      areas[Number(key)] = lines[0];
      if (lines.length === 2) countries[slotOf(Number(key), 3)] = lines[1];
    } else if (position < 241) {
      countries[slotOf(Number(key), key.length)] = lines[0];
    }
  });
  const plan = new Uint8Array(1110);
  for (const code of ("1 7 20 27 30 31 32 33 34 36 39 40 41 43 44 45 46 47 48 49 51 52 53 54 55 56 57 58 60 61 " +
    "62 63 64 65 66 81 82 84 86 90 91 92 93 94 95 98 211 212 213 216 218 220-258 260-269 290 291 297 298 299 " +
    "350-359 370-378 380 381 382 383 385 386 387 389 420 421 423 500-509 590-599 670 672-683 685-692 800 808 850 " +
    "852 853 855 856 870 878 880 881 882 883 886 888 960-968 970-977 979 992-996 998").split(" ")) {
    const [first, last = first] = code.split("-");
    for (let c = Number(first); c <= Number(last); ++c) plan[slotOf(c, first.length)] = 1;
  }
  const keypad = [2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6, 7, 7, 7, 7, 8, 8, 8, 9, 9, 9, 9];
  let b = new Uint8Array(64); // grown for a longer text
  // A code point as the reader reads it: -1 for a mark that is not read at all.
  function readAs(c) {
    if ((c >= 0x200b && c <= 0x200f) || (c >= 0x202a && c <= 0x202e) || c === 0x2060 ||
      (c >= 0x2066 && c <= 0x2069) || c === 0xfeff) return -1;
    if (c >= 0xff10 && c <= 0xff19) return c - 0xff10 + 48;
    if (c === 0xff0b) return 43;
    if (c === 0xff08) return 40;
    if (c === 0xff09) return 41;
    if (c === 0xa0 || c === 0x2009 || c === 0x202f || c === 0x2212 || c === 0xfe58 || c === 0xfe63 ||
      c === 0xff0d || c === 0x3000 || (c >= 0x2010 && c <= 0x2015)) return 45;
    return OTHER;
  }
  const isSpace = (c) => c === 32 || (c >= 9 && c <= 13);
  const isDigit = (c) => c >= 48 && c <= 57;
  const isLetter = (c) => ((c | 32) >= 97 && (c | 32) <= 122);
  const lower = (c) => c | 32;
  // Whether b[at, end) is a marker word in any case ("ext"), and where it ends.
  function word(at, end, text) {
    if (end - at < text.length) return -1;
    for (let i = 0; i < text.length; ++i) if (lower(b[at + i]) !== text.charCodeAt(i)) return -1;
    return at + text.length;
  }
  // Whether b[at, end) is 1 to 6 digits.
  const digitsOnly = (at, end) => {
    if (end - at < 1 || end - at > 6) return false;
    for (let i = at; i < end; ++i) if (!isDigit(b[i])) return false;
    return true;
  };
  // Whether blanks or tabs, then 1 to 6 digits, end the number at b[from, end).
  function digitsEnd(from, end) {
    while (from < end && (b[from] === 32 || b[from] === 9)) ++from;
    return digitsOnly(from, end);
  }
  // Whether an extension begins at b[at] and ends the number at end: a marker
  // ("x", "#", ",", ";", "ext", "ext." or "extension"), then its digits.
  function extensionAt(at, end) {
    const c = lower(b[at]);
    if (c === 120 || c === 35 || c === 44 || c === 59) return digitsEnd(at + 1, end);
    const ext = c === 101 ? word(at, end, "ext") : -1;
    if (ext < 0) return false;
    return digitsEnd(ext, end) || (ext < end && b[ext] === 46 && digitsEnd(ext + 1, end)) ||
      (word(at, end, "extension") >= 0 && digitsEnd(at + 9, end));
  }
  // Whether the parameters after a URI's number, b[at, end), are well formed.
  function parameters(at, end) {
    while (at < end) {
      let next = at + 1;
      while (next < end && b[next] !== 59) ++next;
      const ext = word(at + 1, next, "ext");
      if (ext >= 0 && (ext === next || b[ext] === 61)) {
        if (ext === next || !digitsOnly(ext + 1, next)) return false;
      }
      at = next;
    }
    return true;
  }
  return function plainLookupNumber(text) {
    if (typeof text !== "string") throw new TypeError("a telephone number is a string");
    if (text.length > b.length) b = new Uint8Array(text.length);
    let n = 0;
    for (let i = 0; i < text.length; ++i) {
      const c = text.charCodeAt(i);
      if (c < 0x80) b[n++] = c;
      else {
        const read = readAs(c);
        if (read >= 0) b[n++] = read;
      }
    }
    let at = 0;
    let end = n;
    while (at < end && isSpace(b[at])) ++at;
    while (end > at && isSpace(b[end - 1])) --end;
    // A label: a letter, then letters, blanks, tabs and dots, ending in ":".
    let uri = false;
    if (at < end && isLetter(b[at])) {
      let colon = at + 1;
      while (colon < end && (isLetter(b[colon]) || b[colon] === 32 || b[colon] === 9 || b[colon] === 46)) ++colon;
      if (colon < end && b[colon] === 58) {
        uri = colon - at === 3 && word(at, colon, "tel") === colon;
        at = colon + 1;
        while (at < end && isSpace(b[at])) ++at;
      }
    }
    // One text in parentheses that holds no digit or line break, at the end.
    if (end > at && b[end - 1] === 41) {
      let open = end - 2;
      while (open >= at && b[open] !== 40 && !isDigit(b[open]) && b[open] !== 10 && b[open] !== 41) --open;
      if (open >= at && b[open] === 40 && open > at) {
        end = open;
        while (end > at && isSpace(b[end - 1])) --end;
      }
    }
    let international = false;
    if (at < end && b[at] === 43) {
      international = true;
      ++at;
    } else if (end - at >= 3 && b[at] === 48 && b[at + 1] === 49 && b[at + 2] === 49) {
      international = true;
      at += 3;
    } else if (end - at >= 2 && b[at] === 48 && b[at + 1] === 48) {
      international = true;
      at += 2;
    }
    const parenthesized = !international && end - at === 5 && b[at] === 40 && b[at + 4] === 41;
    let count = 0;
    let one = 0, two = 0, three = 0, four = 0; // the value of the first one to four digits
    let oneApart = false; // a 1 and a separator begin the digits
    for (let i = at; i < end; ++i) {
      let c = b[i];
      if (c >= 48 && c <= 57) c -= 48;
      else if (c === 32 || c === 45 || c === 41 || c === 40 || c === 46 || c === 9 || c === 47) {
        if (count === 1 && one === 1) oneApart = true;
        continue;
      }
      else if (uri && c === 59) {
        if (!parameters(i, end)) return null;
        break;
      } else if (!uri && (isLetter(c) || c === 35 || c === 44 || c === 59) && extensionAt(i, end)) break;
      else if (isLetter(c) && count - (one === 1 ? 1 : 0) >= 3) c = keypad[lower(c) - 97];
      else return null;
      if (count === 0) one = c;
      else if (count === 1) two = one * 10 + c;
      else if (count === 2) three = two * 10 + c;
      else if (count === 3) four = three * 10 + c;
      if (++count > 15) return null;
    }
    if (one === 1 && (international || oneApart ? count >= 4 && count <= 11 : count === 11)) return areas[four % 1000];
    if (!international) return count === 10 || (parenthesized && count === 3) ? areas[three] : null;
    if (count === 1) return countries[one];
    if (count === 2) return countries[10 + two];
    if (count === 3) return countries[110 + three];
    if (count < 7) return null;
    if (plan[one]) return countries[one];
    if (plan[10 + two]) return countries[10 + two];
    if (plan[110 + three]) return countries[110 + three];
    return null;
  };
}

// Whole numbers as people copy them, in the shapes the rules take, and some that
// lead nowhere.
export function makeNumberMix() {
  return ["+44 20 7946 0958", "(212) 555-0123", "tel:+14155550100", "+1 212 555 0123", "011 33 1 23 45 67 89",
    "0049 30 1234567", "+212 522 123456", "212-555-0123 ext. 45", "1-800-FLOWERS", "+420 123 456 789",
    "555-0123", "+81 3 1234 5678", "+61 2 9876 5432", "617.555.0100", "+7 495 123 45 67", "+999 1234567",
    "Phone: +44 20 7946 0958", "tel:+1-201-555-0123;ext=12", "+44 20 7946 0958 (office)", "(212)",
    "\uff0b44 20 7946 \uff10\uff19\uff15\uff18", "\u202a+33 1 23 45 67 89\u202c", "212\u2011555\u20120123"];
}
