#!/usr/bin/env python3
"""Builds the sample installation folder from the readable sources next to this script.

usage: build_sample.py OUTPUT_DIR

Text files are written in code page 932 with CR LF line ends; fixed-length record files are
padded exactly. Each module in gen/ builds the files of one part of the system.
"""
import importlib.util
import pathlib
import shutil
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE / "gen"))
import sample_lib  # noqa: E402


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = pathlib.Path(sys.argv[1])
    if out.exists():
        shutil.rmtree(out)
    out.mkdir(parents=True)
    ctx = sample_lib.Context(HERE, out)
    for module_path in sorted((HERE / "gen").glob("[0-9]*.py")):
        spec = importlib.util.spec_from_file_location(module_path.stem, module_path)
        module = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(module)
        module.build(ctx)
    ctx.finish()


if __name__ == "__main__":
    main()
