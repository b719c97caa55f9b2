#!/usr/bin/env python3
"""Writes the seed corpus of the X/Y/ZModem fuzz target: what a peer sends in
short transfers of each protocol, both ways, whole and cut short. The first
byte of each seed chooses the protocol and the direction (see
xyzmodem_fuzz.cpp); a send seed's second byte is the file size in blocks."""
import os
import sys

SOH, STX, EOT, ACK, NAK, CAN = 1, 2, 4, 6, 0x15, 0x18
ZDLE = 0x18
ZRQINIT, ZRINIT, ZACK, ZFILE, ZSKIP, ZNAK, ZFIN, ZRPOS, ZDATA, ZEOF, ZCHALLENGE = 0, 1, 3, 4, 5, 6, 8, 9, 10, 11, 14


def crc16(data):
    crc = 0
    for b in data:
        crc ^= b << 8
        for _ in range(8):
            crc = ((crc << 1) ^ 0x1021) if crc & 0x8000 else crc << 1
            crc &= 0xFFFF
    return crc


def xblock(n, payload, size=128, checksum=False):
    data = payload.ljust(size, b'\x1a')
    c = crc16(data)
    tail = bytes([sum(data) & 0xFF]) if checksum else bytes([c >> 8, c & 0xFF])
    return bytes([SOH if size == 128 else STX, n & 0xFF, 0xFF - (n & 0xFF)]) + data + tail


def zhex(kind, p=(0, 0, 0, 0)):
    body = bytes([kind, *p])
    c = crc16(body)
    return b'**\x18B' + (body + bytes([c >> 8, c & 0xFF])).hex().encode() + b'\r\n\x11'


def zesc(data):
    out = bytearray()
    for b in data:
        if b in (ZDLE, 0x10, 0x90, 0x11, 0x91, 0x13, 0x93):
            out += bytes([ZDLE, b ^ 0x40])
        else:
            out.append(b)
    return bytes(out)


def zbin(kind, p=(0, 0, 0, 0)):
    body = bytes([kind, *p])
    c = crc16(body)
    return b'*\x18A' + zesc(body + bytes([c >> 8, c & 0xFF]))


def zsub(data, end=ord('k')):
    c = crc16(data + bytes([end]))
    return zesc(data) + bytes([ZDLE, end]) + zesc(bytes([c >> 8, c & 0xFF]))


def pos(n):
    return (n & 0xFF, (n >> 8) & 0xFF, (n >> 16) & 0xFF, (n >> 24) & 0xFF)


def header(protocol, receive, speed=1):
    return bytes([(protocol - 320) | (speed << 3) | (0x80 if receive else 0)])


TEXT = b'Bonjour, voici un fichier de test.\r\n' * 3
seeds = {}
# XModem receive: two blocks, a repeated block, the end.
x = xblock(1, TEXT[:128]) + xblock(2, TEXT[128:]) + xblock(2, TEXT[128:]) + bytes([EOT])
seeds['x-receive'] = header(321, True) + x
seeds['x-receive-checksum'] = header(320, True) + xblock(1, TEXT[:128], checksum=True) + bytes([EOT])
seeds['x-receive-cut'] = header(321, True) + x[:70]
seeds['x1k-receive'] = header(322, True) + xblock(1, TEXT, 1024) + bytes([EOT])
seeds['x-receive-cancelled'] = header(320, True) + xblock(1, TEXT[:128]) + bytes([CAN, CAN, CAN])
# YModem batch receive: block 0 with name and size, data, end, empty block 0.
info = b'rapport.txt\x00' + str(len(TEXT)).encode() + b' 14000000000 100644\x00'
y = xblock(0, info) + xblock(1, TEXT[:128]) + xblock(2, TEXT[128:]) + bytes([EOT, EOT]) + xblock(0, b'')
seeds['y-receive'] = header(323, True) + y
seeds['yg-receive'] = header(324, True) + y
seeds['y-receive-path'] = header(323, True) + xblock(0, b'../../etc/passwd\x0010\x00') + xblock(1, b'x') + bytes([EOT]) + xblock(0, b'')
# ZModem receive: ZRQINIT, ZFILE, ZDATA, ZEOF, ZFIN, "OO".
zinfo = b'notes/../liste.txt\x00' + str(len(TEXT)).encode() + b' 14000000000 100644 0 1 ' + str(len(TEXT)).encode() + b'\x00'
z = (zhex(ZRQINIT) + zbin(ZFILE) + zsub(zinfo) + zbin(ZDATA, pos(0)) + zsub(TEXT[:64], ord('i')) +
     zsub(TEXT[64:], ord('h')) + zhex(ZEOF, pos(len(TEXT))) + zhex(ZFIN) + b'OO')
seeds['z-receive'] = header(325, True) + z
seeds['z-receive-cut'] = header(325, True, 3) + z[:len(z) // 2]
seeds['z-receive-two'] = header(325, True) + z.replace(b'OO', b'')[:-len(zhex(ZFIN)) - 2] + z[len(zhex(ZRQINIT)):]
# Sending: the receiver's answers.
seeds['x-send'] = header(320, False) + bytes([2]) + b'C' + bytes([ACK]) * 4 + bytes([NAK, ACK, ACK])
seeds['x-send-nak'] = header(321, False) + bytes([3]) + bytes([NAK]) + bytes([ACK]) * 6
seeds['y-send'] = header(323, False) + bytes([5]) + b'C' + bytes([ACK]) + b'C' + bytes([ACK]) * 6 + bytes([NAK, ACK]) + b'C' + bytes([ACK])
seeds['yg-send'] = header(324, False) + bytes([5]) + b'GG' + b'G'
seeds['x-send-cancel'] = header(322, False) + bytes([9]) + b'C' + bytes([CAN, CAN])
zr = zhex(ZRINIT, (0, 4, 0, 0x23))
seeds['z-send'] = header(325, False) + bytes([4]) + zr + zhex(ZRPOS, pos(0)) + zhex(ZACK, pos(200)) + zr + zhex(ZFIN)
seeds['z-send-resume'] = header(325, False, 2) + bytes([30]) + zr + zhex(ZRPOS, pos(1000)) + zhex(ZRPOS, pos(500)) + zr + zhex(ZFIN)
seeds['z-send-skip'] = header(325, False) + bytes([1]) + zhex(ZCHALLENGE, pos(0x12345678)) + zr + zhex(ZSKIP) + zhex(ZFIN)
seeds['z-send-small-buffer'] = header(325, False) + bytes([40]) + zhex(ZRINIT, (0, 1, 0, 0x03)) + zhex(ZRPOS, pos(0)) + zhex(ZNAK) + zhex(ZACK, pos(256))

out = os.path.join(os.path.dirname(os.path.abspath(sys.argv[0])), 'corpus')
os.makedirs(out, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(out, name), 'wb') as f:
        f.write(data)
