#!/usr/bin/env python3
"""Writes the seed corpus of the line-protocol fuzz target: packets alone
(first byte even) and whole downloads (first byte odd), sound and damaged."""
import os
import sys


def encode(b):
    out = bytearray()
    for i in range(0, len(b), 3):
        g = b[i:i + 3] + b'\0\0'
        n = min(3, len(b) - i)
        out.append((g[0] & 63) + 32)
        out.append(((g[0] >> 6) | ((g[1] & 15) << 2)) + 32)
        if n > 1:
            out.append(((g[1] >> 4) | ((g[2] & 3) << 4)) + 32)
        if n > 2:
            out.append((g[2] >> 2) + 32)
    return bytes(out)


def packet(kind, seq, data, damage=0):
    head = bytes([len(data) + 32, seq + 32, ord(kind)])
    check = ((sum(head) + sum(data)) & 0x3F) + 32 + damage
    return b'\x0c' + head + data + bytes([check & 0xFF])


def block(payload, damaged=()):
    out = packet('N', 0, encode(b'B ' + str(len(payload)).encode()))
    for i in range(0, len(payload), 64):
        out += packet('D', i // 64, encode(payload[i:i + 64]), 1 if i // 64 in damaged else 0)
    out += packet('M', 0, b'')
    for i in damaged:  # sent again when asked
        out += packet('D', i, encode(payload[i * 64:(i + 1) * 64]))
    if damaged:
        out += packet('M', 0, b'')
    return out


DATA = bytes((i * 131 + 7) & 0xFF for i in range(300))
seeds = {
    'packets': b'\x00' + packet('I', 1, encode(b'LISTE.TXT 300')) + packet('D', 3, encode(b'abc')) + packet('M', 0, b''),
    'packets-broken': b'\x00' + b'junk\x00\x0c\x7f\x0c#' + packet('D', 2, encode(b'xy')) + b'\x0c\x25\x0c',
    'download': b'\x01' + packet('I', 0, encode(b'LISTE.TXT 300')) + block(DATA),
    'download-resent': b'\x01' + packet('I', 0, encode(b'DOC.BIN 300')) + block(DATA, damaged=(1, 3)),
    'download-two-blocks': b'\x01' + packet('I', 0, encode(b'GRAND.DAT 2100')) + block(bytes(2048)) + block(b'x' * 52),
    'download-path': b'\x01' + packet('I', 0, encode(b'../../etc/passwd 3')) + block(b'abc'),
    'download-cut': b'\x01' + (packet('I', 0, encode(b'LISTE.TXT 300')) + block(DATA))[:120],
}
out = os.path.join(os.path.dirname(os.path.abspath(sys.argv[0])), 'corpus')
os.makedirs(out, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(out, name), 'wb') as f:
        f.write(data)
