// The page's analytics forwarder against a real collector on SQLite: events played offline wait in
// IndexedDB and reach the collector once the browser is back online, each exactly once and in the
// order the game sent them; the queue holds 2000 and counts what it drops; with SHARE STATS off nothing
// leaves and nothing is kept, and turning it off by touch drops what waited. Run scripts/build-web.sh
// first.
import assert from "node:assert/strict";
import os from "node:os";
import fs from "node:fs";
import path from "node:path";
import { after, describe, test } from "node:test";
import { phoneContext, openGame, bringSave, tapButton, until, serveAndLaunch, returningPlayer, setHidden, startCollector } from "./harness.mjs";

const env = serveAndLaunch();
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "keelguard-analytics-"));
after(() => fs.rmSync(scratch, { recursive: true, force: true }));

// A player who has played before, with coins to spend; `sharing` sets SHARE STATS before the start.
// The page records every event the game hands it, as window.kgSent.
async function player(sharing) {
  const context = await phoneContext(env.browser);
  await bringSave(context, returningPlayer);
  await context.addInitScript((share) => {
    window.kgSent = [];
    window.addEventListener("keelguard-analytics", (e) => window.kgSent.push(e.detail));
    if (share && !localStorage.getItem("keelguard:preferences.json"))
      localStorage.setItem("keelguard:preferences.json", JSON.stringify({ share_stats: 1, hints: 0 }));
  }, sharing);
  return context;
}

// The events waiting in the page's IndexedDB queue.
const waiting = (page) => page.evaluate(() => new Promise((resolve) => {
  const open = indexedDB.open("keelguard-analytics");
  open.onsuccess = () => {
    const db = open.result;
    if (!db.objectStoreNames.contains("events")) return resolve(0);
    const count = db.transaction("events").objectStore("events").count();
    count.onsuccess = () => { db.close(); resolve(count.result); };
  };
  open.onerror = () => resolve(0);
}));

async function eventually(check, what, timeout = 15000) {
  for (const end = Date.now() + timeout; !(await check());) {
    assert.ok(Date.now() < end, what);
    await new Promise((r) => setTimeout(r, 100));
  }
}

// Buys what the record's coins pay for: a slot, then heroes, then a merge.
async function spend(page) {
  await tapButton(page, "AddSlotButton");
  await until(page, "state", (s) => s.slots.length === 2);
  await tapButton(page, "AddHeroButton");
  await until(page, "state", (s) => s.units.length === 2);
  await tapButton(page, "MergeButton");
  await until(page, "state", (s) => s.units.length === 1);
}

