#!/usr/bin/env python3
"""Serves the browser build (web-build/) over HTTP and prints the addresses to open, on this machine
and on phones in the same network. Files are sent compressed where the build made a copy and the
browser accepts it (brotli's .br copy before gzip's .gz), with the right types for .wasm and the
manifest, and marked for revalidation so that a new build (and its service worker) is picked up on the
next load.

usage: serve-web.py [--host ADDRESS] [--port N] [--root DIR]
(--port 0 picks a free port; the first line printed is "serving http://HOST:PORT/")
"""
import argparse
import email.utils
import http.server
import os
import socket
import subprocess
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
    ".txt": "text/plain; charset=utf-8",
}


class Handler(http.server.BaseHTTPRequestHandler):
    root = "web-build"

    def do_GET(self):
        self.send_file(head_only=False)

    def do_HEAD(self):
        self.send_file(head_only=True)

    def send_file(self, head_only):
        name = self.path.split("?", 1)[0].split("#", 1)[0]
        if name.endswith("/"):
            name += "index.html"
        name = name.lstrip("/")
        # Only plain names of files in the build folder: nothing outside it.
        if "/" in name or "\\" in name or name.startswith(".") or os.path.splitext(name)[1] not in TYPES:
            return self.send_error(404)
        path = os.path.join(self.root, name)
        if not os.path.isfile(path):
            return self.send_error(404)
        accepted = accepted_encodings(self.headers.get("Accept-Encoding", ""))
        stat = os.stat(path)
        encoding, source = None, path
        for coding, suffix in (("br", ".br"), ("gzip", ".gz")):
            # A copy older than its file is stale (the file was changed after the build): not sent.
            if coding in accepted and os.path.isfile(path + suffix) and os.stat(path + suffix).st_mtime_ns >= stat.st_mtime_ns:
                encoding, source = coding, path + suffix
                break
        modified = email.utils.formatdate(stat.st_mtime, usegmt=True)
        # A validator finer than Last-Modified's seconds: a rebuild within the same second still counts.
        tag = f'"{stat.st_mtime_ns:x}-{stat.st_size:x}{"-" + encoding if encoding else ""}"'
        if self.headers.get("If-None-Match") == tag:
            self.send_response(304)
            self.send_header("ETag", tag)
            self.end_headers()
            return
        with open(source, "rb") as f:
            body = f.read()
        self.send_response(200)
        self.send_header("Content-Type", TYPES[os.path.splitext(name)[1]])
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Last-Modified", modified)
        self.send_header("ETag", tag)
        self.send_header("Vary", "Accept-Encoding")
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.end_headers()
        if not head_only:
            try:
                self.wfile.write(body)
            except (BrokenPipeError, ConnectionResetError):
                pass  # the page went away mid-download (a reload, a closed tab): nothing to tell

    def log_message(self, format, *args):
        if os.environ.get("KEELGUARD_SERVE_LOG"):
            super().log_message(format + " %s", *args, self.headers.get("If-None-Match", "-"))


def accepted_encodings(header):
    """The codings an Accept-Encoding header accepts ("gzip, br;q=0.9" -> {"gzip", "br"}; q=0 refuses)."""
    accepted = set()
    for part in header.split(","):
        coding, _, params = part.strip().partition(";")
        q = params.strip()
        if q.startswith("q=") and q[2:].strip() in ("0", "0.0", "0.00", "0.000"):
            continue
        if coding:
            accepted.add(coding.strip().lower())
    return accepted


def network_addresses():
    """This machine's IPv4 addresses other than loopback, read from the system (no traffic is sent)."""
    try:
        out = subprocess.run(["hostname", "-I"], capture_output=True, text=True, timeout=5).stdout
        return [a for a in out.split() if "." in a and not a.startswith("127.")]
    except (OSError, subprocess.SubprocessError):
        try:
            return [a for a in socket.gethostbyname_ex(socket.gethostname())[2] if not a.startswith("127.")]
        except OSError:
            return []


def main():
    parser = argparse.ArgumentParser(description="Serve the browser build of Keelguard.")
    parser.add_argument("--host", default="0.0.0.0", help="address to listen on (default: every network)")
    parser.add_argument("--port", type=int, default=8080, help="port (default 8080; 0 picks a free one)")
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), "..", "web-build"))
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.root, "index.html")):
        sys.exit(f"error: {args.root} holds no build; run scripts/build-web.sh first")
    Handler.root = args.root
    server = http.server.ThreadingHTTPServer((args.host, args.port), Handler)
    port = server.server_address[1]
    shown = "127.0.0.1" if args.host in ("0.0.0.0", "") else args.host
    print(f"serving http://{shown}:{port}/", flush=True)
    if args.host in ("0.0.0.0", ""):
        for address in network_addresses():
            print(f"on a phone in the same network, open http://{address}:{port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
