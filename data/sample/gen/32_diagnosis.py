"""The tables of the diagnosis windows: motor types and the reasons for no rotation."""
from sample_lib import cp932

# Motor code (8 characters), motor name. The last line also names every motor that the
# table does not know, since a code without a line shows the last line's name.
MOTOR_TYPES = [
    ("TM05B010", "TM-05B 100 W, 3000 r/min"),
    ("TM05B020", "TM-05B 200 W, 3000 r/min"),
    ("TM07C040", "TM-07C 400 W, 3000 r/min"),
    ("TM07C075", "TM-07C 750 W, 3000 r/min"),
    ("TM10D100", "TM-10D 1 kW, 2000 r/min"),
    ("????????", "Motor not in the table"),
]

# The text the older kinds send before an item whose fifth character completes the key.
CONTINUATION = "ﾅｲﾌﾞｿｸﾄﾞｾｲ"

# Older kinds: the amplifier's 11-byte text (half-width katakana), display text.
REASON_TEXTS = [
    ("ｻｰﾎﾞｵﾌ", "Servo-on signal is off"),
    ("ｱﾗｰﾑ", "An alarm is active"),
    ("ｽﾄﾛｰｸｴﾝﾄﾞ", "Stroke end signal is off"),
    ("ﾄﾙｸｾｲｹﾞﾝ", "Torque limit is 0"),
    ("ﾃｲｼｼﾝｺﾞｳ", "Stop signal is on"),
    ("ﾊﾟﾙｽﾅｼ", "No command pulses"),
] + [(CONTINUATION + str(n), f"Internal speed {n} is 0") for n in range(1, 8)]

# Newer kinds: the two-character reason code, display text.
REASON_CODES = [
    ("01", "Servo-on signal is off"),
    ("02", "Forward stroke end signal is off"),
    ("03", "Reverse stroke end signal is off"),
    ("04", "Torque limit is 0"),
    ("05", "Speed command is 0"),
    ("06", "An alarm is active"),
    ("07", "Emergency stop is on"),
    ("0A", "No command pulses"),
    ("10", "Test operation is running"),
]


def padded(raw, width):
    if len(raw) > width:
        raise ValueError(f"{raw!r} is longer than {width} bytes")
    return raw + b" " * (width - len(raw))


def build(ctx):
    ctx.write_lines("mottyp.dat", [f"{code} {name}" for code, name in MOTOR_TYPES])
    # rotrea.dat: key (the 11-byte text and a space), display text of 36 bytes, CR LF.
    ctx.write_bytes("rotrea.dat", b"".join(
        padded(cp932(key), 11) + b" " + padded(cp932(text), 36) + b"\r\n" for key, text in REASON_TEXTS))
    # rotrea2.dat: code of 3 bytes, display text of 36 bytes, CR LF.
    ctx.write_bytes("rotrea2.dat", b"".join(
        padded(cp932(code), 3) + padded(cp932(text), 36) + b"\r\n" for code, text in REASON_CODES))
