#!/usr/bin/env python3
"""Converts a PNG file (8-bit RGB or RGBA, not interlaced) into a binary PPM file, so that a test
can read the pixels of a rendered chart without a PNG library: python3 png_to_ppm.py in.png out.ppm
"""
import struct
import sys
import zlib


def main(src, dst):
    data = open(src, 'rb').read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n', 'not a PNG file'
    pos, idat = 8, []
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            width, height, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', body)
        elif kind == b'IDAT':
            idat.append(body)
        pos += 12 + length
    channels = {2: 3, 6: 4}[colour]
    assert depth == 8 and interlace == 0
    raw = zlib.decompress(b''.join(idat))
    stride = width * channels
    previous = bytearray(stride)
    out = bytearray()
    for row in range(height):
        start = row * (stride + 1)
        kind = raw[start]
        line = bytearray(raw[start + 1:start + 1 + stride])
        if kind == 1:
            for i in range(channels, stride):
                line[i] = (line[i] + line[i - channels]) & 255
        elif kind == 2:
            line = bytearray((a + b) & 255 for a, b in zip(line, previous))
        elif kind == 3:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                line[i] = (line[i] + ((left + previous[i]) >> 1)) & 255
        elif kind == 4:
            for i in range(stride):
                a = line[i - channels] if i >= channels else 0
                b = previous[i]
                c = previous[i - channels] if i >= channels else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        previous = line
        if channels == 4:
            # Composite on white: the chart is opaque, so this only guards against a transparent edge.
            for i in range(0, stride, 4):
                alpha = line[i + 3]
                out += bytes(((line[i + k] * alpha + 255 * (255 - alpha)) // 255) for k in range(3))
        else:
            out += line
    with open(dst, 'wb') as f:
        f.write(b'P6\n%d %d\n255\n' % (width, height) + bytes(out))


if __name__ == '__main__':
    main(sys.argv[1], sys.argv[2])
