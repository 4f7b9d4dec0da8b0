// The page's analytics forwarder. While the player shares stats, the game hands it each event as a
// "keelguard-analytics" event on the window whose detail is the event with its context
// (src/platform/services/AnalyticsForwarder.h). The events wait in IndexedDB (the database
// "keelguard-analytics", apart from the saves), where each gets its number: "seq" is the store's key,
// which only ever grows, clearing included. At most 2000 wait; past that the oldest waiting one goes
// and the next carries the count in "dropped". They leave in batches of up to 100: when 20 wait, 5 s
// after the first, at once for an event whose flush flag is set, and when the page is hidden (a
// keep-alive request, which outlives the page). A 200 removes the batch; no answer, 408, 429 or 5xx
// keep it for a retry after a pause that doubles up to a minute; while the browser is offline nothing is
// tried, and its return sends at once. A 422 that names one event drops that one and sends the rest
// again; any other refusal drops the batch. The collector stores an event it already has only once, so a
// batch sent twice does no harm. "keelguard-analytics-clear" (the player stopped sharing) empties it.
// The collector's address: ?collector=URL on this page's own host, else the build's (KEELGUARD_COLLECTOR,
// stamped by scripts/build-web.sh); ":PORT" is this page's host at that port. With none, nothing is kept or sent.
// Nothing reaches the console unless the page's address has ?log.
"use strict";
(function () {
  var query = new URLSearchParams(location.search);
  var log = query.has("log") ? function (text) { console.log("keelguard analytics: " + text); } : function () {};
  // A link may point the events only at this page's own host (another port of it): a crafted address
  // never sends a player's stats to someone else's server.
  var asked = query.get("collector"), address = "@COLLECTOR@";
  if (asked) {
    try {
      if (new URL(asked).hostname === location.hostname) address = asked;
      else log("?collector= names another host than this page's; the build's collector is used");
    } catch (e) { log("?collector= is no address; the build's collector is used"); }
  }
  if (/^:\d+$/.test(address)) address = location.protocol + "//" + location.hostname + address;
  if (!/^https?:\/\/[^\/]/.test(address)) return;  // no collector (an unstamped build's "@COLLECTOR@" too)
  var url = address.replace(/\/+$/, "") + "/v1/events";
  var CAP = 2000, COUNT = 20, MOST = 100, WAIT = 5000, FIRST_RETRY = 500, LAST_RETRY = 60000;
  // Events waiting (as far as this page knows), the last number of the batch out (-1 while it is
  // read), when the oldest waiting one came in; a retry's pause and its end.
  var pending = 0, sending = 0, since = 0, flushing = false, timer = 0, retry = FIRST_RETRY, retryAt = 0;

  var opened = new Promise(function (resolve, reject) {
    var request = indexedDB.open("keelguard-analytics", 1);
    request.onupgradeneeded = function () { request.result.createObjectStore("events", {keyPath: "seq", autoIncrement: true}); };
    request.onsuccess = function () { resolve(request.result); };
    request.onerror = function (e) { e.preventDefault(); reject(request.error); };
  });
  // One transaction on the events; resolves with what `body` hands to `done`, once committed.
  // Transactions run in the order they are made, so the events keep the order the game sent them in.
  function transaction(mode, body) {
    return opened.then(function (db) {
      return new Promise(function (resolve, reject) {
        var t = db.transaction("events", mode), result;
        body(t.objectStore("events"), function (value) { result = value; });
        t.oncomplete = function () { resolve(result); };
        t.onabort = function () { reject(t.error); };
      });
    });
  }
  function trouble(e) { log("the waiting events cannot be kept (" + e + ")"); }

  function add(event) {
    transaction("readwrite", function (events) {
      events.add(event);
      var count = events.count();
      count.onsuccess = function () { if (count.result > CAP) dropOldest(events, count.result - CAP); };
    }).then(function () {
      if (!pending++) since = Date.now();
      flushing = flushing || !!event.flush;
      schedule();
    }, trouble);
  }
  // The oldest waiting events go, not those out in a batch; the next one reports them with its own.
  function dropOldest(events, n) {
    var dropped = 0, cursor = events.openCursor(IDBKeyRange.lowerBound(sending, true));
    cursor.onsuccess = function () {
      var at = cursor.result;
      if (!at) return;
      var event = at.value;
      if (n-- > 0) {
        dropped += 1 + (event.dropped || 0);
        at.delete();
        at.continue();
      } else {
        event.dropped = (event.dropped || 0) + dropped;
        at.update(event);
      }
    };
  }

  function schedule() {
    clearTimeout(timer);
    timer = 0;
    if (!pending) return;
    var wait = Math.max(retryAt, flushing || pending >= COUNT ? 0 : since + WAIT) - Date.now();
    if (wait <= 0) send(false);
    else timer = setTimeout(function () { send(false); }, wait);
  }

  function send(keepalive) {
    if (sending || !navigator.onLine) return;  // offline: the browser's "online" event brings it back
    sending = -1;  // a batch is being read
    transaction("readonly", function (events, done) {
      var all = events.getAll(null, MOST);
      all.onsuccess = function () { done(all.result); };
    }).then(function (batch) {
      if (!batch.length) {
        sending = pending = 0;
        flushing = false;
        return;
      }
      var first = batch[0].seq, last = batch[batch.length - 1].seq;
      sending = last;
      // text/plain: a simple request, sent without a preflight (the collector takes it as JSON).
      return fetch(url, {method: "POST", headers: {"Content-Type": "text/plain"}, body: JSON.stringify(batch), keepalive: keepalive})
        .then(function (answer) {
          var status = answer.status;
          if (!answer.ok && (status < 400 || status >= 500 || status === 408 || status === 429)) throw new Error("HTTP " + status);
          if (answer.ok) return transaction("readwrite", function (events) { events.delete(IDBKeyRange.bound(first, last)); });
          return answer.json().catch(function () { return {}; }).then(function (refusal) {
            var one = status === 422 && batch[refusal.index];
            log("the collector refused " + (one ? "an event" : "a batch of " + batch.length + " events") + " (HTTP " + status + ": " + refusal.error + "); dropped");
            return transaction("readwrite", function (events) { events.delete(one ? one.seq : IDBKeyRange.bound(first, last)); });
          });
        })
        .then(function () {
          sending = 0;
          pending = Math.max(0, pending - batch.length);
          retry = FIRST_RETRY;
          retryAt = 0;
          if (batch.length === MOST) pending = Math.max(pending, COUNT);  // more may wait
          since = Date.now();
          schedule();
        }, function (e) {
          sending = 0;
          pending = Math.max(pending, batch.length);
          log("the collector at " + address + " does not take events (" + e + "); they wait on this device");
          retryAt = Date.now() + retry;
          retry = Math.min(2 * retry, LAST_RETRY);
          schedule();
        });
    }).catch(function (e) {
      sending = 0;
      trouble(e);
    });
  }

  window.addEventListener("keelguard-analytics", function (e) { add(e.detail); });
  window.addEventListener("keelguard-analytics-clear", function () {
    clearTimeout(timer);
    pending = 0;
    flushing = false;
    transaction("readwrite", function (events) { events.clear(); }).catch(trouble);
  });
  // Leaving: what waits goes now, in requests that outlive the page.
  document.addEventListener("visibilitychange", function () { if (document.visibilityState === "hidden") send(true); });
  window.addEventListener("pagehide", function () { send(true); });
  window.addEventListener("online", function () {
    retry = FIRST_RETRY;
    retryAt = 0;
    send(false);
  });
  send(false);  // what an earlier visit left
  opened.catch(trouble);
})();