describe("analytics in the browser", () => {
  test("played offline, every event reaches the collector once, in order, when the browser is back", async () => {
    const collector = await startCollector(path.join(scratch, "offline"));
    const context = await player(true);
    const errors = [];
    const page = await openGame(context, `${env.server.url}?collector=${collector.url}`, errors);
    const said = [];
    page.on("console", (m) => { if (m.text().includes("analytics")) said.push(m.text()); });
    // start_wave asks for the buffered events to leave at once.
    await eventually(() => collector.rows().length >= 2, "the start's events never arrived");
    await page.evaluate(() => navigator.serviceWorker.ready);  // installed, so that going offline does not fail it

    await context.setOffline(true);
    await spend(page);
    await setHidden(page, true);  // the keep-alive send on the way out fails too
    await setHidden(page, false);
    await page.waitForTimeout(6000);  // past a batch's wait: nothing leaves while offline
    const sent = await page.evaluate(() => window.kgSent);
    assert.ok(sent.some((e) => e.event === "merge"), "the purchases were sent as events");
    assert.ok(await waiting(page) >= 2, "they wait in IndexedDB while offline");
    assert.equal(collector.rows().length, 2, "nothing arrived while offline");

    await context.setOffline(false);
    await eventually(async () => collector.rows().length >= sent.length && (await waiting(page)) === 0, "the waiting events never arrived");
    await page.waitForTimeout(500);
    const rows = collector.rows();
    assert.deepEqual(rows.map((r) => [r.event, r.params]), sent.map((e) => [e.event, JSON.stringify(e.params)]),
      "each event once, in the order the game sent them");
    rows.forEach((r, i) => {
      assert.equal(r.seq, i + 1);
      assert.equal(r.install, sent[0].install);
      assert.equal(r.session, sent[0].session);
    });
    assert.match(sent[0].install, /^[0-9a-f]{32}$/);
    assert.deepEqual(said, [], "nothing on the console without ?log");
    assert.deepEqual(errors, []);
    await context.close();
    await collector.stop();
  });

  test("a link that names a collector on another host than the page's is not followed", async () => {
    const collector = await startCollector(path.join(scratch, "foreign"));
    const context = await player(true);
    // The page is served from 127.0.0.1; "localhost" is another host name, though the same machine.
    const page = await openGame(context, `${env.server.url}?collector=${collector.url.replace("127.0.0.1", "localhost")}`);
    await page.waitForTimeout(3000);  // past the start's flush
    assert.ok((await page.evaluate(() => window.kgSent)).length >= 1, "the game sent its events");
    assert.deepEqual(collector.rows(), [], "none reached the other host");
    await context.close();
    await collector.stop();
  });

  test("past 2000 waiting events the oldest go, and the next one counts them", async () => {
    const context = await phoneContext(env.browser);
    const page = await openGame(context, `${env.server.url}?collector=http://127.0.0.1:9`);
    await context.setOffline(true);
    await page.evaluate(() => {
      for (let i = 0; i < 2005; ++i)
        window.dispatchEvent(new CustomEvent("keelguard-analytics", { detail: { event: "merge", params: { unit_level: i }, flush: false } }));
    });
    await eventually(async () => (await page.evaluate(() => new Promise((resolve) => {
      indexedDB.open("keelguard-analytics").onsuccess = (e) => {
        const db = e.target.result;
        const all = db.transaction("events").objectStore("events").getAll(null, 2);
        all.onsuccess = () => { db.close(); resolve(all.result); };
      };
    }))).map((x) => [x.seq, x.dropped]).join() === "6,5,7,", "the queue did not drop the five oldest");
    assert.equal(await waiting(page), 2000);
    await context.close();
  });

  test("with SHARE STATS off nothing leaves or is kept; turning it off by touch drops what waited", async () => {
    const collector = await startCollector(path.join(scratch, "off"));
    const context = await player(false);
    const errors = [];
    const page = await openGame(context, `${env.server.url}?collector=${collector.url}`, errors);
    await spend(page);
    await page.waitForTimeout(1000);
    assert.deepEqual(await page.evaluate(() => window.kgSent), [], "a new player shares nothing");
    assert.equal(await waiting(page), 0);

    // On, by touch: from then on events leave. Offline, they wait; off again, they are gone.
    const settings = (g) => g.windows.includes("SettingsPopup") && g.timeScale === 0;
    await tapButton(page, "PauseButton");
    await until(page, "game", settings);
    await page.waitForTimeout(400);  // the window grows in
    await tapButton(page, "share_stats");
    await page.waitForFunction(() => JSON.parse(localStorage.getItem("keelguard:preferences.json") || "{}").share_stats === 1);
    await context.setOffline(true);
    await tapButton(page, "CloseSettings");
    await until(page, "game", (g) => !g.windows.includes("SettingsPopup"));
    await tapButton(page, "AddHeroButton");
    await eventually(async () => (await waiting(page)) >= 1, "the purchase never waited in IndexedDB");
    await tapButton(page, "PauseButton");
    await until(page, "game", settings);
    await page.waitForTimeout(400);
    await tapButton(page, "share_stats");
    await eventually(async () => (await waiting(page)) === 0, "turning SHARE STATS off kept the waiting events");
    await context.setOffline(false);
    await page.waitForTimeout(1500);
    assert.deepEqual(collector.rows(), []);
    const prefs = JSON.parse(await page.evaluate(() => localStorage.getItem("keelguard:preferences.json")));
    assert.equal(prefs.share_stats, 0);
    assert.deepEqual(errors, []);
    await context.close();
    await collector.stop();
  });
});
