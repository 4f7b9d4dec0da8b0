// Lighthouse's mobile audit (its slow-4G network and four times slower CPU, simulated) of the served
// browser build, of the bare emscripten page (bench/bare/) and, with --base DIR, of another checkout's
// build, taking turns in the same run. Prints the median over the runs of the performance score, the
// total blocking time, the largest contentful paint and the longest main-thread task (Lighthouse's
// "max potential first input delay"), with the game's longest task against the bare page's, and a JSON
// line "lighthouse {...}". One audit takes about half a minute.
//
// usage: node bench/lighthouse.mjs [--runs N] [--base DIR]   (run scripts/build-web.sh first; needs
// tests/web's npm packages, which hold Lighthouse)
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { parseArgs, pages, startServer, median, root } from "./web_pages.mjs";

const args = parseArgs({ runs: 3, base: "" });
// The three.js page draws only a canvas, which Lighthouse finds no largest paint in: it is the web
// benchmark's alone.
const list = pages(args.base).filter((p) => p.name !== "three");
const lighthouse = path.join(root, "tests/web/node_modules/.bin/lighthouse");
const chromium = execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();
const out = fs.mkdtempSync(path.join(os.tmpdir(), "keelguard-lighthouse-"));

function audit(url, file) {
  execFileSync(lighthouse, [url, `--chrome-path=${chromium}`, "--only-categories=performance",
    "--chrome-flags=--headless=new --no-sandbox --use-angle=swiftshader --enable-unsafe-swiftshader",
    "--output=json", `--output-path=${file}`, "--quiet"], { stdio: ["ignore", "ignore", "inherit"] });
  const report = JSON.parse(fs.readFileSync(file, "utf8"));
  const value = (id) => report.audits[id]?.numericValue ?? NaN;
  return {
    score: Math.round((report.categories.performance.score ?? NaN) * 100),
    totalBlockingMs: value("total-blocking-time"),
    largestPaintMs: value("largest-contentful-paint"),
    longestTaskMs: value("max-potential-fid"),
  };
}

const servers = [];
try {
  for (const p of list) {
    const server = await startServer(p.dir);
    servers.push(server);
    p.url = server.url;
    p.runs = [];
  }
  for (let run = 0; run < args.runs; ++run)
    for (const p of list) p.runs.push(audit(p.url, path.join(out, `${p.name}-${run}.json`)));
} finally {
  for (const s of servers) await s.stop();
}

const figures = Object.fromEntries(list.map((p) => [p.name, Object.fromEntries(
  ["score", "totalBlockingMs", "largestPaintMs", "longestTaskMs"].map((k) => [k, median(p.runs.map((r) => r[k]))]))]));
console.log(`median of ${args.runs} Lighthouse mobile audits each:`);
console.log(`${"page".padEnd(6)} ${"score".padStart(6)} ${"blocking ms".padStart(12)} ${"LCP ms".padStart(8)} ${"longest task ms".padStart(16)}`);
for (const p of list) {
  const f = figures[p.name];
  console.log(`${p.name.padEnd(6)} ${String(f.score).padStart(6)} ${f.totalBlockingMs.toFixed(0).padStart(12)} ${f.largestPaintMs.toFixed(0).padStart(8)} ${f.longestTaskMs.toFixed(0).padStart(16)}` +
    `   runs: ${p.runs.map((r) => `${r.score}/${r.longestTaskMs.toFixed(0)}`).join(", ")}`);
}
const ratio = figures.game.longestTaskMs / figures.bare.longestTaskMs;
console.log(`game's longest task: ${ratio.toFixed(2)} x the bare page's (reports in ${out})`);
console.log("lighthouse " + JSON.stringify({ figures, longestTaskRatioToBare: ratio, runs: Object.fromEntries(list.map((p) => [p.name, p.runs])) }));
