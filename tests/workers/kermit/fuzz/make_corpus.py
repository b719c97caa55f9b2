#!/usr/bin/env python3
"""Writes the seed corpus of the Kermit fuzz target: packets of each block
check for the packet reader, file bytes for the round trips, and what a
sender sends in short transfers, whole, with long packets, damaged, cut
short and ended by an error packet. The first byte of each seed chooses the
part, the block check and the line (see kermit_fuzz.cpp)."""
import os
import sys

MARK, EOL = 1, 13


def tochar(v):
    return bytes([v + 32])


def crc16(data):
    crc = 0
    for b in data:
        crc ^= b
        for _ in range(8):
            crc = (crc >> 1) ^ 0x8408 if crc & 1 else crc >> 1
    return crc


def check(kind, body):
    s = sum(body)
    if kind == 2:
        s &= 0xFFF
        return tochar(s >> 6 & 0x3F) + tochar(s & 0x3F)
    if kind == 3:
        c = crc16(body)
        return tochar(c >> 12 & 0x0F) + tochar(c >> 6 & 0x3F) + tochar(c & 0x3F)
    return tochar((s + ((s & 0xC0) >> 6)) & 0x3F)


def packet(kind, seq, ptype, data):
    n = check(kind, b'')
    length = 2 + len(data) + len(n)
    if length <= 94:
        body = tochar(length) + tochar(seq & 63) + ptype + data
    else:
        extended = len(data) + len(n)
        head = tochar(0) + tochar(seq & 63) + ptype + tochar(extended // 95) + tochar(extended % 95)
        s = sum(head)
        body = head + tochar((s + ((s & 0xC0) >> 6)) & 0x3F) + data
    return bytes([MARK]) + body + check(kind, body) + bytes([EOL])


def encode(data, seven_bit):
    out = bytearray()
    for b in data:
        if seven_bit and b & 0x80:
            out += b'&'
            b &= 0x7F
        low = b & 0x7F
        if low < 0x20 or low == 0x7F:
            out += b'#' + bytes([b ^ 0x40])
        elif bytes([low]) in b'#&~':
            out += b'#' + bytes([b])
        else:
            out.append(b)
    return bytes(out)


def send_init(check_type=3, seven_bit=False, long_packets=False):
    size = 1000 if long_packets else 80
    return (tochar(94) + tochar(10) + tochar(0) + b'@' + tochar(EOL) + b'#' + (b'&' if seven_bit else b'Y') +
            bytes([48 + check_type]) + b'~' + tochar(2 | 8) + tochar(1) + tochar(size // 95) + tochar(size % 95))


def selector(part, check_type=3, seven_bit=False, repeat=True, long_packets=False, trip=False):
    return bytes([part | (check_type - 1) << 1 | (8 if seven_bit else 0) | (0x10 if repeat else 0) |
                  (0x20 if long_packets else 0) | (0x40 if trip else 0)])


def transfer(data, name=b'DOC.TXT', kind=3, seven_bit=False, long_packets=False, damaged=(), cut=None):
    out = packet(1, 0, b'S', send_init(kind, seven_bit, long_packets))
    out += packet(kind, 1, b'F', encode(name, seven_bit))
    out += packet(kind, 2, b'A', encode(b'1' + tochar(len(str(len(data)))) + str(len(data)).encode(), seven_bit))
    seq, step = 3, 900 if long_packets else 60
    for i in range(0, len(data), step):
        p = packet(kind, seq, b'D', encode(data[i:i + step], seven_bit))
        if seq - 3 in damaged:
            out += p[:6] + bytes([p[6] ^ 1]) + p[7:]
        out += p
        seq += 1
    out += packet(kind, seq, b'Z', b'') + packet(kind, seq + 1, b'B', b'')
    return out if cut is None else out[:cut]


DATA = bytes((i * 131 + 7) & 0xFF for i in range(700))
TEXT = b'Bonjour, ceci est un fichier de texte.\r\n' * 20
seeds = {
    'packets-crc': selector(0, 3) + packet(3, 5, b'D', b'abc#M#J') + b'junk' + packet(3, 6, b'Z', b''),
    'packets-sum1': selector(0, 1) + packet(1, 0, b'S', send_init(1)) + packet(1, 1, b'D', b'~#x'),
    'packets-sum2': selector(0, 2, seven_bit=True) + packet(2, 63, b'D', encode(DATA[:40], True)),
    'packets-long': selector(0, 3, long_packets=True) + packet(3, 2, b'D', encode(DATA, False)),
    'packets-broken': selector(0, 3) + packet(3, 1, b'D', b'abc')[:5] + packet(3, 2, b'D', b'x') + b'\x01\x20',
    # A NUL among the check characters.
    'packets-nul-check': selector(0, 3) + packet(3, 1, b'D', b'abc')[:-3] + b'\0!\r',
    'trip-data': selector(0, 3, trip=True) + DATA,
    'trip-seven': selector(0, 1, seven_bit=True, trip=True) + DATA[:300],
    'trip-runs': selector(0, 2, long_packets=True, trip=True) + b'\0' * 500 + b'~~~###&&&' + TEXT,
    'receive': selector(1, 3) + transfer(TEXT),
    'receive-binary': selector(1, 3) + transfer(DATA, b'IMAGE.BIN'),
    'receive-seven': selector(1, 3, seven_bit=True) + transfer(DATA, b'SEPT.BIN', seven_bit=True),
    'receive-sum1': selector(1, 1, repeat=False) + transfer(TEXT, kind=1),
    'receive-long': selector(1, 3, long_packets=True) + transfer(DATA * 3, b'LONG.BIN', long_packets=True),
    'receive-damaged': selector(1, 3) + transfer(DATA, damaged=(1,)),
    'receive-path': selector(1, 3) + transfer(b'root:x:0:0\n', b'../../etc/passwd'),
    'receive-error': selector(1, 3) + transfer(TEXT)[:400] + packet(3, 9, b'E', b'Disk full'),
    'receive-cut': selector(1, 3) + transfer(DATA, cut=250),
}
out = os.path.join(os.path.dirname(os.path.abspath(sys.argv[0])), 'corpus')
os.makedirs(out, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(out, name), 'wb') as f:
        f.write(data)
