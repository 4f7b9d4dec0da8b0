// Keelguard's service worker: keeps this version's files in a cache named by the version, so the game
// starts offline after one visit. A new build changes this file (its version), so the browser installs
// the new worker on the next visit; it takes over at once and drops older caches, and the load after
// that runs the new version.
"use strict";
const VERSION = "@VERSION@";
const CACHE = "keelguard-" + VERSION;
const FILES = [@FILES@];

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches.open(CACHE)
      // "no-cache": revalidated with the server, so that where the browser has kept the copies the page
      // has just downloaded they come from its HTTP cache (a 304), and stale ones never.
      .then((cache) => cache.addAll(FILES.map((f) => new Request(f, {cache: "no-cache"}))))
      .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith("keelguard-") && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

// This version's files from the cache, everything else from the network.
self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(event.request, {ignoreSearch: true}))
      .then((hit) => hit || fetch(event.request)));
});
