#!/usr/bin/env python3
"""Writes the seed corpus of the DAX fuzz target: lines and packets of every
encoding for the line reader, file bytes for the round trips, and what a
server sends in short downloads, whole, resumed, damaged and cut short. The
first byte of each seed chooses the part, the level and the line (see
dax_fuzz.cpp)."""
import os
import sys


def crc16(data):
    crc = 0
    for b in data:
        crc ^= b << 8
        for _ in range(8):
            crc = ((crc << 1) ^ 0x1021) if crc & 0x8000 else crc << 1
            crc &= 0xFFFF
    return crc


def hex4(text):
    return b'%04x' % (crc16(text) if len(text) >= 4 else 0)


def selector(part, level=6, eight_bit=False, compression=False):
    return bytes([part | level << 2 | (0x20 if eight_bit else 0) | (0x40 if compression else 0)])


def download(speed=2, eight_bit=False):
    return bytes([2 | speed << 2 | (0x20 if eight_bit else 0)])


def encode6(data):
    out = bytearray()
    for i in range(0, len(data), 3):
        b = data[i:i + 3].ljust(3, b'\0')
        v = b[0] << 16 | b[1] << 8 | b[2]
        out += bytes(((v >> s) & 0x3F) + 0x20 for s in (18, 12, 6, 0))
    return bytes(out)


def encode5for4(data):
    out = bytearray()
    for i in range(0, len(data), 4):
        b0, b1, b2, b3 = data[i:i + 4].ljust(4, b'\0')
        k, digits = b3 & 0x7F, []
        for _ in range(5):
            digits.append(k % 3)
            k //= 3
        high = [(d + 1) << 5 for d in reversed(digits)]
        out += bytes([high[0] | b0 >> 3, high[1] | (b0 & 7) << 2 | b1 >> 6, high[2] | (b1 >> 1) & 0x1F,
                      high[3] | (b1 & 1) << 4 | b2 >> 4, high[4] | (b2 & 0x0F) << 1 | b3 >> 7])
    return bytes(out)


def escape_of(data):
    counts = [data.count(bytes([v])) for v in range(256)]
    best = min(range(1, 256), key=lambda v: (counts[v], v))
    return 1 if best in (10, 13) else best


def dbin8(data):
    e = escape_of(data)
    out = bytearray([e])
    codes = {0: b'0', 10: b'a', 13: b'd', e: b'4'}
    for b in data:
        out += bytes([e]) + codes[b] if b in codes else bytes([b])
    return bytes(out)


def compress(data):
    e = escape_of(data)
    out, i = bytearray(b'C' + bytes([e])), 0
    while i < len(data):
        run = 1
        while i + run < len(data) and run < 251 and data[i + run] == data[i]:
            run += 1
        if run >= 3:
            out += bytes([e, data[i], run - 1])
            i += run
            continue
        out += bytes([e, e, 0]) if data[i] == e else bytes([data[i]])
        i += 1
    return bytes(out) if len(out) <= len(data) + 1 else b'-' + data


def packet(data, level=6, eight_bit=False):
    body = compress(data) if level >= 5 else data
    text = (b'%04x' if level >= 5 else b'%04d') % len(data)
    text += dbin8(body) if eight_bit else encode6(body) if level <= 1 else encode5for4(body)
    return text + hex4(text) + b'\r'


def header(size, name, level=6, compression=0, eight_bit=0, date=0x5A3C1E20):
    text = b'%d %s %08x 666 %02x %d %d' % (size, name, date, level, compression, eight_bit)
    return text + b' ' + hex4(text) + b'\r'


def sync(position):
    text = b'+%d ' % position
    return text + hex4(text) + b'\r'


END = b'@@!@@\r'


def transfer(data, name=b'DOC.TXT', level=6, eight_bit=False, size=512, damaged=(), date=0x5A3C1E20):
    out = header(len(data), name, level, 0, 1 if eight_bit else 0, date)
    for n, i in enumerate(range(0, len(data), size)):
        p = packet(data[i:i + size], level, eight_bit)
        if n in damaged:
            out += p[:5] + bytes([p[5] ^ 1]) + p[6:]
        out += p
    return out + END


DATA = bytes((i * 131 + 7) & 0xFF for i in range(700))
TEXT = b'Bonjour, ceci est un fichier de texte.\r\n' * 20 + b'\0' * 300
seeds = {
    'lines-6bit': selector(0, 0) + packet(DATA[:90], 0) + packet(b'abc', 1) + b'\x1f@A page\n' + packet(b'xyz', 0),
    'lines-5for4': selector(0, 3) + packet(DATA[:200], 3) + sync(100) + b'!03 100\r',
    'lines-5for4-cdecode': selector(0, 3, compression=True) + packet(b'ab\xbb\x10\x00x', 3) + END,
    'lines-compressed': selector(0, 6) + packet(TEXT, 6) + packet(DATA[:300], 6) + header(700, b'DOC.TXT'),
    'lines-dbin8': selector(0, 6, eight_bit=True) + packet(DATA[:400], 6, True) + packet(TEXT[:500], 6, True),
    'lines-dbin8-old': selector(0, 2, eight_bit=True) + packet(DATA[:100], 2, True),
    'lines-two-sequences': selector(0, 3) + b'\x1f@A page\n\x1f@B\n' + packet(b'after', 3),
    'lines-break': selector(0, 6) + b'#BREAK#\r' + packet(b'late', 6),
    'lines-long': selector(0, 6) + b'A' * 8200 + b'\r',
    'roundtrip-data': selector(1, 6) + DATA,
    'roundtrip-text': selector(1, 3, eight_bit=True) + TEXT,
    'roundtrip-6bit': selector(1, 0) + DATA[:301],
    'download': download() + transfer(DATA),
    'download-text': download() + transfer(TEXT, b'/PUB/NOTES.TXT'),
    'download-8bit': download(3, True) + transfer(DATA, b'IMAGE.BIN', eight_bit=True),
    'download-level3': download(0) + transfer(DATA, b'OLD.DAT', level=3, size=128),
    'download-level1': download(1) + transfer(DATA[:200], b'SIX.DAT', level=1, size=60),
    'download-damaged': download() + transfer(DATA, damaged=(0,)),
    'download-sync': download() + header(700, b'DOC.TXT') + packet(DATA[:512]) + sync(256) +
                     packet(DATA[256:700]) + END,
    'download-path': download() + transfer(b'root:x:0:0\n', b'../../etc/passwd'),
    'download-listing': download() + transfer(b'DOC.TXT 700\r\n', b':/PUB'),
    'download-bad-header': download() + b'700 DOC.TXT 5a3c1e20 666 06 0 0 ffff\r' + transfer(DATA[:100]),
    # A date of ten digits, past what a file's date holds.
    'download-far-date': download() + transfer(DATA[:100], date=0x5A3C1E1E20),
    'download-cut': download() + transfer(DATA)[:300],
}
out = os.path.join(os.path.dirname(os.path.abspath(sys.argv[0])), 'corpus')
os.makedirs(out, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(out, name), 'wb') as f:
        f.write(data)
