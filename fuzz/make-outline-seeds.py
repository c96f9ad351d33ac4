#!/usr/bin/env python3
"""Small TrueType fonts cut from installed ones, as seeds of the outline font fuzzer: the glyphs of
a few characters (simple glyphs only), renumbered, with a character map of their own and the
font's hinting programs, names and metrics kept, so FreeType reads and hints them as it reads the
whole font. Also a collection of two of them.
Usage: fuzz/make-outline-seeds.py OUTDIR FONT:CHARACTERS..."""

import os
import struct
import sys


def tables_of(font):
    count = struct.unpack(">H", font[4:6])[0]
    tables = {}
    for i in range(count):
        tag, _, offset, length = struct.unpack(">4sIII", font[12 + 16 * i:28 + 16 * i])
        tables[tag.decode("latin-1")] = font[offset:offset + length]
    return tables


def cmap_lookup(cmap):
    """The Unicode map of a cmap table (formats 4 and 12) as a function of a code point."""
    count = struct.unpack(">H", cmap[2:4])[0]
    for i in range(count):
        platform, encoding, offset = struct.unpack(">HHI", cmap[4 + 8 * i:12 + 8 * i])
        if (platform, encoding) not in ((3, 1), (3, 10), (0, 3), (0, 4)):
            continue
        table = cmap[offset:]
        form = struct.unpack(">H", table[0:2])[0]
        if form == 12:
            groups = struct.unpack(">I", table[12:16])[0]
            def lookup(c, table=table, groups=groups):
                for g in range(groups):
                    start, end, glyph = struct.unpack(">III", table[16 + 12 * g:28 + 12 * g])
                    if start <= c <= end:
                        return glyph + c - start
                return 0
            return lookup
        if form == 4:
            segments = struct.unpack(">H", table[6:8])[0] // 2
            ends = struct.unpack(">%dH" % segments, table[14:14 + 2 * segments])
            base = 16 + 2 * segments
            starts = struct.unpack(">%dH" % segments, table[base:base + 2 * segments])
            deltas = struct.unpack(">%dh" % segments, table[base + 2 * segments:base + 4 * segments])
            ranges_at = base + 4 * segments
            ranges = struct.unpack(">%dH" % segments, table[ranges_at:ranges_at + 2 * segments])
            def lookup(c, table=table):
                for s in range(segments):
                    if starts[s] <= c <= ends[s]:
                        if ranges[s] == 0:
                            return (c + deltas[s]) & 0xFFFF
                        at = ranges_at + 2 * s + ranges[s] + 2 * (c - starts[s])
                        glyph = struct.unpack(">H", table[at:at + 2])[0]
                        return (glyph + deltas[s]) & 0xFFFF if glyph else 0
                return 0
            return lookup
    raise SystemExit("no Unicode character map")


