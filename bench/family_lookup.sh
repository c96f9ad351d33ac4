#!/usr/bin/env bash
# Case 16: a font named by an installed family (-f FAMILY, and with a style) side by side with
# fontconfig's own lookup of that family (fc-match) plus the same run with the font named by
# its path: the catalogue's lookup should cost no more than asking fontconfig first. The runs
# take turns, so a busy machine slows them alike; medians of wall and processor time.
# Usage: bench/family_lookup.sh TILEMO
set -euo pipefail
tilemo="$1"
command -v fc-match >/dev/null || { echo "| 16 -f FAMILY | not measured: fc-match missing | | |"; exit 0; }
python3 - "$tilemo" <<'EOF16'
import os, statistics, subprocess, sys, time

tilemo = sys.argv[1]
RUNS = 41

def run(command):
    """Wall and processor (user + system) milliseconds of one process."""
    start = time.perf_counter()
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    wall = (time.perf_counter() - start) * 1e3
    if status != 0:
        raise SystemExit("| 16 %s | failed | | |" % " ".join(command))
    return wall, (usage.ru_utime + usage.ru_stime) * 1e3

for family, pattern, text in (("DejaVu Sans", "DejaVu Sans", "Ab"), ("DejaVu Sans Bold", "DejaVu Sans:style=Bold", "Ab"),
                              ("IPAGothic", "IPAGothic", "日本語")):
    path = subprocess.run(["fc-match", "-f", "%{file}", pattern], capture_output=True, text=True).stdout
    if not path or subprocess.run([tilemo, "-f", family, text], capture_output=True).returncode != 0:
        print("| 16 -f '%s' | not measured: not installed | | |" % family)
        continue
    commands = {"family": [tilemo, "-f", family, text], "fc-match": ["fc-match", "-f", "%{file}", pattern],
                "path": [tilemo, "-f", path, text]}
    times = {name: [] for name in commands}
    for _ in range(RUNS):
        for name, command in commands.items():
            times[name].append(run(command))
    wall = {name: statistics.median(t[0] for t in runs) for name, runs in times.items()}
    cpu = {name: statistics.median(t[1] for t in runs) for name, runs in times.items()}
    print("| 16 -f '%s' %s | %.2f ms | processor %.2f ms; fc-match %.2f + by path %.2f ms (processor %.2f + %.2f) | "
          "%.2f× (target ≤ 1×); processor %.2f× |" % (
              family, text, wall["family"], cpu["family"], wall["fc-match"], wall["path"], cpu["fc-match"], cpu["path"],
              wall["family"] / (wall["fc-match"] + wall["path"]), cpu["family"] / (cpu["fc-match"] + cpu["path"])))
EOF16
