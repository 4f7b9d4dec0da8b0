// What the browser tests and the web benchmark share: the local server, headless Chromium with
// SwiftShader's WebGL2, phone-like touch contexts, and reading the game's state through the page.
import { spawn, execFileSync } from "node:child_process";
import { once } from "node:events";
import path from "node:path";
import { fileURLToPath } from "node:url";
import assert from "node:assert/strict";
import { chromium } from "playwright-core";

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
export const buildDir = path.join(root, "web-build");
// Where the browser tests leave the screenshots they take, for a person to look at.
export const screensDir = path.join(root, "build-web", "screens");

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

// Puts `record` into the browser storage before the game reads it, unless a record is stored already.
export async function bringSave(context, record) {
  await context.addInitScript((text) => {
    let module;
    Object.defineProperty(window, "Module", {
      configurable: true,
      get: () => module,
      set: (m) => {
        module = m;
        m.onStorageLoaded = (fs, folder) => {
          if (!fs.analyzePath(folder + "/player_state").exists) fs.writeFile(folder + "/player_state", text);
        };
      },
    });
  }, JSON.stringify(record));
}

export async function tapButton(page, name) {
  const buttons = await inspect(page, "buttons");
  const b = buttons.find((x) => x.path.endsWith("/" + name));
  assert.ok(b, `no clickable ${name} among ${buttons.map((x) => x.path).join(", ")}`);
  const box = await page.locator("#canvas").boundingBox();
  await page.touchscreen.tap(box.x + b.x + b.width / 2, box.y + b.y + b.height / 2);
}

// Waits until `check(value)` holds for the inspected value, and returns it.
export async function until(page, what, check, timeout = 5000) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await inspect(page, what);
    if (check(value)) return value;
    if (Date.now() > end) assert.fail(`${what} never became as expected: ${JSON.stringify(value).slice(0, 400)}`);
    await page.waitForTimeout(50);
  }
}
