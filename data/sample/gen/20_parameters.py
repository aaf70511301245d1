"""The parameter tables: paramet.idx, paramet.dat and paradef.dat for every model kind.

paramet.dat holds the records of the kinds one after the other. A record is the parameter
number with its applicability letters (class N/B/M/S, subtype R/P), the name, the unit, the
setting range ("h" at the end for a hexadecimal range) and the initial value as the grid
shows it. The kinds 1, 2, 3 and 8 have variants: the records that apply to fewer classes or
to one subtype come before the record that applies to the rest.

The simulated amplifier builds its parameter store from these same tables: a hexadecimal
range means a value shown as hex text, the decimals of the range give the decimal places,
the special parameters of paradef.dat are hex values padded with "F", a name starting with
"Manufacturer setting" is never shown or written on the kinds that hide by attribute.
"""
from sample_lib import KINDS, fixed

# Parameter count (numbers 0 .. count-1) and the block-setting parameter of each kind.
COUNTS = {1: 80, 2: 48, 3: 80, 4: 60, 5: 64, 6: 44, 7: 72, 8: 40, 9: 32, 10: 30, 11: 36, 12: 32, 13: 120}
BLOCK = {1: 19, 2: 40, 3: 20, 8: 20, 4: 12, 6: 40}
# Special parameters: hex values padded with "F" (station number, point-table selection).
SPECIAL = {5: (40,), 7: (30, 31), 9: (25,), 11: (30,), 12: (25,), 13: (30, 31)}

# The common catalogue: name, unit, range, initial value.
BASE = [
    ("Control mode", "", "0000-0015h", "0000"),
    ("Regenerative option", "", "0000-0032h", "0000"),
    ("Function selection A-1", "", "0000-1111h", "0000"),
    ("Electronic gear numerator", "", "1-65535", "1"),
    ("Electronic gear denominator", "", "1-65535", "1"),
    ("In-position range", "pulse", "0-10000", "100"),
    ("Position loop gain 1", "rad/s", "4-1000", "35"),
    ("Position command accel/decel", "ms", "0-20000", "3"),
    ("Internal speed 1", "r/min", "0-9000", "100"),
    ("Internal speed 2", "r/min", "0-9000", "500"),
    ("Internal speed 3", "r/min", "0-9000", "1000"),
    ("Acceleration time constant", "ms", "0-20000", "0"),
    ("Deceleration time constant", "ms", "0-20000", "0"),
    ("S-pattern time constant", "ms", "0-1000", "0"),
    ("Torque limit", "%", "0.0-100.0", "100.0"),
    ("Alarm history clear", "", "0000-0001h", "0000"),
    ("Analog speed command max.", "r/min", "0-50000", "0"),
    ("Analog torque command max.", "%", "0.0-1000.0", "100.0"),
    ("Load inertia ratio", "times", "0.0-300.0", "7.0"),
    ("Auto tuning response", "", "1-32", "12"),
    ("Function selection C-1", "", "0000-0012h", "0000"),
    ("Speed loop gain 1", "rad/s", "20-8000", "823"),
    ("Speed integral compensation", "ms", "1.0-1000.0", "33.7"),
    ("Speed differential comp.", "", "0-1000", "980"),
    ("Machine resonance filter 1", "Hz", "100-4500", "4500"),
    ("Notch shape selection", "", "0000-0033h", "0000"),
    ("Low-pass filter", "rad/s", "100-18000", "3141"),
    ("Feed-forward gain", "%", "0-100", "0"),
    ("Analog speed command offset", "mV", "-999-999", "0"),
    ("Analog torque command offset", "mV", "-999-999", "0"),
    ("Analog monitor 1 output", "", "0000-000Bh", "0000"),
    ("Analog monitor 2 output", "", "0000-000Bh", "0001"),
    ("Analog monitor 1 offset", "mV", "-999-999", "0"),
    ("Analog monitor 2 offset", "mV", "-999-999", "0"),
    ("Zero speed", "r/min", "0-10000", "50"),
    ("Excess error alarm level", "rev", "1-1000", "3"),
    ("Electromagnetic brake delay", "ms", "0-1000", "0"),
    ("Encoder output pulses", "pulse/rev", "1-65535", "4000"),
    ("Internal torque limit 2", "%", "0.0-100.0", "100.0"),
    ("Function selection C-2", "", "0000-1111h", "0000"),
    ("Function selection C-3", "", "0000-0011h", "0000"),
    ("Gain changing selection", "", "0000-0014h", "0000"),
    ("Gain changing condition", "kpps", "0-9999", "10"),
    ("Gain changing time constant", "ms", "0-100", "1"),
    ("Position loop gain 2", "rad/s", "1-2000", "25"),
    ("Speed loop gain 2", "rad/s", "20-50000", "1166"),
    ("Speed integral comp. 2", "ms", "0.1-1000.0", "20.0"),
    ("Vibration suppression freq.", "Hz", "0.1-100.0", "100.0"),
    ("Vibration suppression res.", "Hz", "0.1-100.0", "100.0"),
    ("Machine resonance filter 2", "Hz", "100-4500", "4500"),
    ("Analog command filter", "ms", "0.00-20.00", "0.50"),
    ("Overload warning level", "%", "0-100", "90"),
    ("Torque offset", "%", "-10.00-10.00", "0.00"),
    ("Speed command offset", "V", "-1.000-1.000", "0.000"),
    ("Internal speed 4", "r/min", "0-9000", "200"),
    ("Internal speed 5", "r/min", "0-9000", "300"),
    ("Internal speed 6", "r/min", "0-9000", "500"),
    ("Internal speed 7", "r/min", "0-9000", "800"),
    ("Home position return type", "", "0000-0112h", "0010"),
    ("Home position return speed", "r/min", "0-9000", "500"),
    ("Manufacturer setting", "", "0000-FFFFh", "0000"),
    ("Manufacturer setting", "", "0000-FFFFh", "0000"),
    ("Creep speed", "r/min", "0-9000", "10"),
    ("Home position shift distance", "um", "0-65535", "0"),
    ("Home position return accel.", "ms", "0-20000", "0"),
    ("Input signal device 1", "", "0000-3F3Fh", "0303"),
    ("Input signal device 2", "", "0000-3F3Fh", "0504"),
    ("Input signal device 3", "", "0000-3F3Fh", "0706"),
    ("Input signal device 4", "", "0000-3F3Fh", "0008"),
    ("Input signal device 5", "", "0000-3F3Fh", "0A0A"),
    ("Input signal device 6", "", "0000-3F3Fh", "0B0B"),
    ("Output signal device 1", "", "0000-001Fh", "0004"),
    ("Output signal device 2", "", "0000-001Fh", "0005"),
    ("Output signal device 3", "", "0000-001Fh", "0002"),
    ("Output signal device 4", "", "0000-001Fh", "0003"),
    ("Stroke limit warning", "", "0000-0001h", "0000"),
    ("Software limit +", "um", "-99999-99999", "0"),
    ("Software limit -", "um", "-99999-99999", "0"),
    ("Position range output +", "um", "-99999-99999", "0"),
    ("Position range output -", "um", "-99999-99999", "0"),
]

