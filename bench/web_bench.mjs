// Measures the browser build (run scripts/build-web.sh first) against the bare emscripten page
// (bench/bare/), a plain three.js scene of 300 boxes (bench/three/) and, with --base DIR, against the
// build of another checkout, all in the same run:
// - the first download as served (gzip, and brotli), file by file;
// - what the game's wasm bytes are spent on;
// - the time to the first game frame over cold loads (each in a new, empty browser profile: no cache,
//   no service worker, no storage) at 360 x 640 in headless Chromium with SwiftShader, the pages taking
//   turns so that they share the machine's load; and the longest main-thread task of those loads.
// Prints tables and a JSON line "web-bench {...}". Lighthouse's figures: bench/lighthouse.mjs.
//
// usage: node bench/web_bench.mjs [--loads N] [--base DIR]   (needs tests/web's npm packages)
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { parseArgs, pages, startServer, launchBrowser, median, root } from "./web_pages.mjs";

const args = parseArgs({ loads: 7, base: "" });
const list = pages(args.base);

// ---- The first download ------------------------------------------------------------------------

// The files of the first visit: what the page, its code and the service worker's cache fetch.
function download(dir) {
  const sw = fs.readFileSync(path.join(dir, "sw.js"), "utf8");
  const files = [...new Set([...JSON.parse(/const FILES = (\[.*\]);/.exec(sw)[1]), "sw.js"].map((f) => (f === "./" ? "index.html" : f)))];
  return files.map((name) => {
    const raw = fs.readFileSync(path.join(dir, name));
    const copy = (suffix, make) => (fs.existsSync(path.join(dir, name + suffix)) ? fs.statSync(path.join(dir, name + suffix)).size : make(raw).length);
    const packed = name.endsWith(".png");
    return { name, bytes: raw.length, gzip: packed ? raw.length : copy(".gz", (b) => zlib.gzipSync(b, { level: 9 })),
      brotli: packed ? raw.length : copy(".br", (b) => zlib.brotliCompressSync(b)) };
  });
}
// What the download target counts: the page, its script, wasm, data, analytics forwarder and manifest.
const counted = (rows) => rows.filter((r) => /^(index\.html|keelguard\.(js|wasm|data)|analytics\.js|manifest\.webmanifest)$/.test(r.name));
const sum = (rows, key) => rows.reduce((s, r) => s + r[key], 0);

// ---- What the wasm holds -----------------------------------------------------------------------

// The size of each function body in the wasm, named by the build's symbol map, summed by library.
// Names are approximate: the optimiser folds identical functions into one.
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
        for (let name = 0; name < 2; ++name) { const length = leb(); at += length; }  // module, field (leb first: `at += leb()` would lose its bytes)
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
          : /kg::json::|kg::Format|kg::Shortest/.test(name) ? "JSON and Format (src/platform)"
          : /kg::render/.test(name) ? "renderer (src/render)" : /kg::/.test(name) ? "engine and game (kg::)"
          : /^std::/.test(name) ? "C++ standard library" : /^stbtt/.test(name) ? "stb_truetype" : "C library and runtime";
        add(group, at - bodyStart);
      }
    } else add(id === 11 ? "data (constants, tables)" : "other sections", size);
    at = end;
  }
  return groups;
}

// ---- First frames ------------------------------------------------------------------------------

// Each load records its long tasks (50 ms or more) from the start of the page.
const watchLongTasks = () => {
  window.kgLongTasks = [];
  new PerformanceObserver((list) => { for (const e of list.getEntries()) window.kgLongTasks.push(e.duration); })
    .observe({ type: "longtask", buffered: true });
};

async function coldLoad(browser, url) {
  const context = await browser.newContext({ hasTouch: true, isMobile: true, viewport: { width: 360, height: 640 }, deviceScaleFactor: 2 });
  try {
    await context.addInitScript(watchLongTasks);
    const page = await context.newPage();
    const errors = [];
    page.on("pageerror", (e) => errors.push(e.message));
    page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
    await page.goto(url);
    await page.waitForFunction(() => window.kgFirstFrame !== undefined, null, { timeout: 60000 });
    await page.waitForTimeout(100);  // the task that drew the first frame has ended and is counted
    const { first, tasks } = await page.evaluate(() => ({ first: window.kgFirstFrame, tasks: window.kgLongTasks }));
    if (errors.length) console.error(`errors on ${url}:`, errors);
    return { first, longest: Math.max(0, ...tasks) };
  } finally {
    await context.close();
  }
}

