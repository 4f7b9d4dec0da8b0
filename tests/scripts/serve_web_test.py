#!/usr/bin/env python3
"""scripts/serve-web.py against clients that never finish: a bare HTTP/0.9 request is answered at once,
a half-sent request is closed after the timeout, and connections past the cap are turned away at once
while the ones held open wait, so that the server serves again once they are gone. Each case is
bounded by short timeouts: the whole file takes a few seconds."""
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import unittest

SERVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "serve-web.py")


class ServeWeb(unittest.TestCase):
    def start(self, *flags):
        root = tempfile.mkdtemp(prefix="keelguard-serve-")
        self.addCleanup(shutil.rmtree, root)
        with open(os.path.join(root, "index.html"), "w") as f:
            f.write("<!doctype html><title>Keelguard</title>")
        server = subprocess.Popen([sys.executable, SERVER, "--host", "127.0.0.1", "--port", "0", "--root", root, *flags],
                                  stdout=subprocess.PIPE, text=True)
        self.addCleanup(server.stdout.close)
        self.addCleanup(server.wait, 10)
        self.addCleanup(server.kill)
        line = server.stdout.readline()
        self.assertTrue(line.startswith("serving http://127.0.0.1:"), line)
        return int(line.rstrip().rstrip("/").rsplit(":", 1)[1])

    def connect(self, port, sent=b""):
        s = socket.create_connection(("127.0.0.1", port), timeout=5)
        self.addCleanup(s.close)
        s.sendall(sent)
        return s

    def reply(self, s):
        """Everything the server sends until it closes the connection (at most 5 s)."""
        data = b""
        while chunk := s.recv(4096):
            data += chunk
        return data

    def test_a_bare_http_0_9_request_is_answered_and_closed_at_once(self):
        port = self.start("--timeout", "30")
        for request in (b"GET /\r\n", b"GET /\n"):
            started = time.monotonic()
            reply = self.reply(self.connect(port, request))
            self.assertTrue(reply.startswith(b"HTTP/1.0 400 "), reply[:80])
            self.assertLess(time.monotonic() - started, 5, "not left until the timeout")

    def test_a_half_sent_request_is_closed_after_the_timeout(self):
        port = self.start("--timeout", "0.5")
        for sent in (b"", b"GET / HTTP/1.1\r\nHost: x\r\n"):
            started = time.monotonic()
            self.assertEqual(self.reply(self.connect(port, sent)), b"")
            self.assertLess(time.monotonic() - started, 4)

    def test_connections_past_the_cap_are_turned_away_and_the_server_serves_once_held_ones_are_gone(self):
        port = self.start("--timeout", "30", "--max-connections", "3")
        held = [self.connect(port, b"GET / HTTP/1.1\r\nHost: x\r\n") for _ in range(3)]
        time.sleep(0.3)  # the server has taken them
        for _ in range(5):
            reply = self.reply(self.connect(port, b"GET / HTTP/1.0\r\n\r\n"))
            self.assertTrue(reply.startswith(b"HTTP/1.0 503 "), reply[:80])
        for s in held:
            s.close()
        for _ in range(50):  # their threads end as they see the close
            reply = self.reply(self.connect(port, b"GET / HTTP/1.0\r\n\r\n"))
            if not reply.startswith(b"HTTP/1.0 503 "):
                break
            time.sleep(0.1)
        self.assertTrue(reply.startswith(b"HTTP/1.0 200 "), reply[:80])
        self.assertIn(b"<title>Keelguard</title>", reply)


if __name__ == "__main__":
    unittest.main()