# Kind 13 needs more: point-table and positioning settings.
EXTRA = []
for n in range(1, 9):
    EXTRA.append((f"Point table position {n}", "um", "-99999-99999", str(n * 1000)))
    EXTRA.append((f"Point table speed {n}", "r/min", "0-9000", str(100 * n)))
EXTRA += [
    ("Point table dwell time", "ms", "0-20000", "0"),
    ("Backlash compensation", "pulse", "0-32000", "0"),
    ("Position smoothing filter", "ms", "0.0-500.0", "0.0"),
    ("Torque command filter", "ms", "0.00-10.00", "0.00"),
    ("Station response delay", "ms", "0-1000", "0"),
    ("Communication time-out", "s", "0.0-25.5", "0.0"),
    ("Encoder pulse multiplier", "", "0000-0003h", "0000"),
    ("Dynamic brake selection", "", "0000-0002h", "0000"),
    ("Servo lock selection", "", "0000-0001h", "0000"),
    ("Brake release delay", "ms", "0-1000", "100"),
    ("Model loop gain", "rad/s", "1.0-2000.0", "15.0"),
    ("Friction compensation", "%", "0.0-50.0", "0.0"),
    ("Disturbance observer gain", "%", "0-100", "0"),
    ("Deviation counter clear", "", "0000-0002h", "0000"),
    ("Speed limit", "r/min", "0-9000", "3000"),
    ("Function selection D-1", "", "0000-2111h", "0000"),
    ("Function selection D-2", "", "0000-0111h", "0000"),
    ("Alarm detection selection", "", "0000-0011h", "0000"),
    ("Power failure detection time", "ms", "10-200", "20"),
    ("Overspeed alarm level", "r/min", "0-10000", "0"),
    ("Encoder cable length", "m", "0-50", "10"),
    ("Temperature warning level", "deg C", "0.0-80.0", "70.0"),
    ("Display selection at power-on", "", "0000-0018h", "0000"),
    ("Status display at power-on", "", "0000-0001h", "0000"),
]

