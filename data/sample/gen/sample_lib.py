"""Helpers shared by the sample-installation generators."""
import pathlib

KINDS = range(1, 14)


def cp932(text):
    return text.encode("cp932")


def fixed(text, length):
    """A fixed-length record: the text padded with blanks to length - 2 bytes, then CR LF."""
    raw = cp932(text) if isinstance(text, str) else text
    if len(raw) > length - 2:
        raise ValueError(f"{text!r} is longer than {length - 2} bytes")
    return raw + b" " * (length - 2 - len(raw)) + b"\r\n"


def parse_kinds(spec):
    """'*' = all kinds; '1-3,8' = kinds 1, 2, 3 and 8."""
    if spec == "*":
        return set(KINDS)
    kinds = set()
    for part in spec.split(","):
        if "-" in part:
            a, b = part.split("-")
            kinds.update(range(int(a), int(b) + 1))
        else:
            kinds.add(int(part))
    return kinds


class Context:
    def __init__(self, source, out):
        self.source = pathlib.Path(source)
        self.out = pathlib.Path(out)
        # Command records per kind: key -> (code, data number, second number, extra).
        self.commands = {k: {} for k in KINDS}

    def write_bytes(self, name, data):
        (self.out / name).write_bytes(data)

    def write_lines(self, name, lines):
        self.write_bytes(name, b"".join(cp932(l) + b"\r\n" for l in lines))

    def fragment_lines(self, folder):
        """The lines of every fragment in src/<folder>, in file-name order; '#' lines and
        blank lines are left out."""
        lines = []
        for path in sorted((self.source / "src" / folder).glob("*.txt")):
            for line in path.read_text(encoding="utf-8").splitlines():
                if line.strip() and not line.startswith("#"):
                    lines.append(line)
        return lines

    def add_command(self, kinds, key, code, data_number, second="00", extra=""):
        for k in parse_kinds(kinds) if isinstance(kinds, str) else kinds:
            self.commands[k][key] = (code, data_number, second, extra)

    def finish(self):
        """Writes command.idx and command.dat: each kind's records consecutive, in key order."""
        idx, dat = b"", b""
        n = 0
        for k in KINDS:
            first = n + 1
            for key in sorted(self.commands[k]):
                code, dnum, second, extra = self.commands[k][key]
                rec = f"{key} {code} {dnum} {second}{extra:<6}"
                assert len(rec) == 19, rec
                dat += rec.encode("ascii") + b"\r\n"
                n += 1
            last = n
            idx += f"{first:05d} {last:05d}".encode("ascii") + b"\r\n"
        self.write_bytes("command.idx", idx)
        self.write_bytes("command.dat", dat)
