/** An entry of the directory: its key ("212", "44", "NY") and its lines. */
export interface Entry {
  readonly key: string;
  readonly lines: readonly string[];
}

/**
 * What `orvalen <code>` writes, byte for byte: the title line, an empty line,
 * then the entry's lines or "Invalid Code!", each ended by CRLF. The code is
 * formed as the command forms it: leading blanks dropped, a to z made capitals.
 * @throws {TypeError} where code is not a string.
 */
export function answer(code: string): string;

/**
 * The lines of the entry that the code finds, or null where none does.
 * @throws {TypeError} where code is not a string.
 */
export function lookup(code: string): readonly string[] | null;

/** Every entry of the directory, in its order: for listing and completion. */
export function entries(): readonly Entry[];

/**
 * Find by place: the lines whose place (the text after " - ") the text finds,
 * both folded to their words (any character but a letter or a digit ends a
 * word; A to Z made small, accented Latin letters made their letter: "Québec"
 * is "quebec"). A place is found where the text's words stand at one of its
 * word starts, each whole but the last, which may end inside a word ("bost"
 * finds Boston, "washington dc" Washington, DC), but not in what the place
 * excludes (508's "Excluding Boston"). Only where nothing is found, each word
 * of five letters or more may stand within one edit of the place word it meets
 * (two from eight letters on): "cincinnati" finds "Cincinatti", "san
 * fransisco" 415. Exact as stored, in directory order, each line once; under
 * two characters finds nothing.
 * @example search("boston") // ["617 - Far Eastern Massachusetts (Only Boston and surrounding areas)"]
 * @throws {TypeError} where text is not a string.
 */
export function search(text: string): readonly string[];

/** A line that search found, and the part of it that matched, from start to end. */
export interface Found {
  readonly line: string;
  readonly start: number;
  readonly end: number;
}

/**
 * What search finds, each line with the part that matched (the text, or the
 * nearest word), and whether the lines are the nearest spelling.
 * @example searchMarked("bost").found[0] // { line: "617 - ...", start: 38, end: 42 }
 * @throws {TypeError} where text is not a string.
 */
export function searchMarked(text: string): { readonly nearest: boolean; readonly found: readonly Found[] };

/**
 * The one directory line that a whole telephone number leads to, or null: an
 * international prefix (+, 011 or 00) and a calling code, or a North American
 * number of 10 digits or 11 that start with 1 (after +1, or a 1 and a
 * separator, from its area code on: "+1 809 5", "1-809"). Separators, "tel:", an extension
 * and keypad letters are allowed.
 * @example lookupNumber("+44 20 7946 0958") // "44 - United Kingdom"
 * @example lookupNumber("(212) 555-0123") // "212 - New York City (Includes Manhattan)"
 * @throws {TypeError} where number is not a string.
 */
export function lookupNumber(number: string): string | null;

/** A record that find found: what it is, where it is from, and how the text
 * found it. Frozen. */
export interface FindRecord {
  /** The line's code as written: "212". */
  readonly code: string;
  /** The text after its " - ": "Morocco". */
  readonly place: string;
  /** The whole line: "212 - Morocco". */
  readonly line: string;
  /** How the text found it: as a code, as a whole number, as the start of a
   * word of the place, or only as the nearest spelling of one. */
  readonly found_by: "code" | "number" | "place" | "near";
  /** "country" for a country's line (every country code's, and an area code's
   * second line, such as 212's Morocco); "area" for every other. */
  readonly kind: "area" | "country";
  /** The spans of place that the text matched, as [start, end] in UTF-16
   * units; empty for a line found by code or number, and for a today record
   * found by its region's other name ("uk"). */
  readonly marks: readonly (readonly [number, number])[];
  /** "directory" for a line of the directory; "today" for a record of today's
   * numbering plan, whose line ends " [today]". */
  readonly source: "directory" | "today";
  /** Today's records: the region, ISO 3166-1 alpha-2 ("US"), or "001" for a
   * calling code of no country (800); null for a directory line. */
  readonly region: string | null;
  /** Today's records: the region's English name from CLDR ("United States");
   * null for a code of no country and for a directory line. */
  readonly country: string | null;
  /** Today's records: the region's time zones, IANA names
   * (["America/New_York"]), possibly none; empty for a directory line. */
  readonly time_zones: readonly string[];
}

/** Which source find asks; both where none is named. */
export interface FindOptions {
  readonly source?: "directory" | "today";
}

/**
 * What `orvalen-find TEXT` answers, as records, in its order: the directory's
 * lines of the entry that lookup finds, then the line that lookupNumber gives,
 * then the lines that search finds; then today's records of the same three
 * questions. Each record once. `{ source: "directory" }` or
 * `{ source: "today" }` asks that source alone.
 * @example find("212")[1] // { code: "212", place: "Morocco", line: "212 - Morocco", found_by: "code", kind: "country", marks: [], source: "directory", region: null, country: null, time_zones: [] }
 * @example find("646")[0].line // "646 - New York, United States [today]"
 * @example find("+7 7172 123456", { source: "today" })[0].country // "Kazakhstan"
 * @example find("bost")[0].marks // [[32, 36]]
 * @throws {TypeError} where text is not a string, or options not an object, or
 * its source not a string; RangeError where source names neither source.
 */
export function find(text: string, options?: FindOptions): readonly FindRecord[];  // frozen

/** Every function above as one object: `import orvalen from "orvalen"`. */
declare const orvalen: {
  readonly answer: typeof answer;
  readonly lookup: typeof lookup;
  readonly entries: typeof entries;
  readonly search: typeof search;
  readonly searchMarked: typeof searchMarked;
  readonly lookupNumber: typeof lookupNumber;
  readonly find: typeof find;
};
export default orvalen;
