#!/usr/bin/env python3
"""Writes the seed corpus of the page-index fuzz target: captures cut at
clear screens, at SEP page keys, at page markers, with photographs."""
import os
import sys

page = b'\x0c\x1f\x41\x41Bienvenue sur le service\x1f\x45\x41Ligne cinq'
photo = b'\xff\xd8\xff\xe0\x00\x10JFIF\x00' + bytes(range(200)) + b'\xff\xd9'
seeds = {
    'clear-screens': page * 5 + b'\x0c' + b'x' * 3,
    'sep-keys': (page + b'\x13\x41') * 3 + page + b'\x13\x47' + page + b'\x13\x48',
    'markers': (page + b'\xff\xff') * 4 + b'\xff\xff\xff' + page,
    'markers-photo': page + b'\xff\xff' + b'\x1b\x70' + photo + page + b'\xff\xff\xff\xd8' + photo + page,
    'short-pages': b'\x0cab\x0ccd\x0c' + b'ef\x13\x41gh\x13\x42',
    'many-pages': b'\x0c' * 9000,
    'cut-photo': page + b'\xff\xd8\xff\xe0\x00',
}
out = os.path.join(os.path.dirname(os.path.abspath(sys.argv[0])), 'corpus')
os.makedirs(out, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(out, name), 'wb') as f:
        f.write(data)
