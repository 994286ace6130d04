#!/usr/bin/env python3
"""Serves the built page (build/web) on the loopback address, as a browser needs it: the wasm
MIME type, the cross-origin-isolation headers, and no caching (a rebuilt page is loaded anew).

    python3 host/web/serve.py [--port N] [--dir build/web]

Port 0 takes a free one. The address is printed on the first line of standard output once the
server listens ("serving http://127.0.0.1:N/").
"""
import argparse
import functools
import http.server
import sys


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".html": "text/html; charset=utf-8",
    }

    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cross-Origin-Resource-Policy", "same-origin")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):  # noqa: A002 (the base class's name)
        if self.server.verbose:
            super().log_message(format, *args)


def main() -> int:
    parser = argparse.ArgumentParser(description="Serve the built web page on 127.0.0.1.")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--dir", default="build/web")
    parser.add_argument("--verbose", action="store_true", help="log each request")
    args = parser.parse_args()
    if not 0 <= args.port <= 65535:
        print(f"serve: --port {args.port} is not a port number", file=sys.stderr)
        return 2
    handler = functools.partial(PageHandler, directory=args.dir)
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    except OSError as e:
        print(f"serve: cannot listen on 127.0.0.1:{args.port}: {e.strerror}", file=sys.stderr)
        return 1
    server.verbose = args.verbose
    print(f"serving http://127.0.0.1:{server.server_address[1]}/ (open it in a browser; Ctrl-C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
