// Makes the page: index.html with the package's body, and so the library module
// and today's plan's, inlined in its script, one file that works opened from the
// disk.
// Usage: node make-page.mjs MODULE.wasm TODAY.wasm TEMPLATE.html OUT.html
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { dirname } from "node:path";
import { inlinedBody } from "../js/inline.mjs";

const [modulePath, todayModulePath, template, out] = process.argv.slice(2);
// The page goes without comment lines and indentation, which a reader of the page
// has no use for. Only whole lines go: a line of code keeps everything on it, so
// no string is ever cut, and the template holds no <pre> or <textarea> text that
// its indentation would change.
const page = readFileSync(template, "utf8")
  .replace("/*@ORVALEN_SCRIPT@*/", () => inlinedBody(modulePath, "page", todayModulePath))
  .split("\n")
  .map((line) => line.trimStart())
  .filter((line) => line !== "" && !/^(\/\/|\/\*\*|\* |\*\/|\*$)/.test(line))
  .join("\n");
mkdirSync(dirname(out), { recursive: true });
writeFileSync(out, `${page}\n`);
