#!/usr/bin/env python3
"""Writes the seed corpus of the WebSocket frame fuzz target: what a
browser's client sends on a visit (typed keys in text frames, binary
frames, a fragmented message, pings, a close) and frames the reader must
refuse. The first byte of each seed chooses the largest frame and the cut
(see websocket_fuzz.cpp)."""
import os
import sys

CONT, TEXT, BINARY, CLOSE, PING, PONG = 0, 1, 2, 8, 9, 10


def frame(opcode, payload, fin=True, mask=b'\x37\xfa\x21\x3d', masked=True):
    n = len(payload)
    head = bytes([(0x80 if fin else 0) | opcode])
    m = 0x80 if masked else 0
    if n < 126:
        head += bytes([m | n])
    elif n <= 0xFFFF:
        head += bytes([m | 126]) + n.to_bytes(2, 'big')
    else:
        head += bytes([m | 127]) + n.to_bytes(8, 'big')
    if not masked:
        return head + payload
    return head + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(payload))


def limit(max_frame=None, cut=5):
    return bytes([0x80 | max_frame]) if max_frame is not None else bytes([cut & 0x7F])


KEYS = '3615 ANNUAIRE\x13A'.encode()
seeds = {
    'keys': limit() + frame(TEXT, KEYS) + frame(TEXT, b'\x13F'),
    'accents': limit() + frame(TEXT, 'été à Noël \u20ac'.encode()),
    'binary': limit() + frame(BINARY, bytes(range(256))),
    'fragmented': limit() + frame(TEXT, b'AN', fin=False) + frame(CONT, b'NU', fin=False) + frame(CONT, b'AIRE'),
    'ping-pong': limit() + frame(PING, b'hello') + frame(PONG, b'') + frame(TEXT, b'x'),
    'close': limit() + frame(TEXT, b'bye') + frame(CLOSE, b'\x03\xe8') + frame(TEXT, b'late'),
    'medium': limit(cut=9) + frame(BINARY, b'M' * 300),
    'large': limit(cut=17) + frame(BINARY, b'L' * 70000),
    'over-limit': limit(max_frame=10) + frame(TEXT, b'0123456789') + frame(TEXT, b'0123456789A'),
    'unmasked': limit() + frame(TEXT, b'abc', masked=False),
    'bad-opcode': limit() + frame(TEXT, b'ok') + frame(3, b'no'),
    'long-ping': limit() + frame(PING, b'p' * 126),
    'cut-header': limit() + frame(TEXT, b'abc') + frame(BINARY, b'x' * 200)[:3],
}
out = os.path.join(os.path.dirname(os.path.abspath(sys.argv[0])), 'corpus')
os.makedirs(out, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(out, name), 'wb') as f:
        f.write(data)
