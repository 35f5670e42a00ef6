// Makes the page: index.html with the package's body, and so the library module
// and today's plan's, inlined in its script, one file that works opened from the
// disk. Today's plan is others' data, so the page carries NOTICE whole, in a
// comment after its doctype, as every other release file carries it.
// Usage: node make-page.mjs MODULE.wasm TODAY.wasm NOTICE TEMPLATE.html OUT.html
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { dirname } from "node:path";
import { inlinedBody } from "../js/inline.mjs";

const [modulePath, todayModulePath, noticePath, template, out] = process.argv.slice(2);
const notice = readFileSync(noticePath, "utf8");
if (notice.includes("--")) throw new Error(`${noticePath} holds "--", which no HTML comment may`);
// The page goes without comment lines and indentation, which a reader of the page
// has no use for. Only whole lines go: a line of code keeps everything on it, so
// no string is ever cut, and the template holds no <pre> or <textarea> text that
// its indentation would change.
const [doctype, ...rest] = readFileSync(template, "utf8")
  .replace("/*@ORVALEN_SCRIPT@*/", () => inlinedBody(modulePath, "page", todayModulePath))
  .split("\n")
  .map((line) => line.trimStart())
  .filter((line) => line !== "" && !/^(\/\/|\/\*\*|\* |\*\/|\*$)/.test(line));
if (doctype !== "<!doctype html>") throw new Error(`${template} does not begin with its doctype`);
mkdirSync(dirname(out), { recursive: true });
writeFileSync(out, `${doctype}\n<!--\n${notice.trimEnd()}\n-->\n${rest.join("\n")}\n`);