const servers = [];
const browser = await launchBrowser();
try {
  for (const p of list) {
    const server = await startServer(p.dir);
    servers.push(server);
    p.url = server.url;
    p.first = [];
    p.longest = [];
  }
  // One warm-up round starts the browser's GPU process, as a phone's browser already runs.
  for (let round = 0; round <= args.loads; ++round) {
    for (const p of list) {
      const load = await coldLoad(browser, p.url);
      if (round === 0) continue;
      p.first.push(load.first);
      p.longest.push(load.longest);
    }
  }
} finally {
  await browser.close();
  for (const s of servers) await s.stop();
}

// ---- Report ------------------------------------------------------------------------------------

const game = list[0], bare = list.find((p) => p.name === "bare"), base = list.find((p) => p.name === "base");
const three = list.find((p) => p.name === "three");
const rows = download(game.dir), baseRows = base ? download(base.dir) : null;
console.log(`${"file".padEnd(22)} ${"bytes".padStart(9)} ${"gzip".padStart(9)} ${"brotli".padStart(9)}${base ? `   base: ${"gzip".padStart(9)} ${"brotli".padStart(9)}` : ""}`);
for (const r of rows) {
  const b = baseRows?.find((x) => x.name === r.name);
  console.log(`${r.name.padEnd(22)} ${String(r.bytes).padStart(9)} ${String(r.gzip).padStart(9)} ${String(r.brotli).padStart(9)}${b ? `         ${String(b.gzip).padStart(9)} ${String(b.brotli).padStart(9)}` : ""}`);
}
const line = (label, rs, brs) => console.log(`${label.padEnd(22)} ${String(sum(rs, "bytes")).padStart(9)} ${String(sum(rs, "gzip")).padStart(9)} ${String(sum(rs, "brotli")).padStart(9)}` +
  (brs ? `         ${String(sum(brs, "gzip")).padStart(9)} ${String(sum(brs, "brotli")).padStart(9)}   ratio ${(sum(rs, "gzip") / sum(brs, "gzip")).toFixed(3)}` : ""));
line("page+js+wasm+data+man.", counted(rows), baseRows && counted(baseRows));
line("all of the first visit", rows, baseRows);

const symbols = path.join(root, "build-web/keelguard.js.symbols");
const code = fs.existsSync(symbols) ? codeBreakdown(path.join(game.dir, "keelguard.wasm"), symbols) : {};
console.log("\nkeelguard.wasm by what its bytes hold (uncompressed):");
for (const [group, bytes] of Object.entries(code).sort((a, b) => b[1] - a[1])) console.log(`  ${group.padEnd(38)} ${String(bytes).padStart(8)}`);

console.log(`\nover ${args.loads} cold loads each at 360 x 640 (ms since navigation; longest task in ms):`);
for (const p of list) {
  console.log(`  ${p.name.padEnd(5)} first frame median ${median(p.first).toFixed(0).padStart(5)} (${p.first.map((t) => t.toFixed(0)).join(", ")})` +
    `  ${(median(p.first) / median(bare.first)).toFixed(2)} x bare, ${(median(p.first) / median(three.first)).toFixed(2)} x three;` +
    `  longest task median ${median(p.longest).toFixed(0)}`);
}
console.log("web-bench " + JSON.stringify({
  downloadGzip: sum(counted(rows), "gzip"), downloadBrotli: sum(counted(rows), "brotli"),
  baseDownloadGzip: baseRows ? sum(counted(baseRows), "gzip") : null,
  firstFrameMedianMs: Object.fromEntries(list.map((p) => [p.name, median(p.first)])),
  firstFrameRatioToBare: median(game.first) / median(bare.first),
  firstFrameRatioToThree: median(game.first) / median(three.first),
  longestTaskMedianMs: Object.fromEntries(list.map((p) => [p.name, median(p.longest)])),
  files: rows, wasmParts: code,
}));
