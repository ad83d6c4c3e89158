#!/usr/bin/python3
"""Generates the text screen's two code page 437 fonts as C++ tables.

The 8 x 16 font is taken from the VGA console fonts of Debian's console-setup-linux package
(FullGreek-VGA16, with Lat15-VGA16 for the few glyphs FullGreek lacks). The 4 x 8 font takes
most glyphs from the misc-fixed 4x6 font of xfonts-base (read through pcf2bdf), draws the box
drawing characters, shades and blocks by rule so that neighbouring cells join, and adds the few
glyphs 4x6 lacks from small bitmaps drawn here.

Run by hand when the glyphs should change; the build uses the committed output only:
    tools/fonts/make_fonts.py > textscreen/txt_font_data.cpp
Options name other locations of the input files.
"""

import argparse
import gzip
import os
import subprocess
import sys
import tempfile

CONSOLE_FONTS = "/usr/share/consolefonts"
MISC_FONTS = "/usr/share/fonts/X11/misc"

# Code page 437 in Unicode, the graphic forms of the control range included.
CP437 = (
    "\u0000☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
    " !\"#$%&'()*+,-./0123456789:;<=>?"
    "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"
    "`abcdefghijklmnopqrstuvwxyz{|}~⌂"
    "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒ"
    "áíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    "└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    "αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0"
)
assert len(CP437) == 256

# Other code points under which fonts file some of the glyphs.
ALTERNATES = {
    0x10: [0x25B6],  # ► also as the black right-pointing triangle
    0x11: [0x25C0],  # ◄ likewise
    0xE6: [0x03BC],  # µ as the Greek mu
    0xE1: [0x03B2],  # ß as the Greek beta
    0xEE: [0x2208, 0x03B5],
    0xED: [0x03C6, 0x00F8],
    0xF9: [0x2219, 0x00B7],
}

BLANK = {0x00, 0x20, 0xFF}


def read_psf1(path):
    """Answers {code point: glyph rows} from a gzipped PSF1 file with a Unicode table."""
    data = gzip.open(path).read()
    if data[0:2] != b"\x36\x04":
        sys.exit(f"{path}: not a PSF1 font")
    mode, height = data[2], data[3]
    count = 512 if mode & 0x01 else 256
    if not mode & 0x02:
        sys.exit(f"{path}: no Unicode table")
    glyphs = [data[4 + i * height:4 + (i + 1) * height] for i in range(count)]
    table = {}
    pos = 4 + count * height
    for glyph in glyphs:
        in_sequence = False
        while True:
            value = data[pos] | (data[pos + 1] << 8)
            pos += 2
            if value == 0xFFFF:
                break
            if value == 0xFFFE:
                in_sequence = True
            elif not in_sequence:
                table.setdefault(value, glyph)
    return height, table


def build_main_font(primary, fallback):
    height, first = read_psf1(primary)
    _, second = read_psf1(fallback)
    if height != 16:
        sys.exit(f"{primary}: glyphs are {height} rows, not 16")
    glyphs = []
    for code in range(256):
        if code in BLANK:
            glyphs.append(bytes(16))
            continue
        points = [ord(CP437[code])] + ALTERNATES.get(code, [])
        glyph = None
        for table in (first, second):
            for point in points:
                if point in table:
                    glyph = table[point]
                    break
            if glyph is not None:
                break
        if glyph is None:
            sys.exit(f"no 8 x 16 glyph for code {code:#04x} ({CP437[code]})")
        glyphs.append(bytes(glyph))
    # The upper half block stops a row short of the lower one; make them meet.
    glyphs[0xDF] = bytes([0xFF] * 8 + [0x00] * 8)
    return glyphs


def read_bdf(path):
    """Answers {code point: (bbx, rows)} from a BDF file, rows as ints with bit 7 leftmost."""
    chars = {}
    with open(path, encoding="latin-1") as f:
        lines = iter(f.read().splitlines())
    encoding = bbx = None
    for line in lines:
        if line.startswith("ENCODING"):
            encoding = int(line.split()[1])
        elif line.startswith("BBX"):
            bbx = tuple(int(v) for v in line.split()[1:5])
        elif line == "BITMAP":
            rows = []
            for row in lines:
                if row == "ENDCHAR":
                    break
                rows.append(int(row[:2].ljust(2, "0"), 16))
            if encoding is not None and encoding >= 0:
                chars[encoding] = (bbx, rows)
    return chars


