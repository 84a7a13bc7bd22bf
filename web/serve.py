#!/usr/bin/env python3
"""Serves the site folder on the local machine, with the types browsers want for WebAssembly
and the manifest, the gzip copy of a file to a browser that accepts it, and an ETag with which
the browser asks again whether a file changed before it uses a copy (the service worker keeps
the site for offline use).

    serve.py SITE [PORT] [HOST]      (default port 8080 on 127.0.0.1; port 0 picks a free one and
                                      prints it as "serving http://HOST:PORT/")
"""
import functools
import http.server
import os
import sys

TYPES = {
    ".wasm": "application/wasm",
    ".js": "text/javascript",
    ".webmanifest": "application/manifest+json",
    ".data": "application/octet-stream",
    ".json": "application/json",
    ".png": "image/png",
    ".html": "text/html; charset=utf-8",
}


class Handler(http.server.SimpleHTTPRequestHandler):
    # Browsers use an ETag only from an HTTP/1.1 server (every reply here has a length).
    protocol_version = "HTTP/1.1"
    # A connection that sends nothing (or only part of a request) for this many seconds is
    # closed, so idle or stalled clients do not each hold a thread for ever.
    timeout = 20
    # Each reply goes out as soon as it is written (small replies, such as a 304, are not held
    # back waiting for more to send).
    disable_nagle_algorithm = True

    def guess_type(self, path):
        return TYPES.get(os.path.splitext(path)[1], super().guess_type(path))

    def send_head(self):
        path = self.translate_path(self.path)
        if "\0" in path:
            self.send_error(404, "File not found")
            return None
        if os.path.isdir(path):
            # A folder is served only by its page, and folders are never listed.
            if not os.path.isfile(os.path.join(path, "index.html")):
                self.send_error(404, "File not found")
                return None
            if not self.path.split("?", 1)[0].endswith("/"):
                return super().send_head()  # the redirect to the folder's own address
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            self.send_error(404, "File not found")
            return None
        packed = path + ".gz"
        if "gzip" not in self.headers.get("Accept-Encoding", "") or not os.path.isfile(packed):
            packed = None
        body = packed or path
        try:
            f = open(body, "rb")
        except OSError:
            self.send_error(404, "File not found")
            return None
        stat = os.fstat(f.fileno())
        # A validator, so a browser (and the service worker's store) asks again with a small
        # request instead of fetching a file it already has.
        tag = '"%x-%x%s"' % (stat.st_mtime_ns, stat.st_size, "-gz" if packed else "")
        if tag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]:
            f.close()
            self.send_response(304)
            self.send_header("ETag", tag)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return None
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        if packed:
            self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(stat.st_size))
        self.send_header("ETag", tag)
        self.end_headers()
        return f

    def list_directory(self, path):
        self.send_error(404, "File not found")
        return None

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        super().end_headers()

    def log_message(self, format, *args):
        if os.environ.get("FLASHCARDS_SERVE_QUIET") != "1":
            super().log_message(format, *args)


def main() -> int:
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    site = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8080
    host = sys.argv[3] if len(sys.argv) > 3 else "127.0.0.1"
    if not os.path.isfile(os.path.join(site, "index.html")):
        print(f"serve: {site} holds no site; build it with 'make web'", file=sys.stderr)
        return 1
    handler = functools.partial(Handler, directory=site)
    server = http.server.ThreadingHTTPServer((host, port), handler)
    print(f"serving http://{host}:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
