// Measures the browser build (run scripts/build-web.sh first): the whole first download as served
// (gzip where the server compresses), what the bytes are spent on, and the time to the first game
// frame over five cold loads (each in a new, empty browser profile: no cache, no service worker,
// no storage) in headless Chromium with SwiftShader. Prints a table and a JSON line "web-bench {...}".
//
// usage: node bench/web_bench.mjs [LOADS]   (from the repository; needs tests/web's npm packages)
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { createRequire } from "node:module";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const harness = await import(path.join(here, "../tests/web/harness.mjs"));
const { buildDir, startServer, launchBrowser, phoneContext, openGame } = harness;
const loads = Number(process.argv[2] || 5);

// The files of the first visit: what the page, its code and the service worker's cache fetch.
const sw = fs.readFileSync(path.join(buildDir, "sw.js"), "utf8");
const files = [...new Set([...JSON.parse(/const FILES = (\[.*\]);/.exec(sw)[1]), "sw.js"].map((f) => (f === "./" ? "index.html" : f)))];
const rows = files.map((name) => {
  const raw = fs.readFileSync(path.join(buildDir, name));
  const gz = path.join(buildDir, name + ".gz");
  const served = fs.existsSync(gz) ? fs.statSync(gz).size : raw.length;
  return { name, bytes: raw.length, served, brotli: zlib.brotliCompressSync(raw).length };
});
const total = rows.reduce((s, r) => s + r.served, 0);

const server = await startServer();
const browser = await launchBrowser();
const times = [];
try {
  // One warm-up load starts the browser's GPU process, as a phone's browser already runs.
  for (let i = 0; i <= loads; ++i) {
    const context = await phoneContext(browser);
    const errors = [];
    const page = await openGame(context, server.url, errors);
    const t = await page.evaluate(() => window.kgFirstFrame);
    if (i > 0) times.push(t);
    if (errors.length) console.error("errors:", errors);
    await context.close();
  }
} finally {
  await browser.close();
  await server.stop();
}
const sorted = [...times].sort((a, b) => a - b);
const median = sorted[Math.floor(sorted.length / 2)];

console.log("file                      bytes   served (gzip)   brotli");
for (const r of rows) console.log(`${r.name.padEnd(22)} ${String(r.bytes).padStart(8)} ${String(r.served).padStart(10)} ${String(r.brotli).padStart(12)}`);
console.log(`${"total".padEnd(22)} ${String(rows.reduce((s, r) => s + r.bytes, 0)).padStart(8)} ${String(total).padStart(10)} ${String(rows.reduce((s, r) => s + r.brotli, 0)).padStart(12)}`);
console.log(`first frame (ms since navigation) over ${loads} cold loads: ${sorted.map((t) => t.toFixed(0)).join(", ")}; median ${median.toFixed(0)}`);
console.log("web-bench " + JSON.stringify({ downloadBytes: total, wasmBytes: rows.find((r) => r.name === "keelguard.wasm").bytes, firstFrameMs: times, medianFirstFrameMs: median, files: rows }));
