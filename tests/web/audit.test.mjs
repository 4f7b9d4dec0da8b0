// Lighthouse's mobile audit of the served page, once: accessibility at least 90 (the page lets a player
// zoom it, and keeps pinch and double tap off the game by touch-action instead), best practices at 100,
// and the page describes itself. About half a minute. Run scripts/build-web.sh first.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";
import { root, startServer } from "./harness.mjs";

let server;
before(async () => { server = await startServer(); });
after(async () => { await server?.stop(); });

test("Lighthouse: accessibility at least 90, best practices 100, a description", () => {
  const out = fs.mkdtempSync(path.join(os.tmpdir(), "keelguard-audit-"));
  const file = path.join(out, "report.json");
  const chromium = execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();
  try {
    execFileSync(path.join(root, "tests/web/node_modules/.bin/lighthouse"), [server.url, `--chrome-path=${chromium}`,
      "--only-categories=accessibility,best-practices,seo",
      "--chrome-flags=--headless=new --no-sandbox --use-angle=swiftshader --enable-unsafe-swiftshader",
      "--output=json", `--output-path=${file}`, "--quiet"], { stdio: ["ignore", "ignore", "inherit"] });
    const report = JSON.parse(fs.readFileSync(file, "utf8"));
    const failed = Object.values(report.audits).filter((a) => a.score !== null && a.score < 1 && ["binary", "numeric"].includes(a.scoreDisplayMode))
      .map((a) => `${a.id}: ${a.title}`);
    const score = (id) => Math.round(report.categories[id].score * 100);
    assert.ok(score("accessibility") >= 90, `accessibility ${score("accessibility")}; failed: ${failed.join("; ")}`);
    assert.equal(score("best-practices"), 100, `failed: ${failed.join("; ")}`);
    assert.equal(report.audits["meta-description"].score, 1, "the page has a description");
    assert.equal(report.audits["meta-viewport"].score, 1, "the viewport lets the page be zoomed");
  } finally {
    fs.rmSync(out, { recursive: true, force: true });
  }
});
