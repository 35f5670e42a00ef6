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
 * Find by place: the lines whose place (the text after " - ") holds the text,
 * both folded (ASCII white space trimmed and each inner run made one blank, A to
 * Z made small letters), exact as stored, in directory order, each line once. A
 * text shorter than two characters once folded finds nothing.
 * @example search("boston") // ["508 - Eastern Massachusetts (Excluding Boston)", "617 - ..."]
 * @throws {TypeError} where text is not a string.
 */
export function search(text: string): readonly string[];
