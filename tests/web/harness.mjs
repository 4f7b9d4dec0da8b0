// What the browser tests and the web benchmark share: the local server, headless Chromium with
// SwiftShader's WebGL2, phone-like touch contexts, and reading the game's state through the page.
import { spawn, execFileSync } from "node:child_process";
import { once } from "node:events";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
export const buildDir = path.join(root, "web-build");

// Serves `dir` on 127.0.0.1 at a free port (or `port`); resolves to { url, stop }.
export async function startServer(dir = buildDir, port = 0) {
  const server = spawn("python3", [path.join(root, "scripts/serve-web.py"), "--host", "127.0.0.1", "--port", String(port), "--root", dir],
    { stdio: ["ignore", "pipe", "inherit"] });
  const stop = async () => {
    if (server.exitCode === null && server.signalCode === null) {
      server.kill();
      await once(server, "exit");
    }
  };
  // Read the first line, then keep draining the output so the server never blocks on it.
  const url = await new Promise((resolve, reject) => {
    let text = "";
    server.stdout.on("data", (chunk) => {
      text += chunk;
      const m = /serving (\S+)/.exec(text);
      if (m) resolve(m[1]);
    });
    server.on("exit", (code) => reject(new Error(`the web server stopped at start (exit code ${code})`)));
  });
  return { url, port: Number(new URL(url).port), stop };
}

export async function launchBrowser() {
  const executablePath = execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();
  return chromium.launch({
    executablePath,
    args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist"],
  });
}

// A fresh, phone-like browser profile: touch, a portrait screen at twice the density, empty storage.
export async function phoneContext(browser) {
  return browser.newContext({ hasTouch: true, isMobile: true, viewport: { width: 390, height: 844 }, deviceScaleFactor: 2 });
}

// Opens the game and waits for its first frame; collects console errors and page errors in `errors`.
export async function openGame(context, url, errors = []) {
  const page = await context.newPage();
  page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
  page.on("pageerror", (e) => errors.push(e.message));
  await page.goto(url);
  await waitFirstFrame(page);
  return page;
}

export async function waitFirstFrame(page) {
  await page.waitForFunction(() => window.kgFirstFrame !== undefined, null, { timeout: 30000 });
}

export const inspect = (page, what) => page.evaluate((w) => window.Module.inspect(w), what);
