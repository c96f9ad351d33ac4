#!/usr/bin/env bash
# Runs the window test driver under Wine in an X server of its own (Xvfb, on a display number
# it picks itself) with the given locale, turns the screenshots it saved into PNG files and
# leaves no X server or Wine process behind. The exit status is the driver's.
# Usage: run-under-xvfb.sh LOCALE WINEPREFIX OUTPUT_DIR DRIVER_EXE PROGRAM_EXE [driver args...]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
locale="$1" prefix="$2" out="$3" driver="$4" program="$5"
shift 5

for file in "$driver" "$program"; do
  if [[ ! -f "$file" ]]; then echo "missing: $file" >&2; exit 1; fi
done
mkdir -p "$out"
export WINEPREFIX="$prefix"

# Read-only fixtures of an earlier run would stop the driver from clearing its work folder.
if [[ -d "$out/work" ]]; then chmod -R u+w "$out/work"; rm -rf "$out/work"; fi

display_file="$out/xvfb.display"
rm -f "$display_file"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" 2>"$out/xvfb.log" &
xvfb_pid=$!
cleanup() {
  wineserver -k 2>/dev/null || true
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 300); do
  [[ -s "$display_file" ]] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { echo "Xvfb did not start:" >&2; cat "$out/xvfb.log" >&2; exit 1; }
  sleep 0.1
done
[[ -s "$display_file" ]] || { echo "Xvfb gave no display number" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$display_file")"

# With no window manager, Wine's own window management ("Managed"=N) draws the captions that
# the screenshots show and spares the wait for a window manager on every window that closes.
# Wine 8 now and then fails a command run just after it made the prefix, without a word (its
# output is off): the setting is tried again, and a setting that will not take says so.
if ! grep -qs '"Managed"="N"' "$WINEPREFIX/user.reg"; then
  for attempt in 1 2 3; do
    "$root/scripts/wine-run.sh" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null && break
    if [[ $attempt == 3 ]]; then echo "run-under-xvfb: Wine would not take the window management setting" >&2; exit 1; fi
    sleep 1
  done
fi

real_font="$root/font/jiskan16.bdf"
[[ -f "$real_font" ]] || real_font=""

status=0
LANG="$locale" LC_ALL="$locale" TILEMO_EXE="$program" TILEMO_UI_OUT="$out" \
  TILEMO_REAL_FONT="$real_font" "$root/scripts/wine-run.sh" "$driver" "$@" || status=$?
# A driver that ends before its test framework prints anything leaves only this line to go by.
if [[ $status != 0 ]]; then echo "run-under-xvfb: $(basename "$driver") ended with status $status" >&2; fi

shopt -s nullglob
for bitmap in "$out"/*.bmp; do
  convert "$bitmap" "${bitmap%.bmp}.png" && rm -f "$bitmap" && echo "screenshot: ${bitmap%.bmp}.png"
done
exit "$status"
