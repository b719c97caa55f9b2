#!/usr/bin/env python3
"""Writes the seed corpus of the CORVIL.MDM fuzz target: the shipped file,
files signed and not, with CR LF, Ctrl-Z, UTF-8 and odd lines."""
import os
import shutil
import sys

here = os.path.dirname(os.path.abspath(sys.argv[0]))


def check(text):
    s = 0
    body = text.split(b'\x1a')[0]
    parts = body.split(b'\n')
    for i, line in enumerate(parts):
        has_lf = i < len(parts) - 1
        if has_lf and line.endswith(b'\r'):
            line = line[:-1]
        if not line or line[:1] in (b';', b' '):
            continue
        s = (s + sum(line) + (10 if has_lf else 0)) & 0xFFFF
    return s


def signed(text, eol=b'\n'):
    return b';Id=%04X' % check(text) + eol + text


seeds = {
    'small': signed(b'[Hayes]\nInit=ATZ\nDial=ATDT\n[Minitel 1B]\nInit="\x1b\x3a\x69\x43"\n'),
    'crlf': signed(b'[Modem A]\r\nInit=AT&F\r\n[modem a]\r\nDial=ATDP\r\n', b'\r\n'),
    'utf8': signed('[Modème]\nNom=Télé\n'.encode()),
    'unsigned': b'[X]\nk=v\n',
    'wrong-check': b';Id=1234\n[X]\nk=v\n',
    'ctrl-z': signed(b'[X]\nk=v\n') + b'\x1a[Y]\nz=1\n',
    'odd-lines': signed(b'  [ spaced ]  \nno equals\n=novalue\n[unclosed\n; comment\n key = " q "\n'),
    'check-late': b'[X]\nk=v\n;Id=zz\n',
}
os.makedirs(os.path.join(here, 'corpus'), exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(here, 'corpus', name), 'wb') as f:
        f.write(data)
shutil.copy(os.path.join(here, '..', '..', '..', 'comm', 'CORVIL.MDM'), os.path.join(here, 'corpus', 'shipped'))
