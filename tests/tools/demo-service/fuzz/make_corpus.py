#!/usr/bin/env python3
"""Writes the seed corpus of the demo service's fuzz target: visits as steps
(a byte: time passing in its high 3 bits, length of the bytes that follow in
its low 5), as a terminal or a telnet client would make them."""
import os
import sys

NONE, MS10, MS100, S1, S10, MIN1, MIN10, MIN31 = range(8)


def step(t, data=b''):
    out = b''
    while True:
        out += bytes([(t << 5) | min(len(data), 31)]) + data[:31]
        data = data[31:]
        t = NONE
        if not data:
            return out


def sep(c):
    return b'\x13' + c.encode()


ident = b'\x01Cv;\x04'
seeds = {
    'menu-and-back': step(MS100, ident) + step(S1, sep('F')) + step(S1, b'2') + step(NONE, sep('A')) + step(S1, sep('B')),
    'guide-and-pages': step(NONE, ident) + step(S1, sep('D')) + step(S1, sep('H')) + step(S1, sep('H')) + step(S1, sep('I')),
    'typing-accents': step(NONE, ident) + step(S1, sep('F')) + step(NONE, b'\x19\x42e\x19\x41a\x19\x4bc') + step(NONE, sep('G') + sep('E')),
    'no-identification': step(S10) + step(S10, sep('F')),
    'idle-visit': step(NONE, ident) + step(MIN31) + step(S1, sep('A')),
    'telnet-client': step(NONE, bytes([255, 253, 0, 255, 251, 0, 255, 253, 1, 255, 251, 3])) + step(S1, ident) + step(S1, sep('F')),
    'answers-dropped': step(NONE, b'\x1b\x3a\x73\x1b\x5b\x31\x3b\x31\x52' + ident) + step(S1, b'\x0e\x7b\x0f'),
    'utf8-and-80-columns': step(NONE, ident) + step(S1, sep('F')) + step(S1, '3é€'.encode()) + step(NONE, sep('A')),
}
out = os.path.join(os.path.dirname(os.path.abspath(sys.argv[0])), 'corpus')
os.makedirs(out, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(out, name), 'wb') as f:
        f.write(data)
