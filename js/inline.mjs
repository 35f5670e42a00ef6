// The package's one body with the library module inlined, for the package and
// the page alike.
import { readFileSync } from "node:fs";

export function inlinedBody(modulePath) {
  const body = readFileSync(new URL("./package/orvalen.js", import.meta.url), "utf8");
  const base64 = readFileSync(modulePath).toString("base64");
  return body.replace("@ORVALEN_MODULE_BASE64@", () => base64);
}

export const exportedNames = ["answer", "lookup", "entries", "search", "searchMarked", "lookupNumber"];
