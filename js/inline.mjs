// The package's one body with the library module inlined, for the package and
// the page alike.
import { readFileSync } from "node:fs";

// The module's bytes as the characters of a string literal, for the page, which
// gzip takes nearly as well as the bytes themselves (base64 hides the repeats in
// them). A byte is its own character, U+0000 to U+00FF, except where that would
// end the string or a line, or be read by HTML as markup or changed in a script
// (NUL, CR, "<"), or be a control character: there it is the character 256
// above, U+0100 to U+01FF, a letter, whose low byte is the byte. The file stays
// plain text with no escape in the literal, and storing a character code in a
// Uint8Array keeps its low byte. The package keeps base64, which Node.js decodes
// faster than it reads this.
function moduleLiteral(bytes) {
  let literal = "";
  for (const byte of bytes) {
    const plain = byte >= 0x20 && !(byte >= 0x7f && byte <= 0x9f) && byte !== 0x22 && byte !== 0x5c && byte !== 0x3c;
    literal += String.fromCharCode(plain ? byte : 0x100 | byte);
  }
  return literal;
}

// The body with the modules inlined: for "page" as literals of their bytes, for
// "package" in base64. Without the module of today's plan, find() has only the
// directory.
export function inlinedBody(modulePath, use, todayModulePath) {
  const body = readFileSync(new URL("./package/orvalen.js", import.meta.url), "utf8");
  const textOf = (bytes) => (use === "page" ? moduleLiteral(bytes) : bytes.toString("base64"));
  const text = textOf(readFileSync(modulePath));
  const todayText = todayModulePath === undefined ? "" : textOf(readFileSync(todayModulePath));
  return body
    .replace("@ORVALEN_MODULE_TEXT@", () => text)
    .replace("@ORVALEN_MODULE_ENCODING@", use === "page" ? "bytes" : "base64")
    .replace("@ORVALEN_TODAY_MODULE_TEXT@", () => todayText);
}

export const exportedNames = ["answer", "lookup", "entries", "search", "searchMarked", "lookupNumber", "find"];
