#!/usr/bin/env python3
"""Writes the seed corpus of the settings-text fuzz target: an edit (its kind,
section, key and value, NUL-ended) before a settings file."""
import os
import sys

INI = ('[D\u00e9faut]\r\nPort=COM1:1200,E,7,1\r\nMode=140\r\n; a comment\r\n\r\n'
       '[Ports]\r\nCOM1=tcp:127.0.0.1:36150\r\n[Serveur 2]\r\nNom = " espac\u00e9 "\r\n').encode()
seeds = {
    'set-existing': b'\x00D\xc3\xa9faut\x00Mode\x00142\x00' + INI,
    'set-new-key': b'\x00Ports\x00COM7\x00telnet:bbs.example.org:23\x00' + INI,
    'set-new-section': b'\x00Neuf\x00Cl\xc3\xa9\x00 avec blancs \x00' + INI,
    'set-cp1252': b'\x00D\xe9faut\x00Mode\x00141\x00[D\xe9faut]\nMode=140\nNom=\xe9t\xe9\n',
    'set-no-final-eol': b'\x00A\x00b\x00c\x00[A]\nx=1',
    'remove-key': b'\x01Serveur 2\x00Nom\x00\x00' + INI,
    'remove-section': b'\x02Ports\x00\x00\x00' + INI,
    'bom': b'\x00X\x00k\x00"q"\x00\xef\xbb\xbf[X]\r\nk=v\r\n',
    'odd-lines': b'\x00[x\x00=\x00v\x00[no close\n=no key\n  [ S ] trailing\nk\n\r\n\r',
}
out = os.path.join(os.path.dirname(os.path.abspath(sys.argv[0])), 'corpus')
os.makedirs(out, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(out, name), 'wb') as f:
        f.write(data)
