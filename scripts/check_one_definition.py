#!/usr/bin/env python3
"""Refuses a class defined twice under one name in one program.

Two classes of the same qualified name linked into one executable break the one-definition
rule: the linker keeps one of their member functions and drops the other without a word, so
a build may run code that its source does not show. This check reads the sources, collects
every class, struct and enum defined at namespace scope outside an anonymous namespace, and
fails when a name is defined in more than one place of the same program: the libraries with
the tool and the simulated amplifier, and each test folder together with them.

Usage: check_one_definition.py SOURCE_DIR
"""

import pathlib
import re
import sys

LIBRARY_FOLDERS = ["platform", "core", "window_kit", "parameters", "monitoring", "io_signals",
                   "test_operation", "position_tables", "programs", "graphs", "tools/ampsim",
                   "app", "tests/support"]

TOKEN = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\])*"|\'(?:\\.|[^\'\\])*\'|[{};]|[^{};"\'/]+|/',
                   re.S)
NAMESPACE = re.compile(r'\bnamespace\s*([\w:]*)\s*$')
TYPE = re.compile(r'(?:^|[\s>])(?:class|struct|enum\s+class|enum\s+struct|enum|union)\s+'
                  r'(?:\[\[[^\]]*\]\]\s*)?(\w+)\s*(?:final\s*)?(?::[^{]*)?$')


def definitions(path):
    """Yields (qualified name, line) for every named type defined at namespace scope."""
    text = path.read_text(encoding="utf-8", errors="replace")
    # Preprocessor lines carry no braces that matter and may hold stray quotes.
    text = re.sub(r'^[ \t]*#[^\n]*', lambda m: " " * len(m.group(0)), text, flags=re.M)
    stack = []  # one entry per open brace: ("ns", name), ("anon",) or ("other",)
    pending = ""
    offset = 0
    for token in TOKEN.finditer(text):
        piece = token.group(0)
        offset = token.start()
        if piece.startswith("//") or piece.startswith("/*"):
            continue
        if piece.startswith('"') or piece.startswith("'"):
            pending += " x "
            continue
        if piece == ";":
            pending = ""
        elif piece == "}":
            if stack:
                stack.pop()
            pending = ""
        elif piece == "{":
            head = " ".join(pending.split())
            pending = ""
            names = [entry[1] for entry in stack if entry[0] == "ns"]
            at_namespace_scope = all(entry[0] == "ns" for entry in stack)
            ns = NAMESPACE.search(head)
            if ns:
                stack.append(("ns", ns.group(1)) if ns.group(1) else ("anon",))
                continue
            kind = TYPE.search(head)
            if kind and at_namespace_scope and "(" not in head.split(kind.group(1))[0][-40:]:
                qualified = "::".join(part for part in names + [kind.group(1)] if part)
                yield qualified, text.count("\n", 0, offset) + 1
            stack.append(("other",))
        else:
            pending += piece


def collect(root, folders):
    found = {}
    for folder in folders:
        base = root / folder
        if not base.is_dir():
            continue
        for path in sorted(base.glob("*.h")) + sorted(base.glob("*.cpp")):
            for name, line in definitions(path):
                found.setdefault(name, []).append(f"{path.relative_to(root)}:{line}")
    return found


def report(found, label):
    repeats = {name: places for name, places in found.items() if len(places) > 1}
    for name, places in sorted(repeats.items()):
        print(f"{label}: {name} is defined more than once: {', '.join(places)}")
    return bool(repeats)


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    program = collect(root, LIBRARY_FOLDERS)
    failed = report(program, "program")
    for folder in sorted((root / "tests").iterdir()):
        if not folder.is_dir() or folder.name == "support":
            continue
        merged = {name: list(places) for name, places in program.items()}
        for name, places in collect(root, [f"tests/{folder.name}"]).items():
            merged.setdefault(name, []).extend(places)
        # Repeats among the libraries alone have been reported once already.
        own = {name: places for name, places in merged.items()
               if len(places) > len(program.get(name, [])) and len(places) > 1}
        failed |= report(own, f"tests/{folder.name}")
    if failed:
        return 1
    print(f"one definition per name: {len(program)} types checked")
    return 0


if __name__ == "__main__":
    sys.exit(main())
