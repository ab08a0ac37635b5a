#!/usr/bin/env python3
"""Draws the flag pictures of the shipped languages: 48 x 48 pixel BMP files of plain stripes in
each flag's colours, with a thin grey edge so that white stripes stand out on a light window.

    tools/make_flags.py [FOLDER]          writes <language>.bmp and DefaultFlag.bmp into FOLDER
                                          (lang/ of the repository when none is given)
    tools/make_flags.py --check FOLDER    exit 1 when a picture in FOLDER differs from what this
                                          script draws (or is missing), naming it

Python 3 standard library only; the output is the same byte for byte on every run.
"""
import os
import struct
import sys

SIZE = 48
EDGE = (128, 128, 128)


def rgb(text):
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def vertical(*colours):
    """Equal stripes from left to right."""
    def colour(x, y):
        return colours[min(x * len(colours) // SIZE, len(colours) - 1)]
    return colour


def horizontal(*bands):
    """Stripes from top to bottom; bands are (colour, share) pairs."""
    total = sum(share for _, share in bands)

    def colour(x, y):
        edge = 0
        for c, share in bands:
            edge += share
            if y * total < edge * SIZE:
                return c
        return bands[-1][0]
    return colour


def cross(field, bar, width):
    """A centred upright cross of the given bar width on a plain field."""
    low = (SIZE - width) // 2
    high = low + width

    def colour(x, y):
        return bar if low <= x < high or low <= y < high else field
    return colour


WHITE = rgb("FFFFFF")
FLAGS = {
    # Green, white and red, side by side.
    "Italiano": vertical(rgb("009246"), WHITE, rgb("CE2B37")),
    # Black, red and gold, one above the other.
    "Deutsch": horizontal((rgb("000000"), 1), (rgb("DD0000"), 1), (rgb("FFCE00"), 1)),
    # Blue, white and red, side by side.
    "Français": vertical(rgb("0055A4"), WHITE, rgb("EF4135")),
    # Red, yellow twice as wide, red; no coat of arms.
    "Español": horizontal((rgb("AA151B"), 1), (rgb("F1BF00"), 2), (rgb("AA151B"), 1)),
    # A red cross on white, drawn from two stripes.
    "English": cross(WHITE, rgb("CE1124"), 10),
    # Neutral grey for a language without a picture of its own.
    "DefaultFlag": vertical(rgb("B4B4B4")),
}


def bmp(colour):
    """A 24-bit uncompressed BMP of SIZE x SIZE pixels, rows stored bottom-up."""
    row_bytes = (SIZE * 3 + 3) // 4 * 4
    pixels = bytearray()
    for y in reversed(range(SIZE)):
        row = bytearray()
        for x in range(SIZE):
            on_edge = x in (0, SIZE - 1) or y in (0, SIZE - 1)
            r, g, b = EDGE if on_edge else colour(x, y)
            row += bytes((b, g, r))
        row += bytes(row_bytes - len(row))
        pixels += row
    header_size = 14 + 40
    file_header = struct.pack("<2sIHHI", b"BM", header_size + len(pixels), 0, 0, header_size)
    # 2835 pixels per metre: 72 dots per inch.
    info_header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return file_header + info_header + bytes(pixels)


def main(argv):
    check = len(argv) > 1 and argv[1] == "--check"
    args = argv[2:] if check else argv[1:]
    if len(args) > 1 or (check and not args):
        sys.stderr.write(__doc__)
        return 2
    folder = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lang")
    differing = []
    for name, colour in FLAGS.items():
        path = os.path.join(folder, name + ".bmp")
        data = bmp(colour)
        if check:
            try:
                with open(path, "rb") as f:
                    same = f.read() == data
            except OSError:
                same = False
            if not same:
                differing.append(path)
        else:
            with open(path + ".part", "wb") as f:
                f.write(data)
            os.replace(path + ".part", path)
    for path in differing:
        sys.stderr.write("%s differs from what tools/make_flags.py draws; run it again\n" % path)
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
