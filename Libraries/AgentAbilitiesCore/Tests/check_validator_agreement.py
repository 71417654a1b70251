#!/usr/bin/env python3
"""Checks that python3-jsonschema judges every row of Golden/ValidatorAgreement.json as our input validator does
(the C++ tests hold the validator to the same rows). Rows marked "wrappedEnum" are the one intended difference:
the validator accepts an enumerated string wrapped in an extra pair of double quotes."""
import json
import pathlib
import sys

from jsonschema import Draft202012Validator


def main(folder: str) -> int:
    base = pathlib.Path(folder)
    rows = json.loads((base / "ValidatorAgreement.json").read_text(encoding="utf-8"))
    failures = 0
    for row in rows:
        schema = json.loads((base / row["schema"]).read_text(encoding="utf-8"))
        judged = Draft202012Validator(schema).is_valid(row["arguments"])
        expected = row["valid"] != row.get("wrappedEnum", False)
        if judged != expected:
            failures += 1
            print(f"{row['schema']} {json.dumps(row['arguments'])}: jsonschema says {judged}")
    print(f"{len(rows) - failures} of {len(rows)} rows agree")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
