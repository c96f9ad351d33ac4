#!/usr/bin/env python3
"""Writes a font as a gzip member whose deflate stream begins with COUNT empty blocks of fixed
Huffman codes (10 bits each: no data, only the end-of-block code) before the font's own
compressed data: a valid file that an inflater rebuilding its tables for every block, or
inflating again from the top for every backward seek, takes a long time over.

    empty_blocks_gzip.py FONT COUNT OUT

COUNT must be a multiple of 4, so that the empty blocks end on a byte boundary.
"""

import gzip
import struct
import sys
import zlib


def main():
    font_path, count, out_path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    assert count % 4 == 0
    with open(font_path, "rb") as f:
        font = f.read()
    if font[:2] == b"\x1f\x8b":
        font = gzip.decompress(font)
    # Each block, bits read from the lowest: BFINAL 0, BTYPE 01 (fixed codes), then the 7-bit
    # end-of-block code 0000000. Four blocks are 40 bits: 0x0802008020 as five bytes.
    four = (0x2 | 0x2 << 10 | 0x2 << 20 | 0x2 << 30).to_bytes(5, "little")
    deflate = zlib.compressobj(9, zlib.DEFLATED, -15)
    body = deflate.compress(font) + deflate.flush()
    with open(out_path, "wb") as out:
        out.write(b"\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03")
        out.write(four * (count // 4))
        out.write(body)
        out.write(struct.pack("<II", zlib.crc32(font), len(font) & 0xFFFFFFFF))


if __name__ == "__main__":
    main()
