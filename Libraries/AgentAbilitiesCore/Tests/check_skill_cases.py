#!/usr/bin/env python3
"""Checks the arguments of every worked example in Golden/RSkillCases.json against the skill-host input schema of
its tool, as the tool's golden definition (Golden/Tool*.json) gives it."""
import json
import pathlib
import sys

from jsonschema import Draft202012Validator


def main(folder: str) -> int:
    root = pathlib.Path(folder)
    schemas = {}
    for path in sorted(root.glob("Tool*.json")):
        definition = json.loads(path.read_text(encoding="utf-8"))
        if definition.get("rSkill") is not None:
            schemas[definition["id"]] = definition["rSkill"]["inputSchema"]
    cases = json.loads((root / "RSkillCases.json").read_text(encoding="utf-8"))
    failures = 0
    checked = 0
    for case in cases:
        if case["tool"] is None:
            continue
        schema = schemas.get(case["tool"])
        if schema is None:
            failures += 1
            print(f"{case['id']}: no golden skill definition of {case['tool']}")
            continue
        checked += 1
        for error in Draft202012Validator(schema).iter_errors(case["arguments"]):
            failures += 1
            print(f"{case['id']}: {error.message}")
    print(f"{checked} example calls checked; {failures} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
