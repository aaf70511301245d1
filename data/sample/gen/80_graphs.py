"""The waveform graphs: the analog quantity table anainf.dat, the channel presets
(setdido.dat, setana.dat, settrig.dat, overdido.dat, overana.dat, overtrig.dat) and the
trigger edge pictures triup.wmf and tridown.wmf.

The pictures are drawn with the metafile writer of the monitor tables' module.
"""
import importlib.util
import pathlib

from sample_lib import KINDS, fixed

_spec = importlib.util.spec_from_file_location("monitor_tables", pathlib.Path(__file__).with_name("30_monitor.py"))
_monitor = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_monitor)
WmfWriter, rgb = _monitor.WmfWriter, _monitor.rgb

CLASSIC = {1, 2, 3, 8}
STREAM_KIND = 4

# Code, name, unit, full scale. The names of the codes 80, 81, 84, 85 and 86 are those of
# the waveform window's default quantities (display texts 0613 to 0617).
QUANTITIES = [
    ("80", "Speed", "r/min", 3000),
    ("81", "Torque", "%", 300),
    ("82", "Speed cmd", "r/min", 3000),
    ("83", "Bus volt.", "V", 500),
    ("84", "Current", "%", 300),
    ("85", "Load", "%", 300),
    ("86", "Droop", "pulse", 10000),
]

# Signal names of each kind's lists: the amplifier's names (three characters and a blank)
# for the kinds that report them, the map files' names for the others.
AMPLIFIER_SIGNALS = {"SON": "SON ", "ST1": "ST1 ", "EMG": "EMG ", "RD": "RD  ", "ALM": "ALM ", "ZSP": "ZSP ",
                     "TLC": "TLC ", "PF": "PF  "}
MAP_SIGNALS = {"SON": "SON ", "ST1": "ST1 ", "EMG": "EMG ", "RD": "RD  ", "ALM": "ALM ", "ZSP": "ZSP ",
               "TLC": "TLC ", "PF": "INP "}

# Per preset: the four digital signals, the two quantity codes, the time span by kind group
# (classic, stream kind, others), the trigger signal, position and edge.
PRESETS = {
    "set": (["SON", "RD", "ALM", "ZSP"], ["80", "81"], (500, 3000, 250), "SON", 0, 0),
    "over": (["ALM", "TLC", "PF", "RD"], ["81", "84"], (2000, 3000, 1000), "ALM", 2, 0),
}


def span_for(kind, spans):
    classic, stream, other = spans
    return classic if kind in CLASSIC else stream if kind == STREAM_KIND else other


def preset_files(prefix, preset):
    signals, codes, spans, trigger, position, edge = preset
    dido, ana, trig = b"", b"", b""
    for kind in KINDS:
        names = AMPLIFIER_SIGNALS if kind in CLASSIC or kind == STREAM_KIND else MAP_SIGNALS
        dido += fixed("".join(names[s] for s in signals), 18)
        ana += fixed("".join(f"{c:<3}" for c in codes) + f"{span_for(kind, spans):<4}", 12)
        trig += fixed(names[trigger] + f"{position:02d}{edge:02d}", 10)
    return {f"{prefix}dido.dat": dido, f"{prefix}ana.dat": ana, f"{prefix}trig.dat": trig}


def edge_picture(rising):
    """A step between two levels with an arrow on its edge."""
    w = WmfWriter(400, 300, 1000)
    trace = w.pen(rgb(0, 0, 0), 20)
    arrow = w.brush(rgb(200, 40, 40))
    low, high = 240, 60
    start, end = (low, high) if rising else (high, low)
    w.select(trace)
    w.polyline([(40, start), (200, start), (200, end), (360, end)])
    w.select(arrow)
    tip, base = (110, 170) if rising else (190, 130)
    w.polygon([(200, tip), (160, base), (240, base)])
    return w.bytes()


def build(ctx):
    ctx.write_bytes("anainf.dat", b"".join(
        fixed(f"{code:<3}{name:<24}{unit:<6}{scale:<6}", 41) for code, name, unit, scale in QUANTITIES))
    for prefix, preset in PRESETS.items():
        for name, data in preset_files(prefix, preset).items():
            ctx.write_bytes(name, data)
    ctx.write_bytes("triup.wmf", edge_picture(True))
    ctx.write_bytes("tridown.wmf", edge_picture(False))
