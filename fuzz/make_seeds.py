#!/usr/bin/env python3
"""Writes the starting inputs of each fuzz target from the sample installation.

usage: make_seeds.py SAMPLE_DIR OUT_DIR

OUT_DIR/<target>/ gets one file per seed. The layouts follow the targets: the installation
target takes the file followed by 8 choice bytes (the last one picks the reader, the one before
it the model kind minus 1); the compilers and the reply target take their choices from the end
of the input as well (the fuzzer's data provider reads numbers from the end).
"""
import os
import sys

# The installation target's readers by case number, with the sample file each one reads.
INSTALLATION_CASES = [
    "command.idx", "command.dat", "dispchr.dat", "message.dat", "bitpos.dat",
    "paramet.idx", "paramet.dat", "paradef.dat", "monitor.idx", "monitor.dat",
    "alarmmsg.idx", "alarm1.dat", "dipmap.idx", "dipcn1.map", "didoinf.dat",
    "funcdev.idx", "parapin.idx", "difunc07.dat", "dipin07.dat", "macsts.dat",
    "dispchr.dat",  # the parsers of bytes, on text lines
]
KINDS = [1, 3, 7, 13]

POINT_PROGRAM = b"TIMES(3)\r\nSPN(100)\r\nSTC(20)\r\nMOV(-10)\r\nTIM(R2)\r\nSYNC(D1)\r\nSTOP\r\n"


def checksum(text):
    return b"%02X" % (sum(text) & 0xFF)


def reply_frame(letter, data):
    body = letter + data + b"\x03"
    return b"\x02" + body + checksum(body)


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def main():
    sample, out = sys.argv[1], sys.argv[2]

    for case, name in enumerate(INSTALLATION_CASES):
        with open(os.path.join(sample, name), "rb") as f:
            content = f.read()
        if case == len(INSTALLATION_CASES) - 1:
            content = content[:400]
        for kind in KINDS:
            write(os.path.join(out, "installation"), "%02d_k%02d_%s" % (case, kind, name),
                  content + bytes(6) + bytes([kind - 1, case]))

    # Reply target: frames at the front, each ended by a backslash and another character;
    # from the end: kind - 1, station, length choice (1: 9 characters), exchanges - 1, and for
    # the written frame the number of pieces and "at once".
    for letter, data, length in ((b"A", b"1234", 1), (b"a", b"0000", 1), (b"A", b"12345678", 2), (b"B", b"", 0)):
        frames = reply_frame(letter, data) + b"\\x"
        if letter == b"a":  # the alarm code read that follows
            frames += reply_frame(b"a", b"0010") + b"\\x"
        write(os.path.join(out, "reply"), "%s%s" % (letter.decode(), data.decode() or "none"),
              frames + bytes([1, 1, 1, 1, 0, length, 0, 0]))

    # Compilers: case in the last byte (0 step program, 1 point program, 2 step words,
    # 3 a number); before it the case's own choices.
    with open(os.path.join(sample, "sample.prg"), "rb") as f:
        step = f.read()
    write(os.path.join(out, "compilers"), "step_file", step + bytes([1, 0]))
    write(os.path.join(out, "compilers"), "step_editor", step + bytes([0, 0]))
    write(os.path.join(out, "compilers"), "point_checked", POINT_PROGRAM + bytes([1, 2, 1]))
    write(os.path.join(out, "compilers"), "point", POINT_PROGRAM + bytes([0, 0, 1]))
    write(os.path.join(out, "compilers"), "words", bytes.fromhex("0100000081000002020000640300000a") + bytes([2]))
    write(os.path.join(out, "compilers"), "number", b"-1.25e+3" + bytes([3]))

    # User files: the first byte picks the window; the step program of the sample is one.
    write(os.path.join(out, "user_files"), "sample_prg", bytes([6]) + step)

    # Metafiles: the sample's pictures as they are.
    for name in sorted(os.listdir(sample)):
        if name.endswith(".wmf"):
            with open(os.path.join(sample, name), "rb") as f:
                write(os.path.join(out, "metafile"), name, f.read())


if __name__ == "__main__":
    main()
