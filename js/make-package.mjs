// Makes the npm package's folder from the library module: orvalen.mjs and
// orvalen.cjs, one body with two kinds of export, their declarations for each,
// the commands (orvalen-command.cjs; orvalen-find.cjs with its WASI module,
// orvalen-find.wasm), package.json, README.md, LICENSE and NOTICE.
// Usage: node make-package.mjs MODULE.wasm OUT-DIR VERSION LICENSE FIND.wasm TODAY.wasm
import { chmodSync, copyFileSync, mkdirSync, readFileSync, readdirSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { exportedNames, inlinedBody } from "./inline.mjs";

const [modulePath, out, version, license, findModule, todayModule] = process.argv.slice(2);
const source = (name) => new URL(`./package/${name}`, import.meta.url);
const body = inlinedBody(modulePath, "package", todayModule);
const names = exportedNames.join(", ");

mkdirSync(out, { recursive: true });
// Each kind also has the functions as one default object: import orvalen from
// "orvalen", and require("orvalen").default for code compiled from that.
writeFileSync(join(out, "orvalen.mjs"), `${body}\nexport { ${names} };\nexport default { ${names} };\n`);
writeFileSync(join(out, "orvalen.cjs"),
  `"use strict";\n${body}\nmodule.exports = { ${names} };\nmodule.exports.default = module.exports;\n`);
for (const declarations of ["orvalen.d.mts", "orvalen.d.cts"]) {
  copyFileSync(source("orvalen.d.ts"), join(out, declarations));
}
const manifest = readFileSync(source("package.json.in"), "utf8");
writeFileSync(join(out, "package.json"), manifest.replace("@ORVALEN_NPM_VERSION@", version));
copyFileSync(source("README.md"), join(out, "README.md"));
copyFileSync(source("orvalen-command.cjs"), join(out, "orvalen-command.cjs"));
copyFileSync(source("orvalen-find.cjs"), join(out, "orvalen-find.cjs"));
copyFileSync(findModule, join(out, "orvalen-find.wasm"));
copyFileSync(license, join(out, "LICENSE"));
// Beside the licence: the sources of today's plan, which orvalen-find.wasm and
// the library's module of today's plan hold.
copyFileSync(join(dirname(license), "NOTICE"), join(out, "NOTICE"));
// The tarball keeps each file's mode: the same whatever the umask. npm makes the
// command executable where it installs it.
for (const name of readdirSync(out)) {
  chmodSync(join(out, name), 0o644);
}
