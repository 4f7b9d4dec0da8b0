// A new player's first minutes by touch (not a test: a look for a person). Usage: node FILE W H SECONDS OUT
import fs from "node:fs";
import { startServer, launchBrowser, openGame, inspect, tapButton } from "./harness.mjs";
const [W, H, SECONDS, OUT] = [Number(process.argv[2]), Number(process.argv[3]), Number(process.argv[4]), process.argv[5]];
fs.mkdirSync(OUT, { recursive: true });
const server = await startServer();
const browser = await launchBrowser();
const context = await browser.newContext({ hasTouch: true, isMobile: true, viewport: { width: W, height: H }, deviceScaleFactor: 2 });
const errors = [];
const page = await openGame(context, server.url, errors);
const t0 = Date.now();
const log = [];
const shots = new Set();
const shot = async (name) => { await page.screenshot({ path: `${OUT}/${String(Math.round((Date.now() - t0) / 100) / 10).padStart(5, "0")}-${name}.png` }); };
const tap = async (name) => { try { await tapButton(page, name); log.push([(Date.now() - t0) / 1000, name]); return true; } catch { return false; } };
const marks = [0.3, 1, 2, 3, 4, 5, 6, 8, 12, 20, 30];
let merged = 0, fast = false, lastShot = 0, fails = 0, cards = 0;
while ((Date.now() - t0) / 1000 < SECONDS) {
  const t = (Date.now() - t0) / 1000;
  while (marks.length && t >= marks[0]) { await shot(`t${marks.shift()}`); }
  if (t - lastShot > 60) { lastShot = t; await shot("minute"); }
  const g = await inspect(page, "game"), s = await inspect(page, "state");
  const buttons = (await inspect(page, "buttons")).map((b) => b.path);
  const has = (n) => buttons.some((p) => p.endsWith("/" + n));
  if (g.windows.includes("FailPopup")) {
    if (fails < 3) { await shot(`fail${fails}`); }
    if (has("button")) { if (fails < 3) { await page.waitForTimeout(400); await shot(`fail${fails}-button`); } fails++; await tap("button"); await page.waitForTimeout(1500); await shot("replay-start"); }
  } else if (g.windows.includes("StartStuff")) { await shot("start-offer"); await tap("NoThanks"); }
  else if (g.windows.includes("Improvements")) { if (cards++ < 1) await shot("cards"); await page.waitForTimeout(600); await tap("Card0"); }
  else if (g.IsGame && g.timeScale > 0) {
    if (!fast && t > 40) { fast = await tap("SpeedButton"); }
    const b = g.build;
    const can = (k) => b[k].available && s.money >= b[k].cost;
    if (can("merge")) { await tap("MergeButton"); if (merged++ < 3) { await page.waitForTimeout(fast ? 250 : 520); await shot(`merge${merged}`); await page.waitForTimeout(500); await shot(`merge${merged}-after`); } }
    else if (can("addHero")) await tap("AddHeroButton");
    else if (can("addSlot")) await tap("AddSlotButton");
  }
  await page.waitForTimeout(300);
}
await shot("end");
const g = await inspect(page, "game"), s = await inspect(page, "state");
fs.writeFileSync(`${OUT}/log.json`, JSON.stringify({ log, errors, wave: g.waveLabel, state: s }, null, 1));
console.log("taps", log.length, "errors", errors.length, "wave", g.waveLabel, "diamonds", s.diamond, "first taps", JSON.stringify(log.slice(0, 8)));
await browser.close();
await server.stop();
