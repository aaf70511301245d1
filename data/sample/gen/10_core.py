"""Settings, selection lists, texts, messages, menus, bit positions and the core's commands."""
from sample_lib import KINDS, fixed

KIND_NAMES = ["TRV-A100", "TRV-A200", "TRV-A300P", "TRV-S400", "TRV-B500", "TRV-B600",
              "TRV-N700", "TRV-A800P", "TRV-N900", "TRV-C1000", "TRV-N1100", "TRV-C1200",
              "TRV-X1300"]

# Bit numbers per kind: status/pattern bit, bits 2 and 3, forward start, reverse start,
# the second read bit.
BIT_POSITIONS = {k: (0, 4, 5, 1, 2, 3) for k in KINDS}
BIT_POSITIONS.update({4: (0, 6, 7, 1, 2, 8), 7: (1, 8, 9, 2, 3, 10), 11: (1, 8, 9, 2, 3, 10),
                      13: (2, 12, 13, 4, 5, 14)})


def build(ctx):
    ctx.write_lines("sysfix.dat", ["01", "01", "01", "00"])
    ctx.write_lines("stafix.dat", ["00"])
    ctx.write_lines("macsts.dat", ["0"])
    ctx.write_lines("autoope.dat", ["0", ""])
    ctx.write_bytes("kindsdsp.dat", b"".join(fixed(n, 16) for n in KIND_NAMES))
    ctx.write_bytes("bolatdsp.dat", b"".join(fixed(b, 7) for b in ["9600", "19200", "38400", "4800"]))
    ctx.write_bytes("portdsp.dat", b"".join(fixed(p, 6) for p in ["AUTO", "TTY1", "TTY2", "TTY3", "TTY4"]))
    ctx.write_bytes("stadisp.dat", b"".join(fixed(f"{s:02d}", 4) for s in range(32)))
    ctx.write_lines("clsdisp.dat", ["Standard", "Brake", "Multi-axis", "Special"])
    ctx.write_bytes("bitpos.dat", b"".join(
        fixed("".join(f"{b:<3d}" for b in BIT_POSITIONS[k]), 20) for k in KINDS))
    ctx.write_lines("menuinf.dat", ctx.fragment_lines("menu"))
    ctx.write_lines("dispchr.dat", ctx.fragment_lines("dispchr"))
    ctx.write_lines("message.dat", ctx.fragment_lines("message"))
    ctx.write_lines("syshelp.dat", ctx.fragment_lines("syshelp"))
    for line in ctx.fragment_lines("commands"):
        fields = line.split()
        ctx.add_command(*fields)
