"""The signal tables of the I/O signal windows, the DO forced output and the waveform lists.

Every index file (dipmap.idx, dopmap.idx, fopmap.idx, difmap.idx, dofmap.idx) has a record
for each model kind naming its map file. The kinds 1 to 4 and 8 report their inputs and
outputs point by point with a signal code that didoinf.dat names; their map records name the
plain connector maps, which only the status-word kinds read.

Connector groups:
  CN1  kinds 1-6, 8-10, 12: one connector, one DI and one DO status word;
  CN1A/CN1B kinds 7, 11: pin CN1A-19 can be an input or an output, so it stands in both maps;
  kind 13: as 7 and 11, with two DI status words (CN1A and CN1B) and two fixed pins.
"""
from sample_lib import KINDS, fixed

POINT_KINDS = {1, 2, 3, 4, 8}
PIN_FUNCTION_KINDS = {7, 11, 13}


def group(kind):
    if kind in (7, 11):
        return "cn1ab"
    if kind == 13:
        return "cn1x"
    return "cn1"


# Pin maps: (pin name or "" for a reserved record, status word, bit).
INPUT_PINS = {
    "cn1": [("CN1-15", 1, 0), ("CN1-16", 1, 1), ("CN1-17", 1, 2), ("CN1-18", 1, 3), ("CN1-19", 1, 4),
            ("", 1, 5), ("CN1-41", 1, 6), ("CN1-43", 1, 7), ("CN1-44", 1, 8), ("CN1-42", 1, 9)],
    "cn1ab": [("CN1A-8", 1, 0), ("CN1B-5", 1, 1), ("CN1B-7", 1, 2), ("CN1B-8", 1, 3), ("CN1B-9", 1, 4),
              ("CN1B-14", 1, 5), ("CN1B-15", 1, 6), ("CN1B-16", 1, 7), ("CN1B-17", 1, 8), ("CN1A-19", 1, 9)],
    "cn1x": [("CN1A-8", 1, 0), ("CN1A-19", 1, 1), ("CN1A-20", 1, 2),
             ("CN1B-5", 2, 0), ("CN1B-7", 2, 1), ("CN1B-8", 2, 2), ("CN1B-9", 2, 3), ("CN1B-14", 2, 4),
             ("CN1B-15", 2, 5), ("CN1B-16", 2, 6), ("CN1B-17", 2, 7)],
}
OUTPUT_PINS = {
    "cn1": [("CN1-22", 1, 0), ("CN1-23", 1, 1), ("CN1-24", 1, 2), ("CN1-25", 1, 3), ("CN1-48", 1, 4),
            ("CN1-49", 1, 5)],
    "cn1ab": [("CN1A-18", 1, 0), ("CN1B-4", 1, 1), ("CN1B-6", 1, 2), ("CN1B-18", 1, 3), ("CN1B-19", 1, 4),
              ("CN1A-19", 1, 5)],
    "cn1x": [("CN1A-18", 1, 0), ("CN1A-19", 1, 1), ("CN1B-4", 1, 2), ("CN1B-6", 1, 3), ("CN1B-18", 1, 4),
             ("CN1B-19", 1, 5), ("CN1B-20", 1, 6)],
}

# Signal maps: (signal name or "" for an unused bit, bit).
INPUT_SIGNALS = {
    "cn1": [("SON", 0), ("LSP", 1), ("LSN", 2), ("TL", 3), ("PC", 4), ("RES", 5), ("CR", 6), ("", 7),
            ("SP1", 8), ("SP2", 9), ("ST1", 10), ("ST2", 11), ("EMG", 12)],
    "cn1ab": [("SON", 0), ("LSP", 1), ("LSN", 2), ("TL", 3), ("PC", 4), ("RES", 5), ("CR", 6), ("SP1", 7),
              ("SP2", 8), ("ST1", 9), ("ST2", 10), ("CDP", 11), ("LOP", 12), ("TL1", 13), ("DOG", 14),
              ("MD0", 15), ("EMG", 16)],
    "cn1x": [("SON", 0), ("LSP", 1), ("LSN", 2), ("TL", 3), ("PC", 4), ("RES", 5), ("CR", 6), ("SP1", 7),
             ("SP2", 8), ("ST1", 9), ("ST2", 10), ("CDP", 11), ("LOP", 12), ("TL1", 13), ("DOG", 14),
             ("MD0", 15), ("DI0", 16), ("DI1", 17), ("DI2", 18), ("DI3", 19), ("TSTP", 20), ("EMG", 31)],
}
OUTPUT_SIGNALS = {
    "cn1": [("RD", 0), ("SA", 1), ("ZSP", 2), ("TLC", 3), ("INP", 4), ("ALM", 5), ("WNG", 6), ("MBR", 7)],
    "cn1ab": [("RD", 0), ("SA", 1), ("ZSP", 2), ("TLC", 3), ("INP", 4), ("ALM", 5), ("WNG", 6), ("BWNG", 7),
              ("MBR", 8), ("DBR", 9)],
    "cn1x": [("RD", 0), ("SA", 1), ("ZSP", 2), ("TLC", 3), ("INP", 4), ("ALM", 5), ("WNG", 6), ("BWNG", 7),
             ("MBR", 8), ("DBR", 9), ("MEND", 10), ("CPO", 11), ("ZP", 12), ("PUS", 13)],
}

# Signal codes that the kinds 1 to 4 and 8 report for their points, and the names shown.
SIGNAL_INFO = [("I01", "SON"), ("I02", "LSP"), ("I03", "LSN"), ("I04", "TL"), ("I05", "PC"),
               ("I06", "RES"), ("I07", "CR"), ("I08", "SP1"), ("I09", "SP2"), ("I10", "ST1"),
               ("I11", "ST2"), ("I12", "EMG"), ("I13", "TLC"), ("I14", "LOP"),
               ("O01", "RD"), ("O02", "SA"), ("O03", "ZSP"), ("O04", "TLC"), ("O05", "INP"),
               ("O06", "ALM"), ("O07", "WNG"), ("O08", "MBR"), ("O09", "DB")]


def pin_map(pins):
    return b"".join(fixed(f"{name:<7}{word:<3}{bit:<2}", 14) for name, word, bit in pins)


def signal_map(signals):
    return b"".join(fixed(f"{name:<4}{bit:<2}", 8) for name, bit in signals)


def write_maps(ctx):
    files = {}
    for g in INPUT_PINS:
        files[f"dip{g}.map"] = pin_map(INPUT_PINS[g])
        files[f"dop{g}.map"] = pin_map(OUTPUT_PINS[g])
        # Every output pin can be forced; kind 13's fixed alarm pin CN1B-20 cannot.
        files[f"fop{g}.map"] = pin_map([p for p in OUTPUT_PINS[g] if p[0] != "CN1B-20"])
        files[f"dif{g}.map"] = signal_map(INPUT_SIGNALS[g])
        files[f"dof{g}.map"] = signal_map(OUTPUT_SIGNALS[g])
    for name, data in files.items():
        ctx.write_bytes(name, data)
    for index, prefix in [("dipmap.idx", "dip"), ("dopmap.idx", "dop"), ("fopmap.idx", "fop"),
                          ("difmap.idx", "dif"), ("dofmap.idx", "dof")]:
        ctx.write_bytes(index, b"".join(fixed(f"{prefix}{group(k)}.map", 14) for k in KINDS))
    ctx.write_bytes("didoinf.dat", b"".join(fixed(f"{code} {name}", 12) for code, name in SIGNAL_INFO))


def build(ctx):
    write_maps(ctx)
