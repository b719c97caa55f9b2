#!/usr/bin/env python3
"""Writes the seed corpus of the photograph fuzz target: small pictures of
our own, drawn here and compressed with cjpeg in each form the decoder
meets (baseline, grey, progressive, restart markers, optimised tables,
4:4:4, a picture too wide for a row), whole, cut short and damaged. The
first byte of each seed chooses the display and the stop (see
photo_fuzz.cpp); the data start after 0xFF 0xD8, which the host takes."""
import os
import subprocess
import sys
import tempfile


def picture(width, height):
    rows = bytearray()
    for y in range(height):
        for x in range(width):
            inside = (x - width // 2) ** 2 + (y - height // 2) ** 2 < (min(width, height) // 3) ** 2
            rows += bytes([(x * 255 // max(width - 1, 1)), (y * 255 // max(height - 1, 1)),
                           200 if inside else (x ^ y) & 0xFF])
    return b'P6\n%d %d\n255\n' % (width, height) + bytes(rows)


def jpeg(width, height, *options):
    with tempfile.TemporaryDirectory() as tmp:
        ppm = os.path.join(tmp, 'p.ppm')
        with open(ppm, 'wb') as f:
            f.write(picture(width, height))
        data = subprocess.run(['cjpeg', *options, ppm], check=True, capture_output=True).stdout
    assert data[:2] == b'\xff\xd8'
    return data[2:]


def claiming(data, height, width):
    sof = data.find(b'\xff\xc0')
    return data[:sof + 5] + height.to_bytes(2, 'big') + width.to_bytes(2, 'big') + data[sof + 9:]


def selector(colours=2, stop=0):
    return bytes([colours | stop << 2])


BASE = jpeg(48, 30, '-quality', '75')
seeds = {
    'baseline-256': selector(2) + BASE,
    'baseline-16': selector(1) + BASE,
    'baseline-2': selector(0) + BASE,
    'grey': selector(2) + jpeg(40, 20, '-grayscale'),
    'progressive': selector(2) + jpeg(48, 30, '-progressive'),
    'restart': selector(1) + jpeg(64, 16, '-restart', '1B'),
    'optimised-444': selector(2) + jpeg(33, 17, '-optimize', '-sample', '1x1'),
    'smoothed-411': selector(0) + jpeg(50, 22, '-sample', '2x2', '-quality', '30'),
    'too-wide': selector(2) + jpeg(8300, 8, '-grayscale', '-quality', '10'),
    'stopped': selector(2, 5) + BASE,
    'cut': selector(2) + BASE[:len(BASE) // 2],
    'damaged': selector(2) + BASE[:200] + bytes([BASE[200] ^ 0x55]) + BASE[201:],
    # Fill bytes before the start of scan, more than a refill holds.
    'fill-bytes': selector(2) + BASE[:BASE.find(b'\xff\xda')] + b'\xff' * 80 + BASE[BASE.find(b'\xff\xda'):],
    # A few bytes that announce 65288 rows of 8300 pixels: the host refuses it.
    'huge-announced': selector(2) + claiming(BASE, 65288, 8300)[:200],
    'not-jpeg': selector(2) + b'GIF89a' + bytes(20),
}
out = os.path.join(os.path.dirname(os.path.abspath(sys.argv[0])), 'corpus')
os.makedirs(out, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(out, name), 'wb') as f:
        f.write(data)