def load_4x6(path):
    with tempfile.TemporaryDirectory() as tmp:
        pcf = os.path.join(tmp, "font.pcf")
        bdf = os.path.join(tmp, "font.bdf")
        with open(pcf, "wb") as out:
            out.write(gzip.open(path).read())
        subprocess.run(["pcf2bdf", "-o", bdf, pcf], check=True)
        return read_bdf(bdf)


# Box drawing: the arm in each direction (up, down, left, right) is 0 none, 1 single, 2 double.
BOX_ARMS = {
    0xB3: (1, 1, 0, 0), 0xB4: (1, 1, 1, 0), 0xB5: (1, 1, 2, 0), 0xB6: (2, 2, 1, 0),
    0xB7: (0, 2, 1, 0), 0xB8: (0, 1, 2, 0), 0xB9: (2, 2, 2, 0), 0xBA: (2, 2, 0, 0),
    0xBB: (0, 2, 2, 0), 0xBC: (2, 0, 2, 0), 0xBD: (2, 0, 1, 0), 0xBE: (1, 0, 2, 0),
    0xBF: (0, 1, 1, 0), 0xC0: (1, 0, 0, 1), 0xC1: (1, 0, 1, 1), 0xC2: (0, 1, 1, 1),
    0xC3: (1, 1, 0, 1), 0xC4: (0, 0, 1, 1), 0xC5: (1, 1, 1, 1), 0xC6: (1, 1, 0, 2),
    0xC7: (2, 2, 0, 1), 0xC8: (2, 0, 0, 2), 0xC9: (0, 2, 0, 2), 0xCA: (2, 0, 2, 2),
    0xCB: (0, 2, 2, 2), 0xCC: (2, 2, 0, 2), 0xCD: (0, 0, 2, 2), 0xCE: (2, 2, 2, 2),
    0xCF: (1, 0, 2, 2), 0xD0: (2, 0, 1, 1), 0xD1: (0, 1, 2, 2), 0xD2: (0, 2, 1, 1),
    0xD3: (2, 0, 0, 1), 0xD4: (1, 0, 0, 2), 0xD5: (0, 1, 0, 2), 0xD6: (0, 2, 0, 1),
    0xD7: (2, 2, 1, 1), 0xD8: (1, 1, 2, 2), 0xD9: (1, 0, 1, 0), 0xDA: (0, 1, 0, 1),
}

# Where lines run in the 4 x 8 cell: single lines on column 1 and row 3, double lines on
# columns 0 and 2 and rows 2 and 4, the same in every glyph so that neighbours join.
SINGLE_COL, DOUBLE_COLS = 1, (0, 2)
SINGLE_ROW, DOUBLE_ROWS = 3, (2, 4)


def draw_box(arms):
    up, down, left, right = arms
    cells = [[0] * 4 for _ in range(8)]

    def hline(row, c0, c1):
        for c in range(c0, c1 + 1):
            cells[row][c] = 1

    def vline(col, r0, r1):
        for r in range(r0, r1 + 1):
            cells[r][col] = 1

    horiz = max(left, right)
    vert = max(up, down)
    hrows = {0: (), 1: (SINGLE_ROW,), 2: DOUBLE_ROWS}[horiz]
    vcols = {0: (), 1: (SINGLE_COL,), 2: DOUBLE_COLS}[vert]
    top_h, bottom_h = (min(hrows), max(hrows)) if hrows else (3, 3)
    left_v, right_v = (min(vcols), max(vcols)) if vcols else (1, 1)

    # A single arm runs to the far perpendicular line; of a double arm, the line on a side
    # where a perpendicular arm leaves stops at the near line, the other runs to the far one.
    if up == 1:
        vline(SINGLE_COL, 0, bottom_h)
    elif up == 2:
        vline(DOUBLE_COLS[0], 0, top_h if left else bottom_h)
        vline(DOUBLE_COLS[1], 0, top_h if right else bottom_h)
    if down == 1:
        vline(SINGLE_COL, top_h, 7)
    elif down == 2:
        vline(DOUBLE_COLS[0], bottom_h if left else top_h, 7)
        vline(DOUBLE_COLS[1], bottom_h if right else top_h, 7)
    if left == 1:
        hline(SINGLE_ROW, 0, right_v)
    elif left == 2:
        hline(DOUBLE_ROWS[0], 0, left_v if up else right_v)
        hline(DOUBLE_ROWS[1], 0, left_v if down else right_v)
    if right == 1:
        hline(SINGLE_ROW, left_v, 3)
    elif right == 2:
        hline(DOUBLE_ROWS[0], right_v if up else left_v, 3)
        hline(DOUBLE_ROWS[1], right_v if down else left_v, 3)
    if not horiz:
        for col in vcols:
            vline(col, 0, 7)
    if not vert:
        for row in hrows:
            hline(row, 0, 3)
    return [sum(0x80 >> c for c in range(4) if cells[r][c]) for r in range(8)]


