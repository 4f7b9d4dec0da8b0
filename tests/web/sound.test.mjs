// Sound in the browser as on a phone, whose browser lets a page make sound only after a gesture: the
// audio context is made at the first tap, then runs and is fed the game's mix; it is suspended while the
// page is hidden and runs again when it shows. The page is read through the DevTools protocol without
// a gesture, since Playwright's own page calls count as one. Run scripts/build-web.sh first.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { phoneContext, tapButton, serveAndLaunch, setHidden } from "./harness.mjs";

const env = serveAndLaunch();

describe("sound in the browser", () => {
  test("starts on the first tap, is suspended while the page is hidden and runs again when it shows", async () => {
    const context = await phoneContext(env.browser);
    const page = await context.newPage();
    const errors = [];
    page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
    page.on("pageerror", (e) => errors.push(e.message));
    const cdp = await context.newCDPSession(page);
    const read = async (expression) => (await cdp.send("Runtime.evaluate", { expression, returnByValue: true })).result.value;
    // The game's audio context, how far ahead of the speaker its mix is scheduled, and whether the page has had a gesture.
    const audio = () => read(`(() => { const a = window.Module?.kgAudio; return a ? { state: a.context.state,
      ahead: a.next - a.context.currentTime, gesture: navigator.userActivation.hasBeenActive } : null; })()`);
    const until = async (check, what) => {
      for (const end = Date.now() + 30000; ;) {
        const now = await audio();
        if (now && check(now)) return now;
        assert.ok(Date.now() < end, `${what}: ${JSON.stringify(now)}`);
        await page.waitForTimeout(50);
      }
    };

    await page.goto(env.server.url);
    for (const end = Date.now() + 30000; !(await read("window.kgFirstFrame !== undefined"));) {
      assert.ok(Date.now() < end, "the game's first frame");
      await page.waitForTimeout(100);
    }
    await page.waitForTimeout(500);
    assert.equal(await read("navigator.userActivation.hasBeenActive"), false, "the page has had no gesture yet");
    assert.equal(await audio(), null, "so it has made no audio context, which would make no sound");

    await tapButton(page, "SpeedButton");
    await until((a) => a.state === "running" && a.ahead > 0, "running and fed after the first tap");

    await setHidden(page, true);
    await until((a) => a.state === "suspended", "suspended while hidden");
    await page.waitForTimeout(300);
    assert.equal((await audio()).state, "suspended", "and it stays so");

    await setHidden(page, false);
    await until((a) => a.state === "running" && a.ahead > 0, "running again when the page shows");
    assert.deepEqual(errors, []);
    await context.close();
  });
});
