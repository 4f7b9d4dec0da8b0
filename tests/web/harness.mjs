// What the browser tests and the web benchmark share: the local server, headless Chromium with
// SwiftShader's WebGL2, phone-like touch contexts, and reading the game's state through the page.
import { spawn, execFileSync } from "node:child_process";
import { once } from "node:events";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import assert from "node:assert/strict";
import { after, before } from "node:test";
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

// The analytics collector (scripts/collector.sh) on a fresh SQLite file in `dir`, at a free port on
// 127.0.0.1; resolves to { url, stop, rows }, where rows() reads what it stored, in the order it came.
export async function startCollector(dir) {
  fs.mkdirSync(dir, { recursive: true });
  const db = path.join(dir, "events.db");
  const collector = spawn(path.join(root, "scripts/collector.sh"), ["--db", db, "--port", "0"], { stdio: ["ignore", "pipe", "inherit"] });
  const url = await new Promise((resolve, reject) => {
    let text = "";
    collector.stdout.on("data", (chunk) => {
      text += chunk;
      const m = /collecting at (\S+)/.exec(text);
      if (m) resolve(m[1]);
    });
    collector.on("exit", (code) => reject(new Error(`the collector stopped at start (exit code ${code})`)));
  });
  const read = "import json, sqlite3, sys\n" +
    "rows = sqlite3.connect(sys.argv[1]).execute('SELECT event, params, install, session, seq, dropped FROM events ORDER BY id')\n" +
    "print(json.dumps([dict(zip(('event', 'params', 'install', 'session', 'seq', 'dropped'), r)) for r in rows]))";
  return {
    url,
    rows: () => JSON.parse(execFileSync("python3", ["-c", read, db]).toString()),
    stop: async () => {
      if (collector.exitCode === null && collector.signalCode === null) {
        collector.kill();
        await once(collector, "exit");
      }
    },
  };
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
        m.onStorageLoaded = (files, folder) => {
          if (!files.exists(folder + "/player_state")) files.writeFile(folder + "/player_state", text);
        };
      },
    });
  }, JSON.stringify(record));
}

// Taps the button `name` at its middle once a tap there reaches it: a window's button may still be
// growing in, or the page may be slow (a machine of two cores), so it waits up to `timeout` ms for it.
export async function tapButton(page, name, timeout = 5000) {
  const reached = (buttons) => buttons.find((x) => x.path.endsWith("/" + name));
  const end = Date.now() + timeout;
  let buttons = await inspect(page, "buttons");
  while (!reached(buttons) && Date.now() < end) {
    await page.waitForTimeout(50);
    buttons = await inspect(page, "buttons");
  }
  const b = reached(buttons);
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

// The local server and the browser for one file's tests: started before them, stopped after; read
// `env.server` and `env.browser` inside the tests.
export function serveAndLaunch() {
  const env = {};
  before(async () => {
    env.server = await startServer();
    env.browser = await launchBrowser();
  });
  after(async () => {
    await env.browser?.close();
    await env.server?.stop();
  });
  return env;
}

// A record for a player who has played before and saved coins, so the buttons have something to buy,
// with diamonds one short of the cheapest lasting upgrade, so that no start offer covers the buttons;
// not yet started in this browser, so its first start here is no return.
const upgrades = JSON.parse(fs.readFileSync(path.join(root, "content", "game.json"), "utf8")).upgrades;
export const returningPlayer = {
  money: 200, diamond: Math.min(...upgrades.map((row) => row.items[1].cost)) - 1, level: 0, item: 0, vibration: true, music: false, progressSkin: 0,
  ShopItems: Array.from({ length: 11 }, () => ({ isBuy: false, isLock: false })),
  units: [{ slot: 0, level: 0 }], slots: [0], indexGroup: 3, indexArt: 4, indexWinGroup: 2,
  upgrades: [{ type: 0, level: 0 }, { type: 1, level: 0 }, { type: 2, level: 0 }],
  IsLose: false, LoseWave: -1, Improvements: 0, SpeedAttack: 1, DistanceAttack: 1, Damage: 1, Health: 1,
  Income: 1, countReplays: 0, isFirstGame: false, IsNewGame: false,
};

// Hides or shows the page as a phone does when the player switches apps.
export const setHidden = (page, hidden) => page.evaluate((h) => {
  Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
  Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
  document.dispatchEvent(new Event("visibilitychange"));
}, hidden);

// The player record as the IndexedDB database holds it (not the in-memory folder); null when none.
export const recordInDatabase = (page) => page.evaluate(() => new Promise((resolve) => {
  const open = indexedDB.open("/data");
  open.onerror = () => resolve(null);
  open.onsuccess = () => {
    // Closed after reading: an open connection would hold up the game's own, which may upgrade it.
    const db = open.result, done = (value) => { db.close(); resolve(value); };
    if (!db.objectStoreNames.contains("FILE_DATA")) return done(null);
    const get = db.transaction("FILE_DATA").objectStore("FILE_DATA").get("/data/player_state");
    get.onsuccess = () => done(get.result ? JSON.parse(new TextDecoder().decode(get.result.contents)) : null);
    get.onerror = () => done(null);
  };
}));

// Waits until the record in the database passes `check`; `what` names it in the failure.
export async function untilStored(page, check, what) {
  for (const end = Date.now() + 5000; !check(await recordInDatabase(page));) {
    assert.ok(Date.now() < end, `${what} never reached IndexedDB`);
    await page.waitForTimeout(50);
  }
}
