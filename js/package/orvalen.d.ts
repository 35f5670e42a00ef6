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
 * both folded (ASCII white space trimmed and each inner run made one blank, A to
 * Z made small, accented Latin letters made their letter: "Québec" is
 * "quebec"). A place is found where the text starts one of its words, and may
 * end inside a word ("bost" finds Boston), but not in what the place excludes
 * (508's "Excluding Boston"). Only where nothing is found, one word of five
 * letters or more finds the places with a word within one edit of it (two from
 * eight letters on): "cincinnati" finds "Cincinatti". Exact as stored, in
 * directory order, each line once; under two characters finds nothing.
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
 * number of 10 digits or 11 that start with 1. Separators, "tel:", an extension
 * and keypad letters are allowed.
 * @example lookupNumber("+44 20 7946 0958") // "44 - United Kingdom"
 * @example lookupNumber("(212) 555-0123") // "212 - New York City (Includes Manhattan)"
 * @throws {TypeError} where number is not a string.
 */
export function lookupNumber(number: string): string | null;

/** Every function above as one object: `import orvalen from "orvalen"`. */
declare const orvalen: {
  readonly answer: typeof answer;
  readonly lookup: typeof lookup;
  readonly entries: typeof entries;
  readonly search: typeof search;
  readonly searchMarked: typeof searchMarked;
  readonly lookupNumber: typeof lookupNumber;
};
export default orvalen;
