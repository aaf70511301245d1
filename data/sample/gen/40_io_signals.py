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


# Function files: (name, automatic-ON parameter or "", bit, switched on by the initial
# assignment). Record n is function n, with code n.
INPUT_FUNCTIONS_7 = [
    ("SON   :Servo-on", "60", 0, False),
    ("LSP   :Forward rotation stroke end", "60", 1, False),
    ("LSN   :Reverse rotation stroke end", "60", 2, False),
    ("TL    :External torque limit selection", "60", 3, False),
    ("PC    :Proportional control", "60", 4, False),
    ("RES   :Reset", "", 0, False),
    ("CR    :Clear", "", 0, False),
    ("SP1   :Speed selection 1", "61", 0, False),
    ("SP2   :Speed selection 2", "61", 1, False),
    ("ST1   :Forward rotation start", "61", 2, False),
    ("ST2   :Reverse rotation start", "61", 3, False),
    ("CDP   :Gain changing", "61", 4, False),
    ("LOP   :Control change", "", 0, False),
    ("TL1   :Internal torque limit selection", "61", 5, True),
    ("DOG   :Proximity dog", "", 0, False),
    ("MD0   :Automatic/manual selection", "61", 6, False),
]
OUTPUT_FUNCTIONS_7 = [
    "RD    :Ready", "SA    :Speed reached", "ZSP   :Zero speed", "TLC   :Limiting torque",
    "INP   :In position", "ALM   :Trouble", "WNG   :Warning", "BWNG  :Battery warning",
    "MBR   :Electromagnetic brake interlock", "DBR   :Dynamic brake interlock",
]
INPUT_FUNCTIONS_13 = [(n, "64" if p == "60" else "65" if p == "61" else "", b, d)
                      for n, p, b, d in INPUT_FUNCTIONS_7] + [
    ("DI0   :Point table selection 0", "", 0, False),
    ("DI1   :Point table selection 1", "", 0, False),
    ("DI2   :Point table selection 2", "", 0, False),
    ("DI3   :Point table selection 3", "", 0, False),
    ("TSTP  :Temporary stop/restart", "65", 7, False),
]
OUTPUT_FUNCTIONS_13 = OUTPUT_FUNCTIONS_7 + [
    "MEND  :Travel completion", "CPO   :Rough match", "ZP    :Home position return completion",
    "PUS   :Temporary stop",
]

# Pin files: (pin, parameter, byte position 0 high / 1 low, initial function code).
INPUT_PIN_TABLE = {
    7: [("CN1A-8", 62, 0, 0x07), ("CN1B-5", 62, 1, 0x01), ("CN1B-7", 63, 0, 0x0D), ("CN1B-8", 63, 1, 0x08),
        ("CN1B-9", 64, 0, 0x09), ("CN1B-14", 64, 1, 0x06), ("CN1B-15", 65, 0, 0x0A), ("CN1B-16", 65, 1, 0x02),
        ("CN1B-17", 66, 0, 0x03), ("CN1A-19", 66, 1, 0x00)],
    13: [("CN1A-8", 66, 0, 0x07), ("CN1A-19", 66, 1, 0x0F), ("CN1B-5", 67, 0, 0x01), ("CN1B-7", 67, 1, 0x10),
         ("CN1B-8", 68, 0, 0x11), ("CN1B-9", 68, 1, 0x12), ("CN1B-14", 69, 0, 0x06), ("CN1B-15", 69, 1, 0x0A),
         ("CN1B-16", 70, 0, 0x02), ("CN1B-17", 70, 1, 0x03)],
}
OUTPUT_PIN_TABLE = {
    7: [("CN1A-18", 67, 0, 0x05), ("CN1B-4", 67, 1, 0x03), ("CN1B-6", 68, 0, 0x04), ("CN1B-18", 68, 1, 0x06),
        ("CN1B-19", 69, 0, 0x01), ("CN1A-19", 69, 1, 0x00)],
    13: [("CN1A-18", 71, 0, 0x0D), ("CN1A-19", 71, 1, 0x00), ("CN1B-4", 72, 0, 0x0B), ("CN1B-6", 72, 1, 0x0C),
         ("CN1B-18", 73, 0, 0x06), ("CN1B-19", 73, 1, 0x01)],
}


def function_file(functions):
    out = b""
    for n, f in enumerate(functions, start=1):
        name, param, bit, default = f if isinstance(f, tuple) else (f, "", 0, False)
        bit_text = f"{bit:<3}" if param else "   "
        out += fixed(f"{name:<38}{n:<3X}{param:<3}{bit_text}{'1' if default else '0'}", 50)
    return out


def pin_file(pins):
    return b"".join(fixed(f"{pin:<8}{param:<3}{pos:<3}{code:02X}", 18) for pin, param, pos, code in pins)


def write_tables(ctx):
    tables = {7: (INPUT_FUNCTIONS_7, OUTPUT_FUNCTIONS_7), 13: (INPUT_FUNCTIONS_13, OUTPUT_FUNCTIONS_13)}
    for kind, (inputs, outputs) in tables.items():
        ctx.write_bytes(f"difunc{kind:02d}.dat", function_file(inputs))
        ctx.write_bytes(f"dofunc{kind:02d}.dat", function_file(outputs))
        ctx.write_bytes(f"dipin{kind:02d}.dat", pin_file(INPUT_PIN_TABLE[kind]))
        ctx.write_bytes(f"dopin{kind:02d}.dat", pin_file(OUTPUT_PIN_TABLE[kind]))

    # Kinds 7 and 11 share their tables; the other kinds have none.
    def index(prefix_in, prefix_out):
        records = b""
        for k in KINDS:
            source = 13 if k == 13 else 7 if k in PIN_FUNCTION_KINDS else None
            text = f"{prefix_in}{source:02d}.dat".ljust(12) + " " + f"{prefix_out}{source:02d}.dat" if source else ""
            records += fixed(text, 27)
        return records
    ctx.write_bytes("funcdev.idx", index("difunc", "dofunc"))
    ctx.write_bytes("parapin.idx", index("dipin", "dopin"))


def build(ctx):
    write_maps(ctx)
    write_tables(ctx)
