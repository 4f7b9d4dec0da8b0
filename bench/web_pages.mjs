// What the web benchmarks share: the pages they measure, each served from its own folder by
// scripts/serve-web.py. "game" is this checkout's build (scripts/build-web.sh), "base" the build in
// another checkout given with --base DIR (for ratios against an older version in the same run), "bare"
// the bare emscripten page of bench/bare/, built here with emcc into a temporary folder.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, "..");
const harness = await import(path.join(root, "tests/web/harness.mjs"));
export const { startServer, launchBrowser } = harness;

// --loads N, --base DIR and the like, with their defaults.
export function parseArgs(defaults) {
  const args = { ...defaults };
  const argv = process.argv.slice(2);
  for (let i = 0; i < argv.length; ++i) {
    const key = argv[i].replace(/^--/, "");
    if (!(key in defaults) || i + 1 >= argv.length) {
      console.error(`usage: ${path.basename(process.argv[1])} ${Object.keys(defaults).map((k) => `[--${k} ${typeof defaults[k] === "number" ? "N" : "DIR"}]`).join(" ")}`);
      process.exit(2);
    }
    args[key] = typeof defaults[key] === "number" ? Number(argv[++i]) : argv[++i];
  }
  return args;
}

export function buildBarePage() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "keelguard-bare-"));
  execFileSync("emcc", ["-Oz", path.join(here, "bare/bare.c"), "-sUSE_GLFW=3", "-sMIN_WEBGL_VERSION=2", "-sMAX_WEBGL_VERSION=2",
    "-sENVIRONMENT=web", "-o", path.join(dir, "bare.js")], { env: { ...process.env, NODE_PATH: "/usr/share/nodejs" }, stdio: "inherit" });
  fs.copyFileSync(path.join(here, "bare/index.html"), path.join(dir, "index.html"));
  return dir;
}

// A plain three.js scene of 300 boxes (bench/three/), with three.js from tests/web's npm packages.
export function buildThreePage() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "keelguard-three-"));
  const three = path.join(root, "tests/web/node_modules/three/build");
  for (const file of ["three.module.js", "three.core.js"]) fs.copyFileSync(path.join(three, file), path.join(dir, file));
  fs.copyFileSync(path.join(here, "three/index.html"), path.join(dir, "index.html"));
  return dir;
}

// The pages to measure: [{ name, dir }], the game first.
export function pages(base) {
  const list = [{ name: "game", dir: path.join(root, "web-build") }];
  if (!fs.existsSync(path.join(list[0].dir, "index.html"))) {
    console.error("error: web-build/ holds no build; run scripts/build-web.sh first");
    process.exit(2);
  }
  if (base) {
    const dir = path.resolve(base, "web-build");
    if (!fs.existsSync(path.join(dir, "index.html"))) {
      console.error(`error: ${dir} holds no build; run scripts/build-web.sh in ${base} first`);
      process.exit(2);
    }
    list.push({ name: "base", dir });
  }
  list.push({ name: "bare", dir: buildBarePage() });
  list.push({ name: "three", dir: buildThreePage() });
  return list;
}

export const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length % 2 ? sorted[(sorted.length - 1) / 2] : (sorted[sorted.length / 2 - 1] + sorted[sorted.length / 2]) / 2;
};
