#!/usr/bin/env python3
"""Copies the symbol images that Resources/Symbols.json names into the kit's bundle.

Each entry maps a symbol name to an icon name of the icon theme given (its scalable SVG is copied to
Symbols/<symbol name>.svg, so nothing at run time depends on the installed theme) or to an SVG file of ours, a path
below the resources folder ending in ".svg" (the resource copy already places it). The theme's licence file goes
beside the copies. A malformed table, or an entry whose file is missing, stops the build with one line per fault on
standard error and exit status 1, as does a table that misses a symbol of the closed list in the kit's source
(its rows `{"<case>", "<symbol name>"},`) or names one outside it.

    bundle_symbols.py --table <Symbols.json> --cases <SFSymbol.cpp> --resources <folder> --theme <folder>
                      --licence <file> --output <bundle folder> --stamp <file>
"""

import argparse
import json
import re
import shutil
import sys
from pathlib import Path

SYMBOL_NAME = re.compile(r"^[a-z0-9]+(\.[a-z0-9]+)*$")
ICON_NAME = re.compile(r"^[a-z0-9][a-z0-9+-]*$")
OUR_FILE = re.compile(r"^Symbols/[a-z0-9.@]+\.svg$")
CASE_ROW = re.compile(r'^\s*\{"([A-Za-z0-9]+)", "([a-z0-9.]+)"\},$', re.MULTILINE)


def reject_duplicates(pairs):
    table = {}
    for key, value in pairs:
        if key in table:
            raise ValueError(f"the symbol {key} appears twice")
        table[key] = value
    return table


def theme_icon(theme, name):
    matches = sorted((theme / "scalable").glob(f"*/{name}.svg"))
    return matches[0] if matches else None


def main():
    parser = argparse.ArgumentParser()
    for option in ("table", "cases", "resources", "theme", "licence", "output", "stamp"):
        parser.add_argument(f"--{option}", required=True, type=Path)
    args = parser.parse_args()

    faults = []
    try:
        table = json.loads(args.table.read_text(encoding="utf-8"), object_pairs_hook=reject_duplicates)
    except (OSError, ValueError) as error:
        print(f"{args.table}: {error}", file=sys.stderr)
        return 1
    if not isinstance(table, dict) or not table:
        print(f"{args.table}: expected an object of symbol names", file=sys.stderr)
        return 1

    try:
        symbols = [name for _, name in CASE_ROW.findall(args.cases.read_text(encoding="utf-8"))]
    except OSError as error:
        print(f"{args.cases}: {error}", file=sys.stderr)
        return 1
    if not symbols:
        print(f"{args.cases}: no symbol rows found", file=sys.stderr)
        return 1
    faults.extend(f"the symbol {name} has no entry" for name in symbols if name not in table)
    faults.extend(f"{name} is not a symbol of the list" for name in table if name not in symbols)

    copies = []
    for symbol, source in table.items():
        if not SYMBOL_NAME.match(symbol):
            faults.append(f"{symbol!r}: not a symbol name")
        elif not isinstance(source, str):
            faults.append(f"{symbol}: expected an icon name or a file of ours")
        elif source.endswith(".svg"):
            if not OUR_FILE.match(source) or not (args.resources / source).is_file():
                faults.append(f"{symbol}: no file {source} in {args.resources}")
        elif not ICON_NAME.match(source):
            faults.append(f"{symbol}: {source!r} is not an icon name")
        else:
            icon = theme_icon(args.theme, source)
            if icon is None:
                faults.append(f"{symbol}: the theme {args.theme} has no icon {source}")
            else:
                copies.append((icon, symbol))
    if not args.licence.is_file():
        faults.append(f"the theme's licence {args.licence} is missing")
    if faults:
        for fault in faults:
            print(f"{args.table}: {fault}", file=sys.stderr)
        return 1

    folder = args.output / "Symbols"
    folder.mkdir(parents=True, exist_ok=True)
    for icon, symbol in copies:
        shutil.copyfile(icon, folder / f"{symbol}.svg")
    shutil.copyfile(args.licence, folder / "Adwaita-COPYING")
    args.stamp.write_text("".join(f"{symbol}\n" for symbol in table), encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
