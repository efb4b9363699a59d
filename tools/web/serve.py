#!/usr/bin/env python3
"""Serves the browser build on 127.0.0.1 only, with the types browsers want for its files.

    tools/web/serve.py build/web [PORT]     (PORT 0 picks a free one; the address is printed)

Files go out gzip-compressed to a browser that accepts it, as a web server in front of the game
would send them."""
import functools
import gzip
import http.server
import io
import os
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".webmanifest": "application/manifest+json",
        ".data": "application/octet-stream",
        ".svg": "image/svg+xml",
    }
    compressed = {}  # path -> (modification time, gzip bytes)

    def end_headers(self):
        # Each load asks again; the service worker keeps the offline copy.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    @classmethod
    def compress(cls, path):
        """The file's gzip bytes, made again when the file changed."""
        stamp = os.path.getmtime(path)
        cached = cls.compressed.get(path)
        if not cached or cached[0] != stamp:
            with open(path, "rb") as f:
                cached = (stamp, gzip.compress(f.read(), 9))
            cls.compressed[path] = cached
        return cached[1]

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if "gzip" not in self.headers.get("Accept-Encoding", "") or not os.path.isfile(path):
            return super().send_head()
        body = self.compress(path)
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        return io.BytesIO(body)

    def log_message(self, format, *args):
        if os.environ.get("WEB_SERVE_QUIET") != "1":
            super().log_message(format, *args)


def main():
    folder = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/web")
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8080
    if not os.path.isfile(os.path.join(folder, "index.html")):
        sys.exit(f"serve: no page in {folder} (make web builds it)")
    # Compressed before the first request, as a server in front of the game would keep them, so
    # that a page load does not wait for it.
    for parent, _, names in os.walk(folder):
        for name in names:
            Handler.compress(os.path.join(parent, name))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(Handler, directory=folder))
    print(f"Serving {folder} at http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