def pattern(rows):
    """Turns eight strings of '#' and '.' into glyph rows."""
    assert len(rows) == 8 and all(len(r) == 4 for r in rows)
    return [sum(0x80 >> i for i, ch in enumerate(r) if ch == "#") for r in rows]


# Shades and blocks drawn by rule; the other glyphs 4x6 lacks, drawn here.
SMALL_DRAWN = {
    0xB0: pattern(["#...", "..#.", "#...", "..#.", "#...", "..#.", "#...", "..#."]),
    0xB1: pattern(["#.#.", ".#.#", "#.#.", ".#.#", "#.#.", ".#.#", "#.#.", ".#.#"]),
    0xB2: pattern([".###", "##.#", ".###", "##.#", ".###", "##.#", ".###", "##.#"]),
    0xDB: pattern(["####"] * 8),
    0xDC: pattern(["...."] * 4 + ["####"] * 4),
    0xDD: pattern(["##.."] * 8),
    0xDE: pattern(["..##"] * 8),
    0xDF: pattern(["####"] * 4 + ["...."] * 4),
    0x01: pattern(["....", ".##.", "#..#", "....", "#..#", ".##.", "....", "...."]),
    0x02: pattern(["....", ".##.", "####", "#..#", ".##.", "....", "....", "...."]),
    0x08: pattern(["####", "####", "####", "#..#", "#..#", "####", "####", "####"]),
    0x09: pattern(["....", "....", ".##.", "#..#", "#..#", ".##.", "....", "...."]),
    0x0A: pattern(["####", "####", "#..#", ".##.", ".##.", "#..#", "####", "####"]),
    0x0B: pattern(["....", "..##", "...#", ".##.", "#..#", ".##.", "....", "...."]),
    0x0C: pattern(["....", ".##.", "#..#", ".##.", "..#.", ".###", "..#.", "...."]),
    0x07: pattern(["....", "....", "....", ".##.", ".##.", "....", "....", "...."]),
    0x0F: pattern(["....", "#..#", ".##.", ".##.", "#..#", "....", "....", "...."]),
    0x10: pattern(["....", "#...", "##..", "###.", "##..", "#...", "....", "...."]),
    0x11: pattern(["....", "..#.", ".##.", "###.", ".##.", "..#.", "....", "...."]),
    0x13: pattern(["....", "#.#.", "#.#.", "#.#.", "....", "#.#.", "....", "...."]),
    0x16: pattern(["....", "....", "....", "....", "###.", "###.", "....", "...."]),
    0x17: pattern(["....", ".#..", "###.", ".#..", "###.", ".#..", "###.", "...."]),
    0x1E: pattern(["....", "....", ".#..", "###.", "###.", "....", "....", "...."]),
    0x1F: pattern(["....", "....", "###.", "###.", ".#..", "....", "....", "...."]),
    0x7F: pattern(["....", ".#..", "#.#.", "#.#.", "###.", "....", "....", "...."]),
}


def build_small_font(path):
    chars = load_4x6(path)
    glyphs = []
    for code in range(256):
        if code in BLANK:
            glyphs.append([0] * 8)
        elif code in BOX_ARMS:
            glyphs.append(draw_box(BOX_ARMS[code]))
        elif code in SMALL_DRAWN:
            glyphs.append(SMALL_DRAWN[code])
        else:
            points = [ord(CP437[code])] + ALTERNATES.get(code, [])
            found = next((chars[p] for p in points if p in chars), None)
            if found is None:
                sys.exit(f"no 4 x 6 glyph for code {code:#04x} ({CP437[code]})")
            (w, h, xoff, yoff), rows = found
            # The 4x6 cell has 5 rows above the baseline and 1 below; it sits in rows 1-6.
            top = 1 + 5 - (yoff + h)
            glyph = [0] * 8
            for i, row in enumerate(rows):
                if 0 <= top + i < 8:
                    glyph[top + i] = (row >> max(xoff, 0)) & 0xF0
            glyphs.append(glyph)
    return [bytes(g) for g in glyphs]


