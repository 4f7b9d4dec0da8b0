// A new player's first minutes in the browser build, played by touch as a builder who buys whatever
// it can afford, a slot before a hero before a merge (and closes popups, takes the first card), with
// no developer key. Prints every half second's state, then the seconds to the first purchase and the
// longest stretch with nothing affordable while the game runs with no window over it (in the first 5
// minutes and over the run); leaves a screenshot every 10 s in DIR.
//   node bench/touch_play.mjs [WIDTH HEIGHT SECONDS DIR]   (after scripts/build-web.sh; default 390 844 600 /tmp/touch-play)
import fs from "node:fs";
import { startServer, launchBrowser, openGame, inspect } from "../tests/web/harness.mjs";

const [w, h, secs] = [Number(process.argv[2] || 390), Number(process.argv[3] || 844), Number(process.argv[4] || 600)];
const dir = process.argv[5] || "/tmp/touch-play";
fs.mkdirSync(dir, { recursive: true });
const server = await startServer();
const browser = await launchBrowser();
const context = await browser.newContext({ hasTouch: true, isMobile: true, viewport: { width: w, height: h }, deviceScaleFactor: 2 });
const errors = [];
const t0 = Date.now();
const page = await openGame(context, server.url, errors);
const box = await page.locator("#canvas").boundingBox();
const build = { AddSlotButton: "addSlot", AddHeroButton: "addHero", MergeButton: "merge" };
const order = ["AddSlotButton", "AddHeroButton", "MergeButton", "Card0", "button", "NoThanks", "NoManyOk", "SkinProgressOk"];
const calm = new Set(["panelControl", "ProgressBar", "waveBanner"]);
let firstBuy = null, since = 0, longest5 = 0, longest = 0;
for (let t = 0; (Date.now() - t0) / 1000 < secs; t++) {
  const g = await inspect(page, "game");
  const buttons = await inspect(page, "buttons");
  const money = (await inspect(page, "state")).money;
  const now = (Date.now() - t0) / 1000;
  const affordable = (kind) => g.build[kind].available && g.build[kind].cost <= money;
  let tapped = null;
  for (const name of order) {
    const b = buttons.find((x) => x.path.endsWith("/" + name));
    if (!b || (build[name] && !affordable(build[name]))) continue;
    if (build[name] && firstBuy === null) firstBuy = now;
    await page.touchscreen.tap(box.x + b.x + b.width / 2, box.y + b.y + b.height / 2);
    tapped = name;
    break;
  }
  if (Object.values(build).some(affordable) || !g.IsGame || g.windows.some((x) => !calm.has(x))) since = now;
  longest = Math.max(longest, now - since);
  if (now <= 300) longest5 = Math.max(longest5, now - since);
  console.log(`${now.toFixed(1)}s wave=${g.waveLabel} heroes=${g.heroes.map((x) => x.level).join("")} money=${money.toFixed(1)} ` +
    `enemies=${g.enemies.length} windows=${g.windows.join("|")} tapped=${tapped}`);
  if (t % 20 === 0) await page.screenshot({ path: `${dir}/${w}x${h}-${String(t / 20).padStart(3, "0")}.png` });
  await page.waitForTimeout(500);
}
console.log(`first purchase: ${firstBuy?.toFixed(1)} s after the page opened`);
console.log(`longest stretch with nothing affordable: ${longest5.toFixed(1)} s in the first 5 minutes, ${longest.toFixed(1)} s over the run`);
console.log(`console errors: ${JSON.stringify(errors)}`);
await browser.close();
await server.stop();
