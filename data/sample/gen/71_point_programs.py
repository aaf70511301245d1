"""The simulated input devices and output lamps of the program test (kind 13)."""

# Device name (4 characters; the check box shows the first 3) and its bit number.
INPUT_DEVICES = [
    ("STR", 0), ("PS0", 1), ("PS1", 2), ("PS2", 3), ("SYN", 4), ("TRP", 5), ("CNT", 6),
    ("ZRS", 7), ("LSP", 8), ("SON", 9), ("RES", 10), ("EMG", 11), ("LSN", 12), ("TL", 13),
    ("PC", 14), ("CR", 15), ("SP1", 16), ("SP2", 17), ("ST2", 18), ("IN1", 19), ("IN2", 20),
    ("IN3", 21),
]
OUTPUT_LAMPS = [
    ("RD", 0), ("ALM", 1), ("INP", 2), ("ZSP", 3), ("OUT1", 4), ("OUT2", 5), ("OUT3", 6),
    ("MEND", 7), ("PED", 8), ("TLC", 9), ("WNG", 10), ("BWNG", 11), ("ZP", 12), ("MBR", 13),
    ("OP", 14),
]


def device_lines(devices):
    return [f"{name:<4}{bit:2d}" for name, bit in devices]


def build(ctx):
    ctx.write_lines("difs100.dat", device_lines(INPUT_DEVICES))
    ctx.write_lines("dofs100.dat", device_lines(OUTPUT_LAMPS))
