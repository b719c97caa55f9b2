#!/usr/bin/env python3
"""Writes the seed inputs of the terminal fuzz target into corpus/.

Each seed is two header bytes (display mode, line; see checked_run.h) and a
short stream of the kind services and hosts send. Run it again after editing
the list; the files are kept in the tree so the fuzzer runs without it.
"""
import os

ESC, US, SO, SI, REP, SEP, SS2, CAN, RS = 0x1B, 0x1F, 0x0E, 0x0F, 0x12, 0x13, 0x19, 0x18, 0x1E
LF, CR, BS, HT, VT, FF = 0x0A, 0x0D, 0x08, 0x09, 0x0B, 0x0C

MODE = {140: 0, 141: 1, 142: 2, 143: 3}
EXTENDED = 0x04  # with the mode: the extended emulation of modes 142 and 143
DIRECT, MINITEL1, MINITEL2, HAYES = 0, 1, 2, 3
REPLAY, ARMED, FAST, WAITING = 0x04, 0x08, 0x10, 0x80
PARITY_NONE, PARITY_EVEN = 0x00, 0x40


def seq(*parts):
    out = bytearray()
    for p in parts:
        out += p.encode("latin-1") if isinstance(p, str) else (bytes([p]) if isinstance(p, int) else p)
    return bytes(out)


def at(row, col):
    return seq(US, 0x40 + row, 0x41 + col)


def csi(text):
    return seq(ESC, "[", text)


def pattern(first):
    # 14 six-bit values as bytes 0x40-0x7F, then the end of the character.
    return seq(*[0x40 | ((first * 5 + i * 11) & 0x3F) for i in range(14)], 0x30)


