"""A sample step program in the installation folder."""

SAMPLE_PROGRAM = [
    "TIMES(2)",
    "STC(200)",
    "SPN(500)",
    "MOV(10000)",
    "TIM(1)",
    "MOV(-10000)",
    "SYNC(99)",
]


def build(ctx):
    ctx.write_lines("sample.prg", SAMPLE_PROGRAM)
