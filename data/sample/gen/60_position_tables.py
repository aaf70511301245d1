"""Checks the command groups of the position data tables.

The records themselves come from src/commands/60_position_tables.txt (read with every other
fragment by 10_core). The tables address their rows through the data number: a read of
block 5 sends the column's code with data number 05. The simulated amplifier resolves a
request to the key with that code whose data number is the largest at or below the
request's, so any other key of the same kind with one of these codes would take rows of a
table for itself. This module fails the build when that happens, and when a group does not
have the number of records its window loads.
"""

# Group -> (kinds, records). The windows refuse a longer group; a shorter one leaves
# entries missing.
GROUPS = {"28": ((3, 8), 22), "30": ((3, 8), 26), "31": ((3, 8), 9), "43": ((7, 11), 14)}

# The keys whose code is sent with a row number: the reads, the writes and the refused-entry
# lists (which run upwards from their own data numbers).
ROW_KEYS = {
    "28": ["2802", "2803", "2804", "2805", "2806", "2807", "2816", "2817", "2818"],
    "30": ["3003", "3004", "3005", "3006", "3014", "3015", "3016", "3017", "3022", "3023",
           "3024", "3025"],
    "43": [f"43{n:02d}" for n in range(2, 14)],
}


def build(ctx):
    for group, (kinds, size) in GROUPS.items():
        for kind in kinds:
            keys = [k for k in ctx.commands[kind] if k.startswith(group)]
            if len(keys) != size:
                raise SystemExit(f"kind {kind}: group {group} has {len(keys)} records, not {size}")
    for group, row_keys in ROW_KEYS.items():
        for kind in GROUPS[group][0]:
            table = ctx.commands[kind]
            codes = {table[k][0] for k in row_keys}
            for key, (code, _dnum, _second, _extra) in table.items():
                if code in codes and key[:2] not in GROUPS:
                    raise SystemExit(f"kind {kind}: key {key} uses code {code} of the group {group} rows")
