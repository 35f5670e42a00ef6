// Makes the page: index.html with the package's body, and so the library module,
// inlined in its script, one file that works opened from the disk.
// Usage: node make-page.mjs MODULE.wasm TEMPLATE.html OUT.html
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { dirname } from "node:path";
import { inlinedBody } from "../js/inline.mjs";

const [modulePath, template, out] = process.argv.slice(2);
const body = inlinedBody(modulePath);
const page = readFileSync(template, "utf8").replace("/*@ORVALEN_SCRIPT@*/", () => body);
mkdirSync(dirname(out), { recursive: true });
writeFileSync(out, page);
