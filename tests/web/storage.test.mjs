// Damaged browser storage never stops the page nor costs the stored record: a local-storage journal
// that is no object of texts (or holds no file, or a damaged record), and a foreign entry in the
// IndexedDB database. In every case the game starts, keeps the damaged value aside in its data folder,
// goes on with the newest readable copy of the record, saves as usual, and says once, in plain words,
// that damaged saved data was set aside. Run scripts/build-web.sh first.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { describe, test } from "node:test";
import { screensDir, phoneContext, openGame, inspect, bringSave, until, serveAndLaunch, returningPlayer, setHidden, recordInDatabase,
  untilStored } from "./harness.mjs";

const env = serveAndLaunch();
const journalKey = "keelguard:journal:/data";

// The names of the files the database holds for the data folder.
const storedNames = (page) => page.evaluate(() => new Promise((resolve) => {
  const open = indexedDB.open("/data");
  open.onsuccess = () => {
    const db = open.result;
    const keys = db.transaction("FILE_DATA").objectStore("FILE_DATA").getAllKeys();
    keys.onsuccess = () => { db.close(); resolve(keys.result.map(String)); };
  };
}));

// Puts `entries` ([key, value] with value built in the page by `make`) into the database, beside
// what the game stored.
const plantEntries = (page, which) => page.evaluate((w) => new Promise((resolve, reject) => {
  const open = indexedDB.open("/data");
  open.onsuccess = () => {
    const db = open.result;
    const tx = db.transaction("FILE_DATA", "readwrite");
    const files = tx.objectStore("FILE_DATA");
    const text = new TextEncoder().encode("planted");
    if (w === "foreign key") files.put({ timestamp: new Date(), mode: 33206, contents: text }, "/etc/evil");
    if (w === "no contents") files.put({ timestamp: new Date(), mode: 33206, contents: null }, "/data/junk");
    tx.oncomplete = () => { db.close(); resolve(); };
    tx.onerror = () => reject(tx.error);
  };
}), which);

const damagedJournals = [
  ["a number", "5"], ["true", "true"], ["a text", JSON.stringify("player_state")], ["a list", "[1,2]"],
  ["a record that is a number", JSON.stringify({ player_state: 5 })],
  ["a record that is null", JSON.stringify({ player_state: null })],
  ["a record that is an object", JSON.stringify({ player_state: {} })],
  ["a name with a slash", JSON.stringify({ "a/b": "x" })],
  ["an empty list", "[]"], ["an empty object", "{}"], ["no JSON", "{\"player_state\":"],
  ["a damaged record", JSON.stringify({ player_state: "{\"money\":" })],
];

describe("damaged browser storage", () => {
  test("every damaged journal or foreign database entry is set aside, said once, and the stored record plays on", async () => {
    const context = await phoneContext(env.browser);
    await bringSave(context, returningPlayer);
    const errors = [];
    // A first session plays and stores the record in the database, and leaves no journal.
    let page = await openGame(context, env.server.url, errors);
    await until(page, "state", (s) => s?.isFirstGame);
    await setHidden(page, true);
    await untilStored(page, (r) => r?.isFirstGame, "the first session's record");
    await page.close();

    const cases = [...damagedJournals.map(([name, text]) => ({ name, journal: text })),
      { name: "a foreign key", entry: "foreign key" }, { name: "an entry with no contents", entry: "no contents" }];
    let kept = 0;
    for (const c of cases) {
      // Planted from a page of the site that is not the game.
      const plain = await context.newPage();
      await plain.goto(env.server.url + "version.txt");
      const before = await recordInDatabase(plain);
      assert.ok(before, `${c.name}: a record is stored`);
      if (c.journal !== undefined) await plain.evaluate(([k, v]) => localStorage.setItem(k, v), [journalKey, c.journal]);
      if (c.entry) await plantEntries(plain, c.entry);
      await plain.close();

      const seen = [];
      page = await openGame(context, env.server.url, seen);
      // The stored record, not a new one (which has no diamonds): coming back may add those of a loss.
      const state = await until(page, "state", (s) => s?.diamond >= before.diamond);
      assert.equal(state.countReplays, before.countReplays, `${c.name}: the stored record, not a new one`);
      const notice = await page.evaluate(() => { const n = document.getElementById("notice"); return n.hidden ? "" : n.textContent; });
      assert.match(notice, /saved game data was damaged and has been set aside/, c.name);
      assert.doesNotMatch(notice, /cleared/, `${c.name}: nothing was cleared`);
      if (kept === 0) {
        fs.mkdirSync(screensDir, { recursive: true });
        await page.screenshot({ path: path.join(screensDir, "storage-set-aside.png") });
      }
      // Hidden, the game saves; once the database has all of it, the journal is done.
      await setHidden(page, true);
      const saved = await inspect(page, "state");
      kept += 1;
      let names = [];
      for (const end = Date.now() + 5000; ; await page.waitForTimeout(50)) {
        names = await storedNames(page);
        const done = await page.evaluate((k) => localStorage.getItem(k) === null, journalKey);
        if (done && names.filter((n) => /\.unreadable-\d+$/.test(n)).length === kept) break;
        assert.ok(Date.now() < end, `${c.name}: ${kept} kept aside in the database (${names})`);
      }
      assert.deepEqual(await recordInDatabase(page), saved, `${c.name}: this session's save`);
      assert.ok(names.includes("/data/gameSpeed"), `${c.name}: ${names}`);
      assert.ok(!names.includes("/etc/evil") && !names.includes("/data/junk"), `${c.name}: ${names}`);
      assert.deepEqual(seen.filter((e) => !/could not be read/.test(e)), [], c.name);
      await page.close();
    }
    assert.deepEqual(errors, []);
    await context.close();
  });
});
