// Every window of the game on six screens, played by touch in headless Chromium: a small phone, a
// common one, a tall one and a tablet held upright and sideways (two shapes). For each it saves a
// screenshot (build-web/screens/) and checks, with the interface dump the page answers, that the canvas
// fills the screen, that no text is clipped or runs over another text or an icon, and that every
// button is a finger's size (44 CSS pixels). A phone held sideways is asked to turn upright while the
// game waits; a desktop window wider than 16:10 keeps a 16:10 area between bars. Run
// scripts/build-web.sh first.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { describe, test } from "node:test";
import { screensDir, openGame, inspect, bringSave, tapButton, until, serveAndLaunch } from "./harness.mjs";
import { pixelsOf } from "./png.mjs";

const screens = [
  { name: "320x568", width: 320, height: 568, deviceScaleFactor: 2, phone: true },
  { name: "360x640", width: 360, height: 640, deviceScaleFactor: 3, phone: true },
  { name: "390x844", width: 390, height: 844, deviceScaleFactor: 3, phone: true },
  { name: "tablet-768x1024", width: 768, height: 1024, deviceScaleFactor: 2, phone: false },
  { name: "tablet-1024x768", width: 1024, height: 768, deviceScaleFactor: 2, phone: false },
  { name: "tablet-1180x820", width: 1180, height: 820, deviceScaleFactor: 2, phone: false },
];

// The canvas of a screen that the game fills: the 1080 x 1920 reference, grown along the axis with
// room to spare.
function canvasOf(width, height) {
  const k = Math.min(width / 1080, height / 1920);
  return [Math.max(1080, width / k), Math.max(1920, height / k)];
}

// A player far along: every counter long, every window with something in it, the start offer open.
const rich = {
  money: 123456789, diamond: 98765, level: 0, item: 0, vibration: true, music: false, progressSkin: 0,
  ShopItems: Array.from({ length: 11 }, (_, i) => ({ isBuy: i === 3, isLock: i === 9 })),
  units: [{ slot: 0, level: 3 }, { slot: 1, level: 2 }, { slot: 2, level: 1 }], slots: [0, 1, 2, 3], indexGroup: 41,
  indexArt: 41, indexWinGroup: 40, upgrades: [{ type: 0, level: 1 }, { type: 1, level: 1 }, { type: 2, level: 0 }],
  IsLose: false, LoseWave: -1, Improvements: 9, SpeedAttack: 1.4, DistanceAttack: 1.2, Damage: 2.5, Health: 3,
  Income: 1.5, countReplays: 12, isFirstGame: false, IsNewGame: false,  // not yet started in this browser: no loss at the start
};

const overlap = (a, b) => a[0] < b[0] + b[2] && b[0] < a[0] + a[2] && a[1] < b[1] + b[3] && b[1] < a[1] + a[3];
const contains = (a, b) => a[0] <= b[0] && a[1] <= b[1] && a[0] + a[2] >= b[0] + b[2] && a[1] + a[3] >= b[1] + b[3];
const related = (p, q) => p === q || p.startsWith(q + "/") || q.startsWith(p + "/");
const isIcon = (w) => /^(icon_|speed_|switch_)/.test(w.image ?? "");

// What a player sees of the dump: from the last full-screen backdrop on, less what a later panel covers.
function visible(ui) {
  // Floating texts rise over whatever lies under them for a moment by design: no layout problem.
  const all = ui.widgets.filter((w) => (w.alpha ?? 1) > 0.01 && !w.path.startsWith("UI/FlyTextContainer/"));
  let from = 0;
  all.forEach((w, i) => { if ("image" in w && w.rect[2] >= ui.canvas[0] && w.rect[3] >= ui.canvas[1]) from = i; });
  const shown = all.slice(from);
  return shown.filter((w, i) => !shown.slice(i + 1).some((o) => o.image === "panel" && !w.path.startsWith(o.path + "/") && contains(o.rect, w.rect)));
}

// Every problem a player would see on this window, as lines.
function problems(ui, buttons) {
  const seen = visible(ui), out = [];
  for (const t of seen.filter((w) => "text" in w)) {
    if (!t.fits) out.push(`"${t.text}" is clipped by ${t.path}`);
    for (const o of seen) {
      if (related(t.path, o.path)) continue;
      if (isIcon(o) && overlap(t.textRect, o.rect)) out.push(`"${t.text}" (${t.path}) runs over the icon ${o.path}`);
      if ("text" in o && o.path > t.path && overlap(t.textRect, o.textRect)) out.push(`"${t.text}" (${t.path}) runs over "${o.text}" (${o.path})`);
    }
  }
  for (const b of buttons)
    if (Math.min(b.width, b.height) < 44) out.push(`${b.path} is ${b.width.toFixed(1)} x ${b.height.toFixed(1)} CSS px, too small to tap`);
  return out;
}

const env = serveAndLaunch();

