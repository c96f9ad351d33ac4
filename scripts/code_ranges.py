"""What the generators of the engine's Unicode tables share: the ranges of code points that a
test holds for (surrogates never do), and a C++ table of them."""


def ranges(within):
    found = []
    start = None
    for cp in range(0x110000):
        hit = not 0xD800 <= cp <= 0xDFFF and within(cp)
        if hit and start is None:
            start = cp
        elif not hit and start is not None:
            found.append((start, cp - 1))
            start = None
    if start is not None:
        found.append((start, 0x10FFFF))
    return found


def table(name, found):
    lines = ["constexpr CodeRange %s[] = {" % name]
    row = []
    for first, last in found:
        row.append("{0x%04X, 0x%04X}," % (first, last))
        if len(row) == 4:
            lines.append("    " + " ".join(row))
            row = []
    if row:
        lines.append("    " + " ".join(row))
    lines.append("};")
    return "\n".join(lines)
