#!/usr/bin/env python3
"""Case 7's whole processes: one word drawn by encoding from jiskan24 as BDF, gzip-compressed
PCF and PCF, each against its yardstick (the named path on the same font, zcat | wc -c, wc -l),
all timed side by side in one run. Prints table rows.

    encoded_process.py DRAWER TILEMO ENCODED_BENCH SCRATCH [ROUNDS]

DRAWER is "tilemo" (its default mode draws by encoding) or "encoded_bench" (its --draw draws as
that mode will); SCRATCH holds jiskan24.pcf and word.sjis. TILEMO may be "" when there is none:
the comparison with the named path is then left out.
"""

import sys

from side_by_side import measure

MISC = "/usr/share/fonts/X11/misc"


def main():
    drawer, tilemo, encoded, scratch = sys.argv[1:5]
    rounds = int(sys.argv[5]) if len(sys.argv) > 5 else 300

    def draw(font):
        if drawer == "tilemo":
            return [[tilemo, "-f", font, "日本語"]]
        return [[encoded, "--draw", font, "日本語"]]

    # font, the drawing, the yardstick's name, the yardstick, the target ratio
    cases = []
    if tilemo:
        cases.append(("font/jiskan24.bdf", draw("font/jiskan24.bdf"), "the named path (tilemo --sjis)",
                      [["<", f"{scratch}/word.sjis"], [tilemo, "-f", "font/jiskan24.bdf", "--sjis"]], "1.1×"))
    cases.append(("jiskan24.pcf.gz", draw(f"{MISC}/jiskan24.pcf.gz"), "zcat \\| wc -c",
                  [["zcat", f"{MISC}/jiskan24.pcf.gz"], ["wc", "-c"]], "1.5×"))
    cases.append(("jiskan24.pcf", draw(f"{scratch}/jiskan24.pcf"), "wc -l",
                  [["wc", "-l", f"{scratch}/jiskan24.pcf"]], "1.5×"))

    commands = [command for case in cases for command in (case[1], case[3])]
    figures = measure(commands, rounds)
    how = "tilemo -f" if drawer == "tilemo" else "encoded_bench --draw"
    for i, (font, _, other, _, target) in enumerate(cases):
        mine, theirs = figures[2 * i], figures[2 * i + 1]
        print(f"| 7 whole process: {how} {font} 日本語 | {mine['wall'] * 1e3:.3f} ms | "
              f"processor {mine['processor'] * 1e3:.2f} ms, {mine['runs']} runs | "
              f"{mine['wall'] / theirs['wall']:.2f}× {other} (target ≤ {target}); "
              f"processor {mine['processor'] / theirs['processor']:.2f}× |")
        print(f"| 7 whole process: {other} | {theirs['wall'] * 1e3:.3f} ms | "
              f"processor {theirs['processor'] * 1e3:.2f} ms |  |")


if __name__ == "__main__":
    main()
