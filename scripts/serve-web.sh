#!/usr/bin/env bash
# Serves the built page (web/dist, made by scripts/build-web.sh) on this machine only, as static
# hosts serve it: a file's brotli or gzip copy beside it (NAME.br, NAME.gz) to a browser that
# takes it, with Content-Encoding and Vary; the page revalidated on every visit and the rest
# kept for ten minutes, each with its Last-Modified for revalidation.
# Usage: scripts/serve-web.sh [PORT]   (default 8080; 0: any free port), then open the address
# it prints, http://127.0.0.1:PORT/
set -euo pipefail
cd "$(dirname "$0")/../web/dist" 2>/dev/null || { echo "serve-web: no web/dist: run scripts/build-web.sh first" >&2; exit 1; }
port="${1:-8080}"
exec python3 - "$port" <<'EOF'
import email.utils, http.server, os, sys

ENCODINGS = (("br", ".br"), ("gzip", ".gz"))
TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript", ".css": "text/css",
         ".wasm": "application/wasm", ".ttf": "font/ttf"}

class Handler(http.server.SimpleHTTPRequestHandler):
    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            return super().send_head()
        accepted = {part.split(";")[0].strip() for part in self.headers.get("Accept-Encoding", "").split(",")}
        served, encoding = path, None
        for name, suffix in ENCODINGS:
            if name in accepted and os.path.isfile(path + suffix):
                served, encoding = path + suffix, name
                break
        stat = os.stat(served)
        modified = email.utils.formatdate(stat.st_mtime, usegmt=True)
        since = self.headers.get("If-Modified-Since")
        if since and since == modified:
            self.send_response(304)
            self.send_header("Last-Modified", modified)
            self.end_headers()
            return None
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(path)[1], self.guess_type(path)))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        if os.path.isfile(path + ".br") or os.path.isfile(path + ".gz"):
            self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(stat.st_size))
        self.send_header("Last-Modified", modified)
        # The page names its files by fixed names: it is asked again on every visit, and the
        # files it loads are kept a short while, as GitHub Pages and most static hosts do.
        self.send_header("Cache-Control", "no-cache" if path.endswith(".html") else "public, max-age=600")
        self.end_headers()
        return open(served, "rb")

server = http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[1])), Handler)
print(f"serve-web: http://127.0.0.1:{server.server_address[1]}/ (Ctrl+C stops)", flush=True)
server.serve_forever()
EOF
