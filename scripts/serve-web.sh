#!/usr/bin/env bash
# Serves the built page (web/dist, made by scripts/build-web.sh) on this machine only.
# Usage: scripts/serve-web.sh [PORT]   (default 8080), then open http://127.0.0.1:PORT/
set -euo pipefail
cd "$(dirname "$0")/../web/dist" 2>/dev/null || { echo "serve-web: no web/dist: run scripts/build-web.sh first" >&2; exit 1; }
port="${1:-8080}"
echo "serve-web: http://127.0.0.1:$port/ (Ctrl+C stops)"
exec python3 -m http.server --bind 127.0.0.1 "$port"
