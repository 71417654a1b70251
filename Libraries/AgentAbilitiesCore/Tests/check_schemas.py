#!/usr/bin/env python3
"""Checks every golden input schema (Golden/Schema*.json) against the JSON Schema draft 2020-12 meta-schema."""
import json
import pathlib
import sys

from jsonschema import Draft202012Validator


def main(folder: str) -> int:
    files = sorted(pathlib.Path(folder).glob("Schema*.json"))
    if not files:
        print(f"no golden schemas in {folder}")
        return 1
    for path in files:
        with path.open(encoding="utf-8") as handle:
            Draft202012Validator.check_schema(json.load(handle))
    print(f"{len(files)} schemas pass the draft 2020-12 meta-schema")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