describe("every window on every screen", () => {
  for (const screen of screens) {
    test(screen.name, async () => {
      const context = await env.browser.newContext({ hasTouch: true, isMobile: screen.phone, viewport: { width: screen.width, height: screen.height },
        deviceScaleFactor: screen.deviceScaleFactor });
      await bringSave(context, rich);
      const errors = [];
      const page = await openGame(context, env.server.url, errors);
      const out = path.join(screensDir, screen.name);
      fs.mkdirSync(out, { recursive: true });
      const found = [];
      const look = async (window) => {
        await page.screenshot({ path: path.join(out, window + ".png") });
        const ui = await inspect(page, "ui");
        for (const p of problems(ui, await inspect(page, "buttons"))) found.push(`${window}: ${p}`);
        return ui;
      };
      const showing = (name) => (g) => g.windows.includes(name);

      await until(page, "game", showing("StartStuff"));
      await page.waitForTimeout(500);  // the offer grows in
      const ui = await look("start-offer");
      // A phone's canvas keeps the reference width and grows in height, a tablet's grows in width.
      const expected = canvasOf(screen.width, screen.height);
      assert.ok(Math.abs(ui.canvas[0] - expected[0]) < 3 && Math.abs(ui.canvas[1] - expected[1]) < 3,
        `canvas ${ui.canvas} on ${screen.name}, expected ${expected}`);
      const box = await page.locator("#canvas").boundingBox();
      assert.deepEqual([box.width, box.height], [screen.width, screen.height], "the canvas covers the page");

      await tapButton(page, "NoThanks");
      await until(page, "game", (g) => !showing("StartStuff")(g) && g.timeScale > 0);
      await page.waitForTimeout(800);
      await look("game");

      await page.keyboard.press("i");
      await until(page, "game", showing("Improvements"));
      await page.waitForTimeout(700);  // the cards drop in
      await look("card-panel");
      await tapButton(page, "CloseImprovements");
      await until(page, "game", (g) => !showing("Improvements")(g));

      await tapButton(page, "PauseButton");
      await until(page, "game", showing("SettingsPopup"));
      await page.waitForTimeout(500);
      await look("settings");

      await tapButton(page, "SkinsButton");
      await until(page, "game", showing("ShopWindow"));
      await page.waitForTimeout(500);
      await look("shop");

      await tapButton(page, "CloseShop");
      await until(page, "game", showing("Informer"));
      await page.waitForTimeout(500);
      await look("menu");

      await tapButton(page, "Informer");
      await until(page, "game", (g) => g.timeScale > 0 && !showing("Informer")(g));
      await page.keyboard.press("s");  // the run is lost
      await until(page, "game", showing("FailPopup"));
      await page.waitForTimeout(1500);  // the window and its button grow in
      await look("fail-popup");

      assert.deepEqual(found, [], `on ${screen.name}:\n${found.join("\n")}`);
      assert.deepEqual(errors, []);
      await context.close();
    });
  }

  test("a phone held sideways is asked to turn upright, and the game waits until it is", async () => {
    const context = await env.browser.newContext({ hasTouch: true, isMobile: true, viewport: { width: 390, height: 844 }, deviceScaleFactor: 2 });
    const errors = [];
    const page = await openGame(context, env.server.url, errors);
    const turn = page.locator("#turn");
    assert.equal(await turn.isVisible(), false);
    await page.setViewportSize({ width: 844, height: 390 });
    await turn.waitFor({ state: "visible" });
    assert.match(await turn.textContent(), /Turn your phone upright/);
    assert.equal(await turn.evaluate((e) => getComputedStyle(e).fontFamily.split(",")[0].replaceAll('"', "")), "Keelguard", "in the game's font");
    fs.mkdirSync(screensDir, { recursive: true });
    await page.screenshot({ path: path.join(screensDir, "sideways.png") });
    const frames = await inspect(page, "frames");
    await page.waitForTimeout(500);
    const later = await inspect(page, "frames");
    assert.deepEqual([later.ticked, later.drawn], [frames.ticked, frames.drawn], "the game waits: nothing ticked or drawn");
    await page.setViewportSize({ width: 390, height: 844 });
    await turn.waitFor({ state: "hidden" });
    await until(page, "frames", (f) => f.ticked > later.ticked + 5);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test("a desktop window wider than 16:10 keeps a 16:10 area between bars", async () => {
    const context = await env.browser.newContext({ viewport: { width: 1280, height: 720 } });
    const errors = [];
    const page = await openGame(context, env.server.url, errors);
    assert.equal(await page.locator("#turn").isVisible(), false);
    const ui = await inspect(page, "ui");
    assert.deepEqual(ui.canvas, canvasOf(1152, 720));
    const { width, height, pixel } = pixelsOf(await page.screenshot());
    const bar = pixel(10, height >> 1).join(), middle = pixel(width >> 1, height >> 1).join();
    assert.equal(bar, pixel(width - 10, height >> 1).join(), "the same bar left and right");
    assert.notEqual(bar, middle, "the game between them");
    assert.deepEqual(errors, []);
    await context.close();
  });
});
