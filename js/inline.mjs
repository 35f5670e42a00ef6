// The package's one body with the library module inlined, for the package and
// the page alike.
import { readFileSync } from "node:fs";

// The module's bytes as the characters U+0000 to U+00FF of a string literal,
// which gzip takes nearly as well as the bytes themselves (base64 hides the
// repeats in them). Escaped: what ends the string or a line, and what HTML would
// read as markup or change in a script (NUL, CR, "<"), and every control
// character, so that the file stays plain text.
function moduleLiteral(bytes) {
  let literal = "";
  for (const byte of bytes) {
    const plain = byte >= 0x20 && !(byte >= 0x7f && byte <= 0x9f) && byte !== 0x22 && byte !== 0x5c && byte !== 0x3c;
    literal += plain ? String.fromCharCode(byte) : `\\x${byte.toString(16).padStart(2, "0")}`;
  }
  return literal;
}

export function inlinedBody(modulePath) {
  const body = readFileSync(new URL("./package/orvalen.js", import.meta.url), "utf8");
  const literal = moduleLiteral(readFileSync(modulePath));
  return body.replace("@ORVALEN_MODULE_BYTES@", () => literal);
}

export const exportedNames = ["answer", "lookup", "entries", "search", "searchMarked", "lookupNumber"];
