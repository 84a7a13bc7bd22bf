#!/usr/bin/env python3
"""web/serve.py against requests a browser would not send: odd paths, folders, and clients that
stall. Runs on a small site folder of its own, on a free local port."""
import functools
import http.client
import importlib.util
import socket
import sys
import tempfile
import threading
import time
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]


def load_serve():
    spec = importlib.util.spec_from_file_location("serve", ROOT / "web" / "serve.py")
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


class ServeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        serve = cls.serve = load_serve()
        cls.site = tempfile.TemporaryDirectory(prefix="flashcards-serve-test-")
        site = Path(cls.site.name)
        (site / "index.html").write_text("<!doctype html><title>site</title>\n")
        (site / "icons").mkdir()
        (site / "icons" / "icon.png").write_bytes(b"\x89PNG\r\n\x1a\n")
        (site / "help").mkdir()
        (site / "help" / "index.html").write_text("help\n")
        (site.parent / (site.name + "-secret")).write_text("not the site's\n")
        cls.errors = []
        cls.nodelay = []
        test = cls

        class Recording(serve.Handler):
            timeout = 1  # a stalled client here is given a second (the real wait is checked apart)

            def setup(self):
                super().setup()
                test.nodelay.append(self.connection.getsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY))

            def log_message(self, format, *args):
                pass

        class Server(serve.http.server.ThreadingHTTPServer):
            def handle_error(self, request, client_address):
                test.errors.append(sys.exc_info()[1])

        cls.httpd = Server(("127.0.0.1", 0), functools.partial(Recording, directory=str(site)))
        cls.port = cls.httpd.server_address[1]
        threading.Thread(target=cls.httpd.serve_forever, daemon=True).start()

    @classmethod
    def tearDownClass(cls):
        cls.httpd.shutdown()
        cls.httpd.server_close()
        (Path(cls.site.name).parent / (Path(cls.site.name).name + "-secret")).unlink()
        cls.site.cleanup()

    def get(self, path):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=5)
        connection.putrequest("GET", path, skip_accept_encoding=True)
        connection.endheaders()
        response = connection.getresponse()
        body = response.read()
        connection.close()
        return response.status, response.getheader("Location"), body

    def test_paths(self):
        secret = "/../" + Path(self.site.name).name + "-secret"
        cases = [
            ("/", 200, b"<!doctype"),
            ("/index.html", 200, b"<!doctype"),
            ("/icons/icon.png", 200, b"\x89PNG"),
            ("/help/", 200, b"help"),
            ("/icons/", 404, None),          # a folder without a page is not listed
            ("/icons", 404, None),
            ("/%00", 404, None),             # a NUL in the path
            ("/icons/%00.png", 404, None),
            ("/missing.js", 404, None),
            (secret, 404, None),             # outside the site folder
            ("/%2e%2e/" + Path(self.site.name).name + "-secret", 404, None),
        ]
        for path, status, start in cases:
            with self.subTest(path=path):
                got, _, body = self.get(path)
                self.assertEqual(got, status)
                if start:
                    self.assertTrue(body.startswith(start), body[:40])
                self.assertNotIn(b"not the site's", body)
                self.assertNotIn(b"icon.png", body if status == 404 else b"")
        self.assertEqual(self.get("/help")[:2], (301, "/help/"))
        self.assertEqual(self.errors, [], "a request ended in an exception")

    def test_every_connection_sends_at_once(self):
        self.get("/")
        self.assertTrue(self.nodelay and all(self.nodelay), self.nodelay)

    def test_a_stalled_request_is_closed(self):
        self.assertTrue(self.serve.Handler.timeout and self.serve.Handler.timeout <= 60,
                        "a connection that stalls is held for %s s" % self.serve.Handler.timeout)
        client = socket.create_connection(("127.0.0.1", self.port), timeout=10)
        client.sendall(b"GET /index.html HTTP/1.1\r\nHost: x\r\n")  # never finished
        start = time.monotonic()
        try:
            left = client.recv(1024)
        except ConnectionResetError:
            left = b""
        client.close()
        self.assertEqual(left, b"")
        self.assertLess(time.monotonic() - start, 9, "the server kept the stalled connection open")
        self.assertEqual(self.errors, [], "a stalled request ended in an exception")


if __name__ == "__main__":
    unittest.main()
