// Browser tests of the web build in headless Chromium with a touch screen: the page loads and draws,
// its loading screen keeps the page's colour until the first frame, taps on the build buttons buy,
// touch reaches the skin shop and back, progress survives a reload, the page pauses and saves when
// hidden, a lost WebGL context comes back, analytics reach the page, the record is written as
// natively, a window that stops the game stops the frames (a busy wave's too), a replay and a reset
// show no half-built frame, and the game starts offline after one visit. No test may leave an error in the console. Run scripts/build-web.sh first.
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { describe, test } from "node:test";
import { buildDir, screensDir, startServer, phoneContext, openGame, waitFirstFrame, inspect, bringSave, tapButton, until, serveAndLaunch, returningPlayer,
  setHidden, untilStored } from "./harness.mjs";
import { pixelsOf } from "./png.mjs";

const env = serveAndLaunch();

// A returning player's page with one slot bought by a tap.
async function openWithSlotBought() {
  const context = await phoneContext(env.browser);
  await bringSave(context, returningPlayer);
  const errors = [];
  const page = await openGame(context, env.server.url, errors);
  await tapButton(page, "AddSlotButton");
  const bought = await until(page, "state", (s) => s.slots.length === 2);
  return { context, page, errors, bought };
}

describe("the web build", () => {
  test("loads, draws frames and fills the portrait screen", async () => {
    const context = await phoneContext(env.browser);
    const errors = [];
    const page = await openGame(context, env.server.url, errors);
    await until(page, "frames", (f) => f.drawn > 10);
    const size = await page.evaluate(() => [canvas.width, canvas.height, innerWidth, innerHeight, devicePixelRatio]);
    assert.deepEqual(size, [780, 1688, 390, 844, 2], "the canvas covers the screen at the device's pixel ratio");
    assert.equal(await page.locator("#loading").isVisible(), false, "the loading bar is gone");
    const { width, height, pixel } = pixelsOf(await page.screenshot());
    const colours = new Set();
    for (let y = 0; y < height; y += 16) for (let x = 0; x < width; x += 16) colours.add(pixel(x, y).join());
    assert.ok(colours.size >= 2, `the picture has ${colours.size} colour(s)`);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test("the loading screen keeps the page's colour around its bar until the game's first frame", async () => {
    const context = await phoneContext(env.browser);
    // The data file is held back: the page has made its WebGL context, and the game cannot start.
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    await context.route("**/keelguard.data", async (route) => { await held; await route.continue(); });
    const errors = [];
    const page = await context.newPage();
    page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
    await page.goto(env.server.url);
    await page.waitForFunction(() => document.getElementById("canvas").width === 780);
    fs.mkdirSync(screensDir, { recursive: true });
    const { width, height, pixel } = pixelsOf(await page.screenshot({ path: path.join(screensDir, "loading.png") }));
    for (const [x, y] of [[4, 4], [width - 4, height - 4], [width >> 1, height >> 2], [width >> 1, (height * 3) >> 2]])
      assert.deepEqual(pixel(x, y).slice(0, 3), [0x14, 0x20, 0x29], `the page's colour at ${x}, ${y}`);
    // Its words are in the game's font, already loaded with the page.
    assert.deepEqual(await page.evaluate(() => [getComputedStyle(document.querySelector("#loading .text")).fontFamily.split(",")[0].replaceAll('"', ""),
      [...document.fonts].filter((f) => f.family.replaceAll('"', "") === "Keelguard").map((f) => f.status)]), ["Keelguard", ["loaded"]]);
    release();
    await waitFirstFrame(page);
    assert.equal(await page.locator("#canvas").isVisible(), true, "the first frame shows the game");
    assert.deepEqual(errors, []);
    await context.close();
  });

  test("taps on the build buttons buy, and a reload keeps coins, diamonds and the wave", async () => {
    const context = await phoneContext(env.browser);
    await bringSave(context, returningPlayer);
    const errors = [];
    const page = await openGame(context, env.server.url, errors);
    const start = await until(page, "state", (s) => s.money === 200);

    await tapButton(page, "AddSlotButton");
    const withSlot = await until(page, "state", (s) => s.slots.length === 2);
    await tapButton(page, "AddHeroButton");
    const withHero = await until(page, "state", (s) => s.units.length === 2);
    assert.ok(withSlot.money < start.money && withHero.money < withSlot.money, "each purchase costs coins");

    const before = await inspect(page, "state");
    await page.reload();
    await waitFirstFrame(page);
    const stored = await inspect(page, "stored");
    for (const key of ["money", "diamond", "indexGroup", "indexWinGroup", "units", "slots"])
      assert.deepEqual(stored[key], before[key], `the stored ${key} is what the page had when it closed`);
    // Coming back after the app was closed counts as losing the run: the loss pays 5 diamonds.
    const live = await until(page, "state", (s) => s.diamond === before.diamond + 5);
    assert.equal(live.money, 0);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test("touch alone reaches the shop, buys a skin, and leads back to the game", async () => {
    const context = await phoneContext(env.browser);
    await bringSave(context, returningPlayer);
    const errors = [];
    const page = await openGame(context, env.server.url, errors);
    const showing = (name) => (g) => g.windows.includes(name);
    await tapButton(page, "PauseButton");
    await until(page, "game", (g) => showing("SettingsPopup")(g) && g.timeScale === 0);
    await tapButton(page, "SkinsButton");
    await until(page, "game", showing("ShopWindow"));
    await page.waitForTimeout(400);  // the window grows in
    await tapButton(page, "Skin1");  // skin 0 is the one in use
    const bought = await until(page, "state", (s) => s.ShopItems[1].isBuy);
    assert.equal(bought.money, 100);
    await tapButton(page, "CloseShop");
    await until(page, "game", showing("Informer"));
    await tapButton(page, "Informer");
    await until(page, "game", (g) => g.IsGame && g.timeScale === 1 && showing("panelControl")(g) && !showing("Informer")(g));
    await page.waitForTimeout(300);
    await tapButton(page, "AddSlotButton");
    await until(page, "state", (s) => s.slots.length === 2);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test("hiding the page pauses the game and saves at once", async () => {
    const { context, page, errors, bought } = await openWithSlotBought();
    await setHidden(page, true);
    const stored = await inspect(page, "stored");
    assert.equal(stored.money, bought.money);
    assert.deepEqual(stored.slots, bought.slots);
    const drawn = (await inspect(page, "frames")).drawn;
    await page.waitForTimeout(300);
    assert.equal((await inspect(page, "frames")).drawn, drawn, "nothing is drawn while hidden");
    // The save reaches the database itself (the sync runs in the background).
    await untilStored(page, (r) => r?.money === bought.money, "the save");
    await setHidden(page, false);
    await until(page, "frames", (f) => f.drawn > drawn);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test("a lost WebGL context is restored without losing progress", async () => {
    const { context, page, errors, bought } = await openWithSlotBought();
    await page.evaluate(() => {
      const lose = canvas.getContext("webgl2").getExtension("WEBGL_lose_context");
      lose.loseContext();
      setTimeout(() => lose.restoreContext(), 200);
    });
    await until(page, "frames", (f) => f.lost);
    const back = await until(page, "frames", (f) => !f.lost && f.contexts === 2);
    await until(page, "frames", (f) => f.drawn > back.drawn + 5);
    const state = await inspect(page, "state");
    assert.deepEqual(state.slots, bought.slots);
    assert.ok(state.money >= bought.money);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test("analytics reach the page as window events with their context; preferences live in local storage", async () => {
    const context = await phoneContext(env.browser);
    await context.addInitScript(() => {
      window.kgEvents = [];
      window.addEventListener("keelguard-analytics", (e) => window.kgEvents.push(e.detail));
      // "show_ps" asks for the skin progress panel once: the game reads it, deletes it and saves.
      if (!sessionStorage.getItem("seeded")) {
        sessionStorage.setItem("seeded", "1");
        localStorage.setItem("keelguard:preferences.json", JSON.stringify({ show_ps: 1, share_stats: 1 }));
      }
    });
    const errors = [];
    const page = await openGame(context, env.server.url, errors);
    const events = await page.evaluate(() => window.kgEvents);
    const { install, session, utc_ms, game_time, content, ...event } = events[0];
    assert.deepEqual(event, { event: "start_game", params: {}, flush: false, version: "0.1.0" });
    assert.match(install, /^[0-9a-f]{32}$/);
    assert.match(session, /^[0-9a-f]{32}$/);
    assert.match(content, /^[0-9a-f]{16}$/);
    assert.ok(Math.abs(utc_ms - Date.now()) < 60000 && game_time >= 0);
    await page.waitForFunction(() => !("show_ps" in JSON.parse(localStorage.getItem("keelguard:preferences.json") || "{}")));
    assert.deepEqual(errors, []);
    await context.close();
  });

  test("writes the player record byte for byte as the native build does", async () => {
    // tests/web/record.json: the record text the native tests read and write back unchanged.
    const text = fs.readFileSync(path.join(path.dirname(new URL(import.meta.url).pathname), "record.json"), "utf8");
    const context = await phoneContext(env.browser);
    const errors = [];
    const page = await openGame(context, env.server.url, errors);
    const written = await page.evaluate((t) => Module.ccall("kg_inspect", "string", ["string"], ["resave " + t]), text);
    assert.equal(written, text);
    assert.deepEqual(errors, []);
    await context.close();
  });

  // A window that stops game time stops the frames too, until a tap, whatever the screen holds: a fresh
  // start, or a busy wave (enemies on the hills, five heroes shooting) at a pixel ratio of 1.
  const busyWave = { ...returningPlayer, indexGroup: 15, indexWinGroup: 14, slots: [0, 1, 2, 3, 4],
    units: [0, 1, 2, 3, 4].map((slot) => ({ slot, level: 2 })) };
  for (const c of [{ what: "a fresh start", viewport: { width: 390, height: 844 }, ratio: 2 },
    { what: "a busy wave", viewport: { width: 360, height: 640 }, ratio: 1, record: busyWave }]) {
    test(`draws and ticks nothing while a window stops ${c.what}, until a tap`, async () => {
      const context = await env.browser.newContext({ hasTouch: true, isMobile: true, viewport: c.viewport, deviceScaleFactor: c.ratio });
      if (c.record) await bringSave(context, c.record);
      const errors = [];
      const page = await openGame(context, env.server.url, errors);
      if (c.record) {
        await until(page, "game", (g) => g.enemies.length >= 5 && g.heroes.length === 5);
        await page.waitForTimeout(2500);  // the wave walks onto the hills and the heroes open fire
      }
      await tapButton(page, "PauseButton");
      await until(page, "frames", (f) => f.still, 3000);
      const still = await inspect(page, "frames");
      await page.waitForTimeout(1000);
      const later = await inspect(page, "frames");
      assert.deepEqual([later.drawn - still.drawn, later.ticked - still.ticked], [0, 0], "frames drawn and ticked over a still second");
      await tapButton(page, "CloseSettings");
      await until(page, "game", (g) => !g.windows.includes("SettingsPopup"));
      await until(page, "frames", (f) => !f.still && f.drawn > later.drawn + 5);
      assert.deepEqual(errors, []);
      await context.close();
    });
  }

  // A replay and a progress reset, by touch: each ends in a running game, and every frame drawn on the
  // way shows a complete scene (the last one shown, or the new game's, never its first half-built
  // frame with the wave at 0). The reset loads its scenes under the settings' pause.
  test("a replay and a progress reset by touch end in a running game, drawn complete all the way", async () => {
    const context = await phoneContext(env.browser);
    await bringSave(context, returningPlayer);
    const errors = [];
    const page = await openGame(context, env.server.url, errors);
    // The wave label of every frame drawn from now on, read at the end of each animation frame.
    const watch = () => page.evaluate(() => {
      window.kgDrawn = [];
      let last = Module.inspect("frames").drawn;
      const look = () => {
        const f = Module.inspect("frames");
        if (f.drawn > last) window.kgDrawn.push(Module.inspect("game").waveLabel);
        last = f.drawn;
        window.kgWatch = requestAnimationFrame(look);
      };
      window.kgWatch = requestAnimationFrame(look);
    });
    const drawn = () => page.evaluate(() => { cancelAnimationFrame(window.kgWatch); return window.kgDrawn; });
    const playing = (g) => g.IsGame && g.timeScale > 0;

    await page.keyboard.press("s");  // the run is lost
    await until(page, "game", (g) => g.windows.includes("FailPopup"));
    await watch();
    await tapButton(page, "button");  // TRY AGAIN
    // The new run opens paused on the start offer, the loss's diamonds being enough for an upgrade.
    await until(page, "game", (g) => g.windows.includes("StartStuff") && !g.windows.includes("FailPopup"), 8000);
    await page.waitForTimeout(500);
    await tapButton(page, "NoThanks");
    await until(page, "game", playing);
    await page.waitForTimeout(300);
    const replay = await drawn();
    assert.ok(replay.length > 10, `frames drawn through the replay: ${replay.length}`);
    assert.ok(!replay.includes("0"), `a half-built frame was drawn: ${replay.join(" ")}`);

    await tapButton(page, "PauseButton");
    await until(page, "game", (g) => g.windows.includes("SettingsPopup"));
    await tapButton(page, "ResetButton");
    await page.waitForTimeout(300);
    await watch();
    await tapButton(page, "ResetYes");
    await until(page, "state", (st) => st.money === 0 && st.indexGroup === 1, 8000);
    await until(page, "game", playing, 8000);
    await page.waitForTimeout(300);
    const reset = await drawn();
    assert.ok(reset.length > 5, `frames drawn after the reset: ${reset.length}`);
    assert.ok(!reset.includes("0"), `a half-built frame was drawn: ${reset.join(" ")}`);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test("starts offline after one visit", async () => {
    const own = await startServer();
    const context = await phoneContext(env.browser);
    const errors = [];
    const page = await openGame(context, own.url, errors);
    const version = await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      return document.querySelector('meta[name="keelguard-version"]').content;
    });
    const cached = await page.evaluate(async () => (await caches.keys()).filter((k) => k.startsWith("keelguard-")));
    assert.deepEqual(cached, ["keelguard-" + version]);
    await own.stop();  // no server any more: whatever loads now comes from the cache
    await context.setOffline(true);
    const warnings = [];
    page.on("console", (m) => { if (m.type() === "warning") warnings.push(m.text()); });
    await page.reload();
    await waitFirstFrame(page);
    await until(page, "frames", (f) => f.drawn > 5);
    // The update the page asks for on every load fails offline; once one asked after it has failed, so
    // has the page's (the browser runs a registration's updates one after another).
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()).catch(() => {}));
    await page.waitForTimeout(100);
    assert.deepEqual(errors, []);
    assert.deepEqual(warnings.filter((w) => w.includes("offline play")), [], "offline play works: nothing to warn of");
    await context.close();
  });

  test("a new version takes over on the next load", async () => {
    // A copy of the build that can be turned into "the next version" by restamping its version.
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "keelguard-web-"));
    for (const f of fs.readdirSync(buildDir).filter((f) => !f.endsWith(".gz"))) fs.copyFileSync(path.join(buildDir, f), path.join(dir, f));
    const version = fs.readFileSync(path.join(dir, "version.txt"), "utf8").trim();
    const own = await startServer(dir);
    const context = await phoneContext(env.browser);
    const errors = [];
    const shown = (page) => page.evaluate(() => document.querySelector('meta[name="keelguard-version"]').content);
    try {
      const page = await openGame(context, own.url, errors);
      await page.evaluate(() => navigator.serviceWorker.ready);
      for (const f of ["index.html", "sw.js"]) {
        const file = path.join(dir, f);
        fs.writeFileSync(file, fs.readFileSync(file, "utf8").replaceAll(version, version + "-next"));
      }
      await page.reload();
      await waitFirstFrame(page);
      assert.equal(await shown(page), version, "the load that finds the new version still runs the cached one");
      // The new worker has taken over once it has dropped the old version's cache.
      const takenOver = () => page.evaluate(async (v) => (await caches.keys()).join() === "keelguard-" + v &&
        (await navigator.serviceWorker.getRegistration()).active?.state === "activated", version + "-next");
      for (const end = Date.now() + 20000; !(await takenOver());) {
        assert.ok(Date.now() < end, "the new version's worker never took over");
        await page.waitForTimeout(100);
      }
      await page.reload();
      await waitFirstFrame(page);
      assert.equal(await shown(page), version + "-next");
      assert.deepEqual(await page.evaluate(async () => (await caches.keys()).filter((k) => k.startsWith("keelguard-"))), ["keelguard-" + version + "-next"]);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
      await own.stop();
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });
});
