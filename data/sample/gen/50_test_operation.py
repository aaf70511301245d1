"""The load pictures of the test windows, over1.wmf, over2.wmf and over3.wmf: a meter of
three segments, of which the picture for light load lights the first, for medium load the
first two and for heavy load all three."""
import importlib

# The metafile writer of the monitor pictures.
WmfWriter = importlib.import_module("30_monitor").WmfWriter
rgb = importlib.import_module("30_monitor").rgb

SEGMENTS = [rgb(0, 170, 0), rgb(230, 190, 0), rgb(210, 30, 30)]
DARK = rgb(208, 208, 208)
FRAME = rgb(32, 32, 96)


def load_picture(lit, label):
    w = WmfWriter(1200, 600, 1000)
    frame_pen = w.pen(FRAME, 16)
    thin_pen = w.pen(rgb(0, 0, 0), 0)
    background = w.brush(rgb(255, 255, 255))
    segment_brushes = [w.brush(c) for c in SEGMENTS]
    dark = w.brush(DARK)
    font = w.font(-110, "Arial", 700)

    w.select(frame_pen)
    w.select(background)
    w.rectangle(10, 10, 1190, 590)
    w.select(thin_pen)
    for i in range(3):
        left = 100 + i * 340
        w.select(segment_brushes[i] if i < lit else dark)
        # Each segment is taller than the one before it.
        w.polygon([(left, 420), (left + 300, 420), (left + 300, 300 - i * 90), (left, 360 - i * 90)])
    w.line(100, 440, 1080, 440)
    w.select(font)
    w.text(600, 470, label, rgb(0, 0, 0), align=6)  # centred, top
    return w.bytes()


def build(ctx):
    ctx.write_bytes("over1.wmf", load_picture(1, "0 - 5 %"))
    ctx.write_bytes("over2.wmf", load_picture(2, "6 - 30 %"))
    ctx.write_bytes("over3.wmf", load_picture(3, "31 % -"))
