// Debian's headless Chromium through puppeteer-core (from js/'s development
// dependencies), for the tests that need a browser: Chromium from PATH, or where
// ORVALEN_CHROMIUM says, with a profile of its own that is removed on close.
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join } from "node:path";

const puppeteer = createRequire(join(process.env.ORVALEN_NODE_MODULES, "..", "package.json"))("puppeteer-core");

export async function launchChromium({ args = [] } = {}) {
  const executablePath =
    process.env.ORVALEN_CHROMIUM || execFileSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).trim();
  const profile = mkdtempSync(join(tmpdir(), "orvalen-chromium-"));
  const browser = await puppeteer.launch({
    executablePath,
    headless: true,
    userDataDir: profile,
    args: [
      "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
      "--disable-component-update", "--disable-sync",
      // Chromium will not start as root with its sandbox; a user's run keeps it.
      ...(process.getuid?.() === 0 ? ["--no-sandbox"] : []),
      ...args,
    ],
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}
