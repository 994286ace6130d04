"""Whether two PNG files hold the same pixels: `python3 pngsame.py A.png B.png` exits 0 when
they do and 1 (saying how many pixels differ) when not. Reads 8-bit RGB/RGBA PNGs as the
runner writes them, with the standard library only."""
import struct
import sys
import zlib


def chunks(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    pos, header, idat = 8, None, []
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = body
        elif kind == b"IDAT":
            idat.append(body)
        pos += 12 + length
    if header is None:
        raise ValueError(f"{path}: no header")
    return header, zlib.decompress(b"".join(idat))


def pixels(header, raw):
    """The unfiltered rows of an 8-bit, non-interlaced PNG."""
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", header)
    channels = {2: 3, 6: 4, 0: 1, 4: 2}.get(colour)
    if depth != 8 or interlace or channels is None:
        raise ValueError("only 8-bit, non-interlaced PNGs are compared pixel by pixel")
    bpp, stride = channels, width * channels
    rows, prev, pos = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[pos], bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xff
            elif kind == 2:
                line[i] = (line[i] + b) & 0xff
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xff
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xff
        rows.append(bytes(line))
        prev = line
    return width, height, channels, rows


def main(a, b):
    ha, ra = chunks(a)
    hb, rb = chunks(b)
    if ha[:8] != hb[:8]:
        print(f"{a} and {b}: different sizes")
        return 1
    if ha == hb and ra == rb:  # the same rows, filtered the same way
        return 0
    w, h, ch, rows_a = pixels(ha, ra)
    _, _, _, rows_b = pixels(hb, rb)
    differ = sum(1 for y in range(h) for x in range(w)
                 if rows_a[y][x * ch:(x + 1) * ch] != rows_b[y][x * ch:(x + 1) * ch])
    if differ:
        print(f"{a} and {b}: {differ} of {w * h} pixels differ")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
