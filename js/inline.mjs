// The package's one body with the library module inlined, for the package and
// the page alike.
import { readFileSync } from "node:fs";

// The module's bytes as the characters U+0000 to U+00FF of a string literal,
// for the page, which gzip takes nearly as well as the bytes themselves (base64
// hides the repeats in them). Escaped: what ends the string or a line, and what
// HTML would read as markup or change in a script (NUL, CR, "<"), and every
// control character, so that the file stays plain text. The package keeps
// base64, which Node.js decodes faster than it reads this.
function moduleLiteral(bytes) {
  let literal = "";
  for (const byte of bytes) {
    const plain = byte >= 0x20 && !(byte >= 0x7f && byte <= 0x9f) && byte !== 0x22 && byte !== 0x5c && byte !== 0x3c;
    literal += plain ? String.fromCharCode(byte) : `\\x${byte.toString(16).padStart(2, "0")}`;
  }
  return literal;
}

// The body with the module inlined: for "page" as a literal of its bytes, for
// "package" in base64.
export function inlinedBody(modulePath, use) {
  const body = readFileSync(new URL("./package/orvalen.js", import.meta.url), "utf8");
  const bytes = readFileSync(modulePath);
  const text = use === "page" ? moduleLiteral(bytes) : bytes.toString("base64");
  return body
    .replace("@ORVALEN_MODULE_TEXT@", () => text)
    .replace("@ORVALEN_MODULE_ENCODING@", use === "page" ? "bytes" : "base64");
}

export const exportedNames = ["answer", "lookup", "entries", "search", "searchMarked", "lookupNumber"];
