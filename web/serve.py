#!/usr/bin/env python3
"""Serves the site folder on the local machine, with the types browsers want for WebAssembly
and the manifest, the gzip copy of a file to a browser that accepts it, and no caching by the
browser (the service worker does the site's caching).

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
    def guess_type(self, path):
        return TYPES.get(os.path.splitext(path)[1], super().guess_type(path))

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        packed = path + ".gz"
        accepts = "gzip" in self.headers.get("Accept-Encoding", "")
        if accepts and os.path.isfile(path) and os.path.isfile(packed):
            try:
                f = open(packed, "rb")
            except OSError:
                return super().send_head()
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Content-Encoding", "gzip")
            self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
            self.end_headers()
            return f
        return super().send_head()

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
