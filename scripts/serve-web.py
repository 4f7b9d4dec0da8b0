#!/usr/bin/env python3
"""Serves the browser build (web-build/) over HTTP and prints the addresses to open, on this machine
and on phones in the same network. Files are sent compressed where the build made a copy and the
browser accepts it (brotli's .br copy before gzip's .gz), with the right types for .wasm and the
manifest, and marked for revalidation so that a new build (and its service worker) is picked up on the
next load. A connection that sends nothing for --timeout seconds is closed, and at most
--max-connections are served at once (each has a thread): one more is told to come back later
(503), so that clients that hold connections open cannot make the server grow without end.

usage: serve-web.py [--host ADDRESS] [--port N] [--root DIR] [--timeout S] [--max-connections N]
(--port 0 picks a free port; the first line printed is "serving http://HOST:PORT/")
"""
import argparse
import email.utils
import http.server
import os
import socket
import subprocess
import sys
import threading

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
    timeout = 10  # seconds a connection may stay silent, reading or writing; set by --timeout

    def parse_request(self):
        # An HTTP/0.9 request ("GET /" and nothing more) has no headers: the standard parser would wait
        # for them until the connection times out. It is answered at once and the connection closed.
        if len(self.raw_requestline.split()) == 2:
            self.command, self.request_version, self.close_connection = None, "HTTP/1.0", True
            self.requestline = str(self.raw_requestline, "iso-8859-1").rstrip("\r\n")
            self.send_error(400, "HTTP/0.9 requests are not served")
            return False
        return super().parse_request()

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
            headers = getattr(self, "headers", None)  # none yet for a request refused before them
            super().log_message(format + " %s", *args, headers.get("If-None-Match", "-") if headers else "-")


class Server(http.server.ThreadingHTTPServer):
    """Serves each connection in a thread of its own, at most `slots` at once; one more gets a 503."""

    BUSY = b"HTTP/1.0 503 Service Unavailable\r\nRetry-After: 1\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"

    def __init__(self, address, handler, slots):
        super().__init__(address, handler)
        self.slots = threading.BoundedSemaphore(slots)

    def process_request(self, request, client_address):
        if not self.slots.acquire(blocking=False):
            try:
                request.settimeout(1)
                request.sendall(self.BUSY)
            except OSError:
                pass
            self.shutdown_request(request)
            return
        try:
            super().process_request(request, client_address)
        except BaseException:
            self.slots.release()  # no thread was started to release it
            raise

    def process_request_thread(self, request, client_address):
        try:
            super().process_request_thread(request, client_address)
        finally:
            self.slots.release()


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


def within(kind, low, high):
    """An argument type: a number of `kind` (int or float) above `low` and at most `high`."""
    def read(text):
        try:
            value = kind(text)
        except ValueError:
            value = None
        if value is None or not low < value <= high:
            raise argparse.ArgumentTypeError(f"{text!r} is not a number above {low} and at most {high}")
        return value
    return read


def main():
    parser = argparse.ArgumentParser(description="Serve the browser build of Keelguard.")
    parser.add_argument("--host", default="0.0.0.0", help="address to listen on (default: every network)")
    parser.add_argument("--port", type=int, default=8080, help="port (default 8080; 0 picks a free one)")
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), "..", "web-build"))
    parser.add_argument("--timeout", type=within(float, 0, 3600), default=10,
                        help="seconds a connection may stay silent (default 10)")
    parser.add_argument("--max-connections", type=within(int, 0, 10000), default=64,
                        help="connections served at once (default 64)")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.root, "index.html")):
        sys.exit(f"error: {args.root} holds no build; run scripts/build-web.sh first")
    Handler.root = args.root
    Handler.timeout = args.timeout
    server = Server((args.host, args.port), Handler, args.max_connections)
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
