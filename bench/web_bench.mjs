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

// What the code is spent on: the size of each function body in the wasm, named by the build's symbol
// map (build-web/keelguard.js.symbols), summed by library.
function codeBreakdown(wasmPath, symbolsPath) {
  const names = new Map();
  for (const line of fs.readFileSync(symbolsPath, "utf8").split("\n")) {
    const colon = line.indexOf(":");
    if (colon > 0) names.set(Number(line.slice(0, colon)), decodeURIComponent(line.slice(colon + 1).replace(/\\([0-9a-f]{2})/g, "%$1")));
  }
  const wasm = fs.readFileSync(wasmPath);
  let at = 8;
  const leb = () => {
    let value = 0, shift = 0, byte;
    do { byte = wasm[at++]; value += (byte & 0x7f) * 2 ** shift; shift += 7; } while (byte & 0x80);
    return value;
  };
  const groups = {}, add = (group, bytes) => { groups[group] = (groups[group] || 0) + bytes; };
  let imported = 0;
  while (at < wasm.length) {
    const id = wasm[at++], size = leb(), end = at + size;
    if (id === 2) {  // imports: functions take the first indices
      for (let n = leb(); n > 0; --n) {
        at += leb(); at += leb();
        const kind = wasm[at++];
        if (kind === 0) { leb(); ++imported; } else if (kind === 1) { at++; const f = leb(); leb(); if (f & 1) leb(); }
        else if (kind === 2) { const f = leb(); leb(); if (f & 1) leb(); } else at += 2;
      }
    } else if (id === 10) {  // code
      const count = leb();
      for (let i = 0; i < count; ++i) {
        const bodyStart = at, body = leb();
        at += body;
        const name = (names.get(imported + i) || "").split("(")[0];
        const group = /nlohmann/.test(name) ? "nlohmann-json" : /fmt::/.test(name) ? "fmt"
          : /kg::render/.test(name) ? "renderer (src/render)" : /kg::/.test(name) ? "engine and game (kg::)"
          : /^std::/.test(name) ? "C++ standard library" : "C library, runtime and stb_truetype";
        add(group, at - bodyStart);
      }
    } else add(id === 11 ? "data (constants, tables)" : "other sections", size);
    at = end;
  }
  return groups;
}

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
const code = codeBreakdown(path.join(buildDir, "keelguard.wasm"), path.join(buildDir, "../build-web/keelguard.js.symbols"));
console.log("\nkeelguard.wasm by what its bytes hold (uncompressed):");
for (const [group, bytes] of Object.entries(code).sort((a, b) => b[1] - a[1])) console.log(`  ${group.padEnd(38)} ${String(bytes).padStart(8)}`);
console.log(`\nfirst frame (ms since navigation) over ${loads} cold loads: ${sorted.map((t) => t.toFixed(0)).join(", ")}; median ${median.toFixed(0)}`);
console.log("web-bench " + JSON.stringify({ downloadBytes: total, wasmBytes: rows.find((r) => r.name === "keelguard.wasm").bytes, firstFrameMs: times, medianFirstFrameMs: median, files: rows, wasmParts: code }));