STATION_NUMBER = ("Station number", "", "00-1Fh", "0")
POINT_SELECT = ("Point table selection", "", "0-Fh", "0")
OPERATION_MODE = ("Operation mode", "", "0000-0011h", "0000")


def block_entry(kind):
    if kind == 4:
        return ("Parameter block", "", "000-00Eh", "000")
    return ("Parameter block", "", "0000-000Eh", "0000")


def three_digit_hex(entry):
    """Kind 4 shows hex values with three digits: its hex ranges and values have three."""
    name, unit, rng, init = entry
    if not rng.endswith("h"):
        return entry
    lo, hi = rng[:-1].split("-")
    return (name, unit, f"{lo[-3:]}-{hi[-3:]}h", init[-3:])


def kind_entries(kind):
    """The parameters 0 .. count-1 of the kind, before variants."""
    catalogue = BASE + EXTRA
    entries = list(catalogue[:COUNTS[kind]])
    if kind in (3, 8):
        entries[2] = OPERATION_MODE
    if kind in BLOCK:
        entries[BLOCK[kind]] = block_entry(kind)
    else:
        entries[19] = block_entry(kind)
    for number, entry in zip(SPECIAL.get(kind, ()), (STATION_NUMBER, POINT_SELECT)):
        entries[number] = entry
    if kind == 6:
        entries[20] = ("Manufacturer setting", "", "0000-FFFFh", "0000")
        entries[21] = ("Manufacturer setting", "", "0000-FFFFh", "0000")
    if kind == 4:
        entries = [three_digit_hex(e) for e in entries]
    return entries


def letters_records(kind):
    """(number field, name, unit, range, initial) for every record of the kind."""
    entries = kind_entries(kind)
    records = []
    for number, (name, unit, rng, init) in enumerate(entries):
        if kind in (1, 2):
            if number == 0:
                records.append((f"{number}S", name, unit, rng, "0002"))
            if number == 36 and number < len(entries):
                records.append((f"{number}B", "Electromagnetic brake delay", "ms", "0-1000", "100"))
            if number == 5:
                records.append((f"{number}M", name, unit, rng, "50"))
            records.append((f"{number}N" + ("BM" if number == 0 else ""), name, unit, rng, init))
        elif kind in (3, 8):
            if number in (8, 9, 10):
                records.append((f"{number}NR", name, unit, rng, init))
                p = number - 7
                records.append((f"{number}NP", f"Point table speed {p}", "r/min", "0-9000", str(200 * p)))
            elif number == 36 and kind == 3:
                records.append((f"{number}BRP", "Electromagnetic brake delay", "ms", "0-1000", "100"))
                records.append((f"{number}NRP", name, unit, rng, init))
            else:
                records.append((f"{number}NRP", name, unit, rng, init))
        else:
            records.append((f"{number}", name, unit, rng, init))
    return records


def record_bytes(rec):
    field, name, unit, rng, init = rec
    assert len(field) <= 6 and len(name) <= 29 and len(unit) <= 15 and len(rng) <= 13 and len(init) <= 6, rec
    text = f"{field:<6}{name:<29}{unit:<15}{rng:<13}{init:<6}"
    return fixed(text, 71)


def build(ctx):
    idx, dat, definitions = b"", b"", b""
    next_record = 1
    for kind in KINDS:
        records = letters_records(kind)
        idx += fixed(f"{next_record:>5}", 7)
        dat += b"".join(record_bytes(r) for r in records)
        next_record += len(records)
        special = "".join(f"{n:<3}" for n in SPECIAL.get(kind, ()))
        # The offline count names the last parameter number: the grid of initial values has
        # a row for each number from 0 to it.
        definitions += fixed(f"{COUNTS[kind] - 1:<3}{special:<6}", 11)
    ctx.write_bytes("paramet.idx", idx)
    ctx.write_bytes("paramet.dat", dat)
    ctx.write_bytes("paradef.dat", definitions)
