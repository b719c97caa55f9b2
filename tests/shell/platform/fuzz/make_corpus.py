#!/usr/bin/env python3
"""Writes the seed corpus of the telnet fuzz target: a first byte (congested,
piece size), then what a telnet peer sends."""
import os
import sys

IAC, DONT, DO, WONT, WILL, SB, SE = 255, 254, 253, 252, 251, 250, 240
seeds = {
    'negotiation': bytes([0, IAC, DO, 0, IAC, WILL, 0, IAC, DO, 3, IAC, WILL, 3, IAC, DO, 1, IAC, WILL, 31]) + b'Bonjour\r\n',
    'subnegotiation': bytes([6, IAC, SB, 24, 1, IAC, IAC, IAC, SE]) + b'ab' + bytes([IAC, IAC]) + b'cd\r\x00e',
    'refusal-flood': bytes([1]) + bytes([IAC, DO, 24]) * 200 + bytes([IAC, WILL, 31]) * 100,
    'turnabout': bytes([3] + [IAC, WILL, 0, IAC, WONT, 0, IAC, DO, 0, IAC, DONT, 0] * 20),
    'cut-commands': bytes([0, IAC]) + b'x' + bytes([IAC, SB]) + b'never ends',
}
out = os.path.join(os.path.dirname(os.path.abspath(sys.argv[0])), 'corpus')
os.makedirs(out, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(out, name), 'wb') as f:
        f.write(data)
