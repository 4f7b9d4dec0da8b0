// The browser's lifecycle must not cost a run or a save: a page the browser discarded in the background
// and restores goes on with its run; a second tab of the game neither plays nor writes, and plays once
// the first has closed; the site's storage cleared under a running page is said once and the progress
// is kept; ordinary log lines stay out of the console unless the address asks for them. Run
// scripts/build-web.sh first.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { describe, test } from "node:test";
import { screensDir, phoneContext, openGame, waitFirstFrame, inspect, bringSave, tapButton, until, serveAndLaunch, returningPlayer, setHidden,
  recordInDatabase, untilStored } from "./harness.mjs";

const env = serveAndLaunch();

// A page in a run with one slot bought by a tap, saved by hiding it as a phone does when the player
// leaves; the first game of this browser, so the next real start is a return.
async function openAndPlay(context, errors) {
  const page = await openGame(context, env.server.url, errors);
  await tapButton(page, "AddSlotButton");
  const played = await until(page, "state", (s) => s.slots.length === 2);
  await setHidden(page, true);
  await untilStored(page, (r) => r?.slots.length === 2, "the bought slot");
  return { page, played };
}

describe("the browser's lifecycle", () => {
  test("a page the browser discarded and restores goes on with its run", async () => {
    const context = await phoneContext(env.browser);
    await bringSave(context, returningPlayer);
    const errors = [];
    const { page, played } = await openAndPlay(context, errors);
    // The browser drops the hidden page and loads it again when the player comes back to it.
    await page.addInitScript(() => Object.defineProperty(document, "wasDiscarded", { get: () => true }));
    await page.reload();
    await waitFirstFrame(page);
    await page.waitForTimeout(500);
    const state = await inspect(page, "state");
    assert.deepEqual(state.slots, played.slots, "no loss: the slots stay");
    assert.equal(state.units.length, played.units.length);
    assert.equal(state.diamond, played.diamond, "no diamonds for a loss that did not happen");
    assert.ok(state.money >= played.money - 1, `the coins stay (${state.money} of ${played.money})`);
    const game = await inspect(page, "game");
    assert.ok(game.IsGame && !game.windows.includes("FailPopup"), "the run goes on");

    // A load that is no discard is a return, as before: the run is lost.
    const fresh = await context.newPage();
    await page.close();
    await fresh.goto(env.server.url);
    await waitFirstFrame(fresh);
    await until(fresh, "state", (s) => s.diamond === played.diamond + 5 && s.slots.length === 0);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test("a second tab neither plays nor writes, and plays once the first has closed", async () => {
    const context = await phoneContext(env.browser);
    await bringSave(context, returningPlayer);
    const errors = [];
    const { page: first, played } = await openAndPlay(context, errors);
    await setHidden(first, false);
    const storage = () => first.evaluate(() => JSON.stringify(Object.entries(localStorage).sort()));
    const localBefore = await storage();

    const second = await context.newPage();
    second.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
    await second.goto(env.server.url);
    await second.waitForFunction(() => /open in another tab/.test(document.getElementById("loading").textContent));
    assert.ok(await second.locator("#loading").isVisible(), "the second tab says so in plain words");
    fs.mkdirSync(screensDir, { recursive: true });
    await second.screenshot({ path: path.join(screensDir, "other-tab.png") });
    await second.waitForTimeout(1500);
    assert.equal(await second.evaluate(() => window.kgFirstFrame), undefined, "the second tab does not play");
    assert.equal(await inspect(second, "state"), null, "nor has it read the saves");
    assert.equal(await storage(), localBefore, "nor written to local storage");
    assert.deepEqual((await recordInDatabase(second)).slots, played.slots, "nor to the database");

    // The first tab plays on and saves; then it closes, and the second takes over with what it saved.
    await tapButton(first, "AddHeroButton");
    const last = await until(first, "state", (s) => s.units.length === 2);
    await setHidden(first, true);
    await untilStored(first, (r) => r?.units.length === 2, "the first tab's last save");
    await first.close();
    await waitFirstFrame(second);
    assert.match(await second.locator("#loading .text").textContent(), /^Keelguard$/);
    // Opening the game again is a return: the run the first tab saved is lost, as after any reload.
    const taken = await until(second, "state", (s) => s.diamond === last.diamond + 5);
    assert.equal(taken.indexWinGroup, Math.max(last.indexWinGroup - 3, -1), "the first tab's record, wound back");
    assert.deepEqual(errors, []);
    await context.close();
  });

  test("storage cleared under a running page is said once and the progress is kept", async () => {
    const context = await phoneContext(env.browser);
    await bringSave(context, returningPlayer);
    const errors = [];
    const { page, played } = await openAndPlay(context, errors);
    await setHidden(page, false);
    const notice = () => page.evaluate(() => { const n = document.getElementById("notice"); return n.hidden ? "" : n.textContent; });
    const cdp = await context.newCDPSession(page);
    const clear = () => cdp.send("Storage.clearDataForOrigin", { origin: new URL(env.server.url).origin, storageTypes: "indexeddb,local_storage" });

    // Cleared: the next save opens a new database and writes everything into it again.
    await clear();
    assert.equal(await recordInDatabase(page), null, "the database is gone");
    await setHidden(page, true);
    await untilStored(page, (r) => r?.slots.length === 2, "the record, saved again");
    assert.match(await notice(), /storage was cleared/);
    await setHidden(page, false);

    // Cleared again with the database refusing to open: the local-storage copy keeps the progress, the
    // page does not say it twice, and the next start puts the copy back.
    await clear();
    await page.evaluate(() => { indexedDB.open = () => { throw new Error("storage refused"); }; });
    await tapButton(page, "AddHeroButton");
    const last = await until(page, "state", (s) => s.units.length === 2);
    await setHidden(page, true);
    const journal = await page.waitForFunction(() => localStorage.getItem("keelguard:journal:/data"));
    assert.equal(JSON.parse(JSON.parse(await journal.jsonValue()).player_state).units.length, 2);
    await page.waitForTimeout(500);
    assert.match(await notice(), /storage was cleared/, "said once: the first notice stands");
    await page.reload();
    await waitFirstFrame(page);
    const back = await inspect(page, "stored");
    assert.equal(back.units.length, last.units.length, "the copy was put back");
    assert.equal(played.slots.length, 2);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test("ordinary log lines reach the console only when the address asks", async () => {
    // A fresh start logs "ResetAfterLose 0   0" as it gives the starting line-up.
    const linesOf = async (address) => {
      const context = await phoneContext(env.browser);
      const lines = [];
      const page = await context.newPage();
      page.on("console", (m) => lines.push(m.text()));
      await page.goto(address);
      await waitFirstFrame(page);
      await until(page, "state", (s) => s?.units.length === 1);
      await context.close();
      return lines;
    };
    const quiet = await linesOf(env.server.url);
    assert.ok(!quiet.some((l) => l.startsWith("ResetAfterLose")), quiet.join("\n"));
    const asked = await linesOf(env.server.url + "?log");
    assert.ok(asked.some((l) => l.startsWith("ResetAfterLose")), asked.join("\n"));
  });
});