def check_distinct(name, glyphs):
    """Two codes drawn alike mean a font folded one glyph onto another."""
    seen = {}
    for code, glyph in enumerate(glyphs):
        if code in BLANK:
            continue
        if glyph in seen:
            print(f"warning: {name}: codes {seen[glyph]:#04x} and {code:#04x} share a glyph",
                  file=sys.stderr)
        seen.setdefault(glyph, code)


def emit_table(name, glyphs, height):
    out = [f"const uint8_t {name}[{256 * height}] = {{"]
    for code, glyph in enumerate(glyphs):
        shown = CP437[code] if code not in BLANK else ""
        if shown == "\\":
            shown = "backslash"  # a comment must not end in a line continuation
        values = ", ".join(f"0x{b:02x}" for b in glyph)
        out.append(f"    {values},  // {code:#04x} {shown}".rstrip())
    out.append("};")
    return "\n".join(out)


HEADER = """\
// Generated by tools/fonts/make_fonts.py; do not edit by hand.
//
// The two built-in code page 437 fonts of the text screen.
//
// main_font_data (8 x 16) comes from the VGA console fonts FullGreek-VGA16 and Lat15-VGA16 of
// Debian's console-setup-linux package, derived from u_vga16.bdf, which carries this notice:
//
//   Copyright (c) 2000, 2001 by Dmitry Bolkhovityanov.  All Rights Reserved.
//
//   Permission is hereby granted, free of charge, to any person obtaining a copy
//   of this software and associated documentation files (the "Software"), to deal
//   in the Software without restriction, including without limitation the rights
//   to use, copy, modify, merge, publish, distribute, sublicense, and/or sell
//   copies of the Software, and to permit persons to whom the Software is fur-
//   nished to do so, subject to the following conditions:
//
//   The above copyright notice and this permission notice shall be included in
//   all copies or substantial portions of the Software.
//
//   THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR
//   IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY, FIT-
//   NESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT.  IN NO EVENT SHALL THE
//   XFREE86 PROJECT BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER LIABILITY, WHETHER
//   IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM, OUT OF OR IN CON-
//   NECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN THE SOFTWARE.
//
//   Except as contained in this notice, the name of Dmitry Bolkhovityanov
//   shall not be used in advertising or otherwise to promote the sale, use
//   or other dealings in this Software without prior written authorization
//   from the Dmitry Bolkhovityanov.
//
// The upper half block (0xdf) is widened by one row so that it meets the lower half block.
//
// small_font_data (4 x 8, glyph rows in bits 7-4) takes the letters, digits and most symbols
// from the misc-fixed 4x6 font of Debian's xfonts-base package ("Public domain font.  Share
// and enjoy."), placed in rows 1-6 of the cell. The box-drawing characters, shades and blocks
// are drawn by rule by the generator, and the sixteen glyphs 4x6 lacks are drawn in it.
#include "txt_sdl.h"
"""


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--vga16", default=os.path.join(CONSOLE_FONTS, "FullGreek-VGA16.psf.gz"))
    parser.add_argument("--vga16-fallback",
                        default=os.path.join(CONSOLE_FONTS, "Lat15-VGA16.psf.gz"))
    parser.add_argument("--misc4x6", default=os.path.join(MISC_FONTS, "4x6.pcf.gz"))
    args = parser.parse_args()

    main_glyphs = build_main_font(args.vga16, args.vga16_fallback)
    small_glyphs = build_small_font(args.misc4x6)
    check_distinct("8 x 16", main_glyphs)
    check_distinct("4 x 8", small_glyphs)
    print(HEADER)
    print(emit_table("main_font_data", main_glyphs, 16))
    print()
    print(emit_table("small_font_data", small_glyphs, 8))


if __name__ == "__main__":
    main()
