#!/usr/bin/env bash
# Runs a Windows program under Wine in the project's own prefix (build/wine), made on first use.
# The exit status is the program's.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
export WINEPREFIX="${WINEPREFIX:-$root/build/wine}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
fonts_done="$WINEPREFIX/.tilemo-font-replacements"
if [[ ! -f "$WINEPREFIX/system.reg" || ! -f "$fonts_done" ]]; then
  mkdir -p "$WINEPREFIX"
  # Only one first start at a time; parallel runs wait for it.
  exec 9>"$WINEPREFIX.lock"
  flock 9
  if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
    wineboot --init >/dev/null 2>&1 || true
    wineserver -w || true
  fi
  # The fonts of a Japanese Windows: its dialogs are in the proportional MS UI Gothic and only
  # MS Gothic is fixed-pitch. Left to itself Wine draws MS UI Gothic with the fixed-pitch
  # IPAGothic, which would hide a pane that needs a fixed-pitch font of its own.
  # Wine 8 now and then fails a command run just after it made the prefix, without a word: each
  # setting is tried again, and one that will not take says so.
  if [[ ! -f "$fonts_done" ]]; then
    for font in 'MS UI Gothic=IPAPGothic' 'MS Gothic=IPAGothic'; do
      for attempt in 1 2 3; do
        wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "${font%%=*}" /t REG_SZ /d "${font#*=}" /f \
          >/dev/null && break
        if [[ $attempt == 3 ]]; then echo "wine-run: Wine would not take the font replacement ${font%%=*}" >&2; exit 1; fi
        sleep 1
      done
    done
    touch "$fonts_done"
  fi
  exec 9>&-
fi
exec wine "$@"
