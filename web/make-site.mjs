// Makes the page's folder for hosting: the page, installable as an app and
// working offline, with its web app manifest, service worker and icons. The
// single-file page stays as it is; here it also names its manifest and icons
// and, over HTTPS or from localhost, registers the service worker.
// Usage: node make-site.mjs PAGE.html VERSION FOLDER
import { mkdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { writeIcons } from "./icon.mjs";

const [pagePath, version, folder] = process.argv.slice(2);
const here = dirname(fileURLToPath(import.meta.url));
rmSync(folder, { recursive: true, force: true });
mkdirSync(folder, { recursive: true });

// Replaces what must be there exactly once, so that a changed page fails here.
function replaceOnce(text, what, by) {
  const parts = text.split(what);
  if (parts.length !== 2) throw new Error(`the page holds ${parts.length - 1} of ${what}, not one`);
  return parts.join(by);
}

let page = readFileSync(pagePath, "utf8");
page = replaceOnce(page, "style-src 'unsafe-inline'\">",
  "style-src 'unsafe-inline'; manifest-src 'self'; img-src 'self'; worker-src 'self'\">");
page = replaceOnce(page, "</head>", `<link rel="icon" href="icon.svg" type="image/svg+xml">
<link rel="apple-touch-icon" href="icon-192.png">
<meta name="theme-color" content="#1a5fb4">
</head>`);
// The manifest and the worker only where they can load: a browser refuses both
// to a page opened from the disk, and would log the manifest's refusal.
page = replaceOnce(page, "</body>", `<script>
if (location.protocol !== "file:") {
const manifest = document.createElement("link");
manifest.rel = "manifest";
manifest.href = "manifest.webmanifest";
document.head.append(manifest);
if ("serviceWorker" in navigator && isSecureContext) navigator.serviceWorker.register("sw.js").catch(() => {});
}
</script>
</body>`);
writeFileSync(join(folder, "index.html"), page);

const manifest = {
  name: "Orvalen: where does a dialling code lead?",
  short_name: "Orvalen",
  description: "Where a telephone dialling code leads, and which codes serve a place.",
  start_url: "./",
  scope: "./",
  display: "standalone",
  background_color: "#ffffff",
  theme_color: "#1a5fb4",
  icons: [
    { src: "icon.svg", sizes: "any", type: "image/svg+xml" },
    { src: "icon-192.png", sizes: "192x192", type: "image/png" },
    { src: "icon-512.png", sizes: "512x512", type: "image/png" },
  ],
};
writeFileSync(join(folder, "manifest.webmanifest"), `${JSON.stringify(manifest, null, 2)}\n`);
writeFileSync(join(folder, "sw.js"), replaceOnce(readFileSync(join(here, "sw.js"), "utf8"), "@ORVALEN_VERSION@", version));
writeIcons(folder);
