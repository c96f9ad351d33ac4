#!/usr/bin/env python3
"""Writes into FOLDER a small BDF font, and the PCF that bdftopcf (xfonts-utils) makes of it in
every layout it writes: rows padded to 1, 2 or 4 bytes, scan units of 1, 2 or 4 bytes, either bit
order and either byte order. The tests read each PCF and expect the BDF's glyphs. Set-up runs it
(into font/pcf-layouts), as it makes the other fonts the tests read, so the tests need no
bdftopcf.

    python3 scripts/make-pcf-layout-fixtures.py FOLDER

Every glyph is a whole number of 4-byte units in every layout (its height a multiple of 4):
bdftopcf writes zeros for the last unit of a glyph that ends inside one, so such a glyph cannot
be read back as it was drawn.
"""

import itertools
import pathlib
import random
import subprocess
import sys


# code, width, height, x offset, y offset: widths across one to five bytes, a row of one byte
# shorter than a 2- or 4-byte unit, rows that end inside a unit.
GLYPHS = [(0x41, 7, 8, 0, -1), (0x42, 12, 4, 1, 0), (0x43, 17, 8, -1, -2), (0x44, 33, 4, 0, 2),
          (0x45, 14, 12, 0, -2), (0x46, 1, 4, 3, 0)]


def bdf():
    rng = random.Random(2237)
    lines = ["STARTFONT 2.1", "FONT -tilemo-layouts-medium-r-normal--12-120-75-75-c-80-iso10646-1",
             "SIZE 12 75 75", "FONTBOUNDINGBOX 33 12 -1 -2", "STARTPROPERTIES 4",
             'CHARSET_REGISTRY "ISO10646"', 'CHARSET_ENCODING "1"', "FONT_ASCENT 10", "FONT_DESCENT 2",
             "ENDPROPERTIES", f"CHARS {len(GLYPHS)}"]
    for code, width, height, x, y in GLYPHS:
        lines += [f"STARTCHAR U+{code:04X}", f"ENCODING {code}", "SWIDTH 500 0", f"DWIDTH {width + 1} 0",
                  f"BBX {width} {height} {x} {y}", "BITMAP"]
        row_bytes = (width + 7) // 8
        for _ in range(height):
            # Ink in the first and last column of every row, so a byte out of place shows.
            bits = rng.getrandbits(width) | 1 << (width - 1) | 1
            lines.append(f"{bits << (row_bytes * 8 - width):0{row_bytes * 2}X}")
        lines.append("ENDCHAR")
    lines.append("ENDFONT")
    return "\n".join(lines) + "\n"


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make-pcf-layout-fixtures.py FOLDER")
    out = pathlib.Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    source = out / "layouts.bdf"
    source.write_text(bdf())
    for pad, unit, bit, byte in itertools.product((1, 2, 4), (1, 2, 4), "lm", "LM"):
        name = f"p{pad}-u{unit}-{bit}{byte}.pcf"
        subprocess.run(["bdftopcf", f"-p{pad}", f"-u{unit}", f"-{bit}", f"-{byte}", "-o", str(out / name),
                        str(source)], check=True)


if __name__ == "__main__":
    main()
