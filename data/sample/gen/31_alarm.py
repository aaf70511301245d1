"""The alarm message files and their index alarmmsg.idx."""
from sample_lib import KINDS, cp932, fixed

CLASSIC = {1, 2, 3, 8}

# Alarm number, display code, name, message lines. The record of "37" gives the heading of
# the parameter-error list and the prefixes of its entries.
CLASSIC_ALARMS = [
    ("10", "AL.10", "Undervoltage", ["The main circuit voltage fell too low.",
                                     "Check the power supply and its wiring."]),
    ("12", "AL.12", "Memory error 1", ["The amplifier's memory failed its check."]),
    ("16", "AL.16", "Encoder error 1", ["No data came from the encoder.",
                                        "Check the encoder cable and its connector."]),
    ("20", "AL.20", "Encoder error 2", ["The encoder data were corrupted."]),
    ("24", "AL.24", "Ground fault", ["A ground fault was found at the motor output."]),
    ("30", "AL.30", "Regenerative error", ["The regenerative power exceeded its limit."]),
    ("31", "AL.31", "Overspeed", ["The motor speed exceeded the allowed speed."]),
    ("32", "AL.32", "Overcurrent", ["The output current exceeded its limit."]),
    ("33", "AL.33", "Overvoltage", ["The main circuit voltage rose too high."]),
    ("37", "AL.37", "Parameter error", ["These parameters are out of range:", "  Parameter Pr",
                                        "  Position parameter Ps", "  Special parameter Sp"]),
    ("50", "AL.50", "Overload 1", ["The load exceeded the overload curve.",
                                   "Reduce the load or the duty cycle,",
                                   "or choose a larger motor."]),
    ("51", "AL.51", "Overload 2", ["The motor was locked under load."]),
    ("52", "AL.52", "Error excessive", ["The position error exceeded its limit."]),
    ("8E", "AL.8E", "Serial comm. error", ["The serial link to the computer failed."]),
]

NEWER_ALARMS = [
    ("10", "E.10", "Undervoltage", ["The main circuit voltage fell too low."]),
    ("16", "E.16", "Encoder error", ["No data came from the encoder."]),
    ("31", "E.31", "Overspeed", ["The motor speed exceeded the allowed speed."]),
    ("32", "E.32", "Overcurrent", ["The output current exceeded its limit."]),
    ("37", "E.37", "Parameter error", ["These parameters are out of range:", "  Parameter No.",
                                       "  Flagged parameter No."]),
    ("50", "E.50", "Overload", ["The load exceeded the overload curve."]),
]


def message_file(alarms):
    out = b""
    for number, display, name, lines in alarms:
        head = number.ljust(3) + f"{len(lines):2d}" + display.ljust(9) + name.ljust(23)
        assert len(head) == 37, head
        out += fixed(head + lines[0], 129)
        for line in lines[1:]:
            # Continuation records carry no alarm number.
            out += fixed(" " * 37 + line, 129)
    return out


def build(ctx):
    ctx.write_bytes("alarm1.dat", message_file(CLASSIC_ALARMS))
    ctx.write_bytes("alarm2.dat", message_file(NEWER_ALARMS))
    ctx.write_bytes("alarmmsg.idx", b"".join(
        fixed("alarm1.dat" if k in CLASSIC else "alarm2.dat", 14) for k in KINDS))
