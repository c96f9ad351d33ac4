#!/usr/bin/env bash
# Gives apt source entries (deb-src) when it has none, so that `apt-get source` finds Debian's
# source packages: they are made from the bookworm entries apt already has, so the same archive
# serves the binary and the source packages. Run as root; does nothing when there are some.
# Usage: scripts/apt-source-entries.sh
set -euo pipefail

if grep -Rqs -e '^deb-src ' -e '^Types:.*deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  exit 0
fi
echo "apt-source-entries: adding source entries for bookworm to apt"
added="$(mktemp -d)"
# One-line entries (sources.list) and deb822 stanzas (*.sources), each kept in its format.
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  if [[ -f "$file" ]]; then sed -n 's/^deb \(.* bookworm.*\)/deb-src \1/p' "$file"; fi
done > "$added/tilemo-deb-src.list"
for file in /etc/apt/sources.list.d/*.sources; do
  if [[ -f "$file" ]]; then
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /(^|\n)Types:[^\n]*deb/ && /(^|\n)Suites:[^\n]*bookworm/ {
           sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$file"
  fi
done > "$added/tilemo-deb-src.sources"
find "$added" -type f -empty -delete
if [[ -z "$(ls "$added")" ]]; then
  rmdir "$added"
  echo "apt-source-entries: apt has no bookworm entry to make a source entry of" >&2
  exit 1
fi
mv "$added"/* /etc/apt/sources.list.d/
rmdir "$added"
