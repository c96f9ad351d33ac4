#!/usr/bin/env python3
"""Writes the program icon: one 32 x 32 image in 16 colours, a 4 x 4 board of tiles whose
inked tiles spell a T, the way the program draws letters with ■ and □.

Usage: make_icon.py OUTPUT.ico
"""
import struct
import sys

SIZE = 32
TILE = 8
# Rows of the board, top first: '#' an inked tile, '.' a blank one.
BOARD = [
    "####",
    ".##.",
    ".##.",
    ".##.",
]
# The 16-colour palette (blue, green, red); only the first few entries are used.
PALETTE = [
    (0, 0, 0),        # 0 black: unused (transparent corners are masked)
    (128, 48, 16),    # 1 dark blue: inked tile
    (255, 255, 255),  # 2 white: blank tile
    (160, 160, 160),  # 3 grey: blank tile's edge
    (200, 112, 48),   # 4 light blue: inked tile's highlight
] + [(0, 0, 0)] * 11


def pixel(x, y):
    """The palette index of a pixel, x from the left and y from the top."""
    tile_x, tile_y = x // TILE, y // TILE
    in_x, in_y = x % TILE, y % TILE
    inked = BOARD[tile_y][tile_x] == "#"
    edge = in_x in (0, TILE - 1) or in_y in (0, TILE - 1)
    if inked:
        return 4 if (in_x == 1 or in_y == 1) and not edge else 1
    return 3 if edge else 2


def icon_bytes():
    # Colour rows, bottom-up, two pixels a byte (high nibble first); 16 bytes a row.
    xor_rows = bytearray()
    for y in reversed(range(SIZE)):
        for x in range(0, SIZE, 2):
            xor_rows.append(pixel(x, y) << 4 | pixel(x + 1, y))
    # Every pixel is opaque: an all-zero AND mask, 4 bytes a row.
    and_rows = bytes(SIZE * SIZE // 8)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 4, 0,
                         len(xor_rows) + len(and_rows), 0, 0, 16, 0)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for b, g, r in PALETTE)
    image = header + palette + bytes(xor_rows) + and_rows
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 16, 0, 1, 4, len(image), 6 + 16)
    return directory + entry + image


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    with open(sys.argv[1], "wb") as out:
        out.write(icon_bytes())


if __name__ == "__main__":
    main()
