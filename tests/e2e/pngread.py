"""The PNG reader of the end-to-end tests, for the files they meet: the installed icons (8-bit
RGBA) and grim's screenshots (8-bit RGB or RGBA). Only 8-bit colour without interlace is read;
the signature, every chunk's CRC, the image data's length and each row's filter are checked.

    width, height, rows = read_rgba(data)   # rows of (r, g, b, a)
    rows = read_rgb(data)                    # rows of (r, g, b), any alpha left out
"""
import struct
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"
CHANNELS = {2: 3, 6: 4}  # colour type: RGB, RGBA


def read_png(data):
    """(width, height, channels, rows): rows of pixel tuples of `channels` bytes each."""
    if data[:8] != SIGNATURE:
        raise ValueError("not a PNG signature")
    at, header, idat = 8, None, b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        (crc,) = struct.unpack(">I", data[at + 8 + length:at + 12 + length])
        if zlib.crc32(kind + body) != crc:
            raise ValueError(f"bad CRC in chunk {kind!r}")
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
        if kind == b"IEND":
            break
    if header is None:
        raise ValueError("no IHDR chunk")
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in CHANNELS or interlace != 0:
        raise ValueError(f"not 8-bit RGB or RGBA without interlace: {header}")
    bpp = CHANNELS[colour]
    raw = zlib.decompress(idat)  # checks the Adler-32 sum too
    stride = width * bpp
    if len(raw) != (stride + 1) * height:
        raise ValueError(f"{len(raw)} bytes of image data for {width} x {height}")
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - bpp] if i >= bpp else 0
            up, up_left = prev[i], (prev[i - bpp] if i >= bpp else 0)
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - up_left
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - up_left)
                pred = left if pa <= pb and pa <= pc else (up if pb <= pc else up_left)
                line[i] = (line[i] + pred) & 0xFF
            elif kind != 0:
                raise ValueError(f"unknown filter {kind}")
        rows.append([tuple(line[x * bpp:x * bpp + bpp]) for x in range(width)])
        prev = line
    return width, height, bpp, rows


def read_rgba(data):
    """(width, height, rows of (r, g, b, a)) of an 8-bit RGBA PNG; any other is an error."""
    width, height, channels, rows = read_png(data)
    if channels != 4:
        raise ValueError("not 8-bit RGBA")
    return width, height, rows


def read_rgb(data):
    """Rows of (r, g, b) of an 8-bit RGB or RGBA PNG."""
    _, _, _, rows = read_png(data)
    return [[pixel[:3] for pixel in row] for row in rows]
