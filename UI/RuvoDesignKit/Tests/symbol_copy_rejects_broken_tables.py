#!/usr/bin/env python3
"""Runs the symbol copy on scratch copies of the symbol table, each with one fault, and expects it to stop.

    symbol_copy_rejects_broken_tables.py <bundle_symbols.py> <Resources folder> <SFSymbol.cpp>
"""

import json
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path


def edit_table(change):
    def apply(folder):
        path = folder / "Symbols.json"
        table = json.loads(path.read_text(encoding="utf-8"))
        change(table)
        path.write_text(json.dumps(table), encoding="utf-8")
    return apply


def remove(relative):
    return lambda folder: (folder / relative).unlink()


# Name, fault, a fragment the report must hold (None: the table is sound and the copy must succeed).
CASES = [
    ("sound table", lambda folder: None, None),
    ("a symbol without an entry", edit_table(lambda table: table.pop("trash")), "the symbol trash has no entry"),
    ("a symbol outside the list", edit_table(lambda table: table.__setitem__("xmark.circle", "window-close-symbolic")),
     "xmark.circle is not a symbol of the list"),
    ("an icon the theme lacks", edit_table(lambda table: table.__setitem__("trash", "no-such-icon-symbolic")),
     "has no icon no-such-icon-symbolic"),
    ("a file of ours that is missing", remove("Symbols/sparkles.2.svg"), "no file Symbols/sparkles.2.svg"),
    ("a path out of the folder", edit_table(lambda table: table.__setitem__("tray", "../Colors.svg")),
     "no file ../Colors.svg"),
    ("an icon name with a path", edit_table(lambda table: table.__setitem__("trash", "../../etc/passwd")),
     "is not an icon name"),
    ("a duplicate symbol", lambda folder: (folder / "Symbols.json").write_text('{"trash": "a", "trash": "b"}'),
     "appears twice"),
]


def main():
    script, resources, cases = (Path(argument) for argument in sys.argv[1:4])
    failures = []
    for name, fault, expected in CASES:
        with tempfile.TemporaryDirectory() as scratch:
            folder = Path(scratch) / "Resources"
            shutil.copytree(resources, folder)
            fault(folder)
            output = Path(scratch) / "bundle"
            result = subprocess.run(
                [sys.executable, str(script), "--table", str(folder / "Symbols.json"), "--cases", str(cases),
                 "--resources", str(folder), "--theme", "/usr/share/icons/Adwaita",
                 "--licence", "/usr/share/doc/adwaita-icon-theme/copyright", "--output", str(output),
                 "--stamp", str(Path(scratch) / "stamp")],
                capture_output=True, text=True, check=False)
            if expected is None:
                copied = sorted(path.name for path in (output / "Symbols").glob("*.svg"))
                licence = output / "Symbols/Adwaita-COPYING"
                if result.returncode != 0 or "trash.svg" not in copied or not licence.is_file():
                    failures.append(f"{name}: expected success with the theme's images and licence, got "
                                    f"{result.returncode}: {result.stderr}")
            elif result.returncode == 0 or expected not in result.stderr:
                failures.append(f"{name}: expected a stop naming {expected!r}, "
                                f"got {result.returncode}: {result.stderr}")
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