def subset(font, characters):
    t = tables_of(font)
    long_loca = struct.unpack(">h", t["head"][50:52])[0] == 1
    loca = (struct.unpack(">%dI" % (len(t["loca"]) // 4), t["loca"]) if long_loca else
            [2 * x for x in struct.unpack(">%dH" % (len(t["loca"]) // 2), t["loca"])])
    metrics = struct.unpack(">H", t["hhea"][34:36])[0]
    def glyph(g):
        return t["glyf"][loca[g]:loca[g + 1]]
    def hmetric(g):
        if g < metrics:
            return t["hmtx"][4 * g:4 * g + 4]
        advance = t["hmtx"][4 * (metrics - 1):4 * (metrics - 1) + 2]
        at = 4 * metrics + 2 * (g - metrics)
        return advance + t["hmtx"][at:at + 2]
    lookup = cmap_lookup(t["cmap"])
    kept = [(None, 0)]  # .notdef first
    for c in characters:
        g = lookup(ord(c))
        data = glyph(g) if g else b""
        if g and (not data or struct.unpack(">h", data[0:2])[0] >= 0):
            kept.append((ord(c), g))
    glyf, new_loca, hmtx = b"", [], b""
    for _, g in kept:
        new_loca.append(len(glyf))
        glyf += glyph(g) + bytes(-len(glyph(g)) % 4)
        hmtx += hmetric(g)
    new_loca.append(len(glyf))
    # A format 4 map, one segment a character, then the closing segment.
    mapped = sorted((c, i) for i, (c, _) in enumerate(kept) if c is not None and c < 0xFFFF)
    ends = [c for c, _ in mapped] + [0xFFFF]
    starts = ends[:]
    deltas = [(i - c) & 0xFFFF for c, i in mapped] + [1]
    n = len(ends)
    sub = struct.pack(">HHHHHHH", 4, 16 + 8 * n, 0, 2 * n, 0, 0, 0)
    sub += struct.pack(">%dH" % n, *ends) + b"\0\0" + struct.pack(">%dH" % n, *starts)
    sub += struct.pack(">%dH" % n, *deltas) + bytes(2 * n)
    cmap = struct.pack(">HHHHI", 0, 1, 3, 1, 12) + sub
    head = bytearray(t["head"])
    head[50:52] = struct.pack(">h", 1)
    hhea = bytearray(t["hhea"])
    hhea[34:36] = struct.pack(">H", len(kept))
    maxp = bytearray(t["maxp"])
    maxp[4:6] = struct.pack(">H", len(kept))
    post = struct.pack(">IIhhIIIII", 0x00030000, 0, 0, 0, 0, 0, 0, 0, 0)
    new = {"head": bytes(head), "hhea": bytes(hhea), "maxp": bytes(maxp), "cmap": cmap, "glyf": glyf,
           "loca": struct.pack(">%dI" % len(new_loca), *new_loca), "hmtx": hmtx, "post": post}
    for tag in ("OS/2", "cvt ", "fpgm", "prep", "gasp", "name"):
        if tag in t:
            new[tag] = t[tag]
    return sfnt(new)


def sfnt(tables):
    tags = sorted(tables)
    out = struct.pack(">IHHHH", 0x00010000, len(tags), 16, 0, 0)
    offset = 12 + 16 * len(tags)
    body = b""
    for tag in tags:
        data = tables[tag]
        out += struct.pack(">4sIII", tag.encode("latin-1"), 0, offset + len(body), len(data))
        body += data + bytes(-len(data) % 4)
    return out + body


def collection(*fonts):
    out = bytearray(b"ttcf\x00\x01\x00\x00" + struct.pack(">I", len(fonts)) + bytes(4 * len(fonts)))
    for i, font in enumerate(fonts):
        out += bytes(-len(out) % 4)
        base = len(out)
        out[12 + 4 * i:16 + 4 * i] = struct.pack(">I", base)
        font = bytearray(font)
        for t in range(struct.unpack(">H", font[4:6])[0]):
            at = 12 + 16 * t + 8
            font[at:at + 4] = struct.pack(">I", struct.unpack(">I", font[at:at + 4])[0] + base)
        out += font
    return bytes(out)


def seed(size, face, grey, text, font):
    text = text.encode("utf-8")
    return bytes([size, face, grey, len(text)]) + text + font


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    cut = []
    for i, spec in enumerate(sys.argv[2:]):
        path, characters = spec.rsplit(":", 1)
        if not os.path.isfile(path):
            continue
        with open(path, "rb") as f:
            font = subset(f.read(), characters)
        cut.append((font, characters))
        for size, grey in ((15, 0), (23, 1), (7, 0)):
            with open(os.path.join(out, "outline-%d-%d-%d" % (i, size, grey)), "wb") as f:
                f.write(seed(size, 0, grey, characters, font))
        with open(os.path.join(out, "outline-%d-cut" % i), "wb") as f:
            f.write(seed(15, 0, 0, characters, font[:len(font) * 2 // 3]))
    if len(cut) >= 2:
        with open(os.path.join(out, "outline-collection"), "wb") as f:
            f.write(seed(15, 1, 1, cut[1][1], collection(cut[0][0], cut[1][0])))


if __name__ == "__main__":
    main()