SEEDS = {
    "videotex_page": (140, DIRECT, seq(
        FF, at(1, 0), ESC, 0x44, ESC, 0x51, " ", "Le journal du jour ", ESC, 0x50, " ",
        at(3, 2), ESC, 0x4D, ESC, 0x43, "TITRE", ESC, 0x4C, " fin",
        at(6, 0), ESC, 0x4E, "Large", ESC, 0x4F, "XL", ESC, 0x4C,
        at(8, 0), SO, ESC, 0x46, ESC, 0x52, "#$%&'", REP, 0x48, ESC, 0x5A, "+,-", REP, 0x45, SI,
        at(10, 4), ESC, 0x5A, " souligne", ESC, 0x59, " non", ESC, 0x5D, "inverse", ESC, 0x5C,
        at(12, 0), "Caf", SS2, "B", "e ", SS2, "C", "o", SS2, "H", "i", SS2, "K", "c", SS2, "#", SS2, "j", SS2, ",",
        at(14, 5), "efface", BS, BS, CAN, RS, "depart", HT, HT, VT, LF, CR,
        at(24, 39), "Xy", SEP, "A", 0x11, 0x14, 0x07)),
    "videotex_roll": (140, HAYES, seq(
        ESC, 0x3A, 0x69, 0x43, at(24, 0), "bas", LF, LF, LF, ESC, 0x4D, "haut", bytes([LF]) * 30,
        at(1, 0), VT, VT, ESC, 0x3A, 0x6A, 0x43, at(24, 0), LF, at(1, 0), VT)),
    "videotex_drcs": (140, DIRECT, seq(
        US, 0x23, 0x20, 0x20, 0x20, 0x42, 0x49, US, 0x23, 0x41, 0x30, pattern(1), pattern(2),
        pattern(3)[:6], at(2, 0), ESC, 0x28, 0x20, 0x42, "ABC", ESC, 0x28, 0x40, "ABC",
        US, 0x23, 0x20, 0x20, 0x20, 0x43, 0x49, US, 0x23, 0x21, 0x30, pattern(4), US, 0x41, 0x41,
        ESC, 0x29, 0x20, 0x43, SO, "!!\"", SI)),
    "videotex_status_row": (140, DIRECT, seq(
        at(5, 3), ESC, 0x42, "texte", at(0, 0), ESC, 0x47, "ligne zero", REP, 0x7F, LF, "retour",
        ESC, 0x25, 0x41, "cache", ESC, 0x2F, 0x3F, "vu")),
    "videotex_protocol": (140, HAYES | FAST | PARITY_NONE, seq(
        ESC, 0x39, 0x70, ESC, 0x39, 0x72, ESC, 0x39, 0x73, ESC, 0x39, 0x76, ESC, 0x39, 0x7B, ESC, 0x61,
        ESC, 0x3A, 0x69, 0x45, ESC, 0x3A, 0x73, 0x42, ESC, 0x3B, 1, 2, 3, ESC, 0x21, "abc", ESC, 0x22, "x",
        ESC, 0x23, "yz", ESC, 0x35, "q", ESC, 0x39, 0x67, ESC, 0x39, 0x7F, 0x1D, "s")),
    "videotex_service_photo": (140, HAYES | ARMED, seq(
        ESC, 0x20, "ABC0", at(4, 4), ESC, 0x70, 0x21, 0x32, 0x01, 0x02, 0x0F, 0xA0, 0x01, 0x02, 0x10, 0x00,
        0xFF, 0xD8, 0xFF, 0xE0, 0xFF, 0xD8)),
    "videotex80": (141, DIRECT | WAITING, seq(
        FF, "Mode texte 80 colonnes", CR, LF, SO, "#@[\\]{}|~", SI, HT, "tab", ESC, "7", at(10, 70),
        "bord droit du texte", ESC, "8", csi("5;10H"), "ici", csi("2K"), csi("3C"), csi("1A"),
        SEP, "q", SEP, "p", ESC, "c")),
    "unix_ansi": (142, DIRECT | WAITING, seq(
        csi("2J"), csi("H"), csi("1;31;42m"), "rouge sur vert", csi("0m"), CR, LF,
        csi("4m"), "souligne", csi("24m"), csi("7m"), "inverse", csi("27m"), csi("22m"), CR, LF,
        ESC, "(0", "lqqk", CR, LF, "x  x", CR, LF, "mqqj", ESC, "(B", CR, LF,
        csi("10;5H"), "milieu", csi("s"), csi("5D"), csi("3@"), csi("2P"), csi("u"), csi("K"),
        csi("1K"), csi("2L"), csi("3M"), csi("h"), "ins", csi("l"), csi("5;200H"), "xy",
        csi("24;1H"), bytes([LF]) * 5, VT, FF, HT, BS, 0x07, SEP, "^")),
    "bbs_ansi": (143, DIRECT, seq(
        csi("0;1;33;44m"), "BBS ", csi("7m"), "swap", csi("27m"), csi("0m"), 0x01, 0x02, SO, SI, VT, FF,
        0x13, 0xB0, 0xB1, 0xB2, 0xDB, CR, LF, csi("2J"), "home", csi("30;1H"), "bas", CR, LF)),
    "mode_switches": (140, HAYES, seq(
        "avant", ESC, 0x3A, 0x31, 0x7D, csi("31m"), "unix", csi("{"), "retour", SEP, "p", "quatre-vingts",
        ESC, 0x3A, 0x32, 0x7E, ESC, 0x3A, 0x32, 0x7D, csi("z"), SEP, "^", ESC, 0x39, 0x72)),
    "cut_sequences": (140, MINITEL2, seq(
        US, 0x45, CR, REP, LF, SS2, 0x42, CR, ESC, 0x39, CR, ESC, 0x3A, 0x69, ESC, ESC, 0x41,
        US, 0x00, 0x45, 0x00, 0x45, csi("12"), CR, 0xFF, CR, US, 0x23, 0x41, 0x30, 0x41, 0x42, US)),
    "long_csi": (142, HAYES, seq(csi("9" * 260 + "m"), csi("-5;-7H"), csi("99999999999C"), "fin", ESC, "[")),
    "unix_extended": ((142, EXTENDED), DIRECT | WAITING, seq(
        csi("?1h"), ESC, "=", csi("1;24r"), csi("?25l"), csi("H"), csi("2J"), "x" * 80, "y", csi("5;20r"),
        csi("20H"), LF, LF, ESC, "M", ESC, "E", ESC, "D", csi("?6h"), csi("2;3H"), csi("6n"), csi("?6l"),
        ESC, ")0", SO, "lqk", SI, ESC, "(0", "x", ESC, "(B", ESC, "#8", ESC, "]0;title", 0x07, ESC, "P1$r",
        ESC, "\\", csi("3G"), csi("4d"), csi("2X"), csi("E"), csi("F"), csi("S"), csi("2T"), csi("44m"),
        csi("K"), csi("39;49m"), csi("38;5;196m"), csi("48;2;1;2;3m"), csi("4h"), "ins", csi("4l"), csi("c"),
        csi("5n"), ESC, "Z", ESC, "7", ESC, "8", "\xc3\xa9\xe2\x94\x80\xe4\xb8\xad\xe9a", csi("3b"),
        csi("?69h"), csi("2;9s"), csi("2 A"), csi("1 @"), csi("!p"), ESC, "c")),
    "bbs_extended": ((143, EXTENDED), DIRECT, seq(
        csi("0;1;33;44m"), FF, csi("0;0f"), "art", csi("5;15r"), csi("15;1f"), LF, csi("7m"), "inv",
        csi("27m"), csi("38;5;3m"), csi("6n"), csi("25;1f"), "row 25", 0x1A, "SAUCE00", "s" * 121, "after",
        0x1A, "XY", 0x1A, "COMNT", "c" * 64, "SAUCE00", "t" * 121, csi("2J"))),
}


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
    os.makedirs(folder, exist_ok=True)
    for name, (mode, line, stream) in SEEDS.items():
        with open(os.path.join(folder, name), "wb") as f:
            header = MODE[mode[0]] | mode[1] if isinstance(mode, tuple) else MODE[mode]
            f.write(bytes([header, line]) + stream)


if __name__ == "__main__":
    main()
