#!/usr/bin/env python3
"""Checks every golden input schema against the JSON Schema draft 2020-12 meta-schema: the schema files
(Golden/Schema*.json) and the input schema of every host variant of the tool definitions (Golden/Tool*.json)."""
import json
import pathlib
import sys

from jsonschema import Draft202012Validator


def main(folder: str) -> int:
    root = pathlib.Path(folder)
    schemas = []
    for path in sorted(root.glob("Schema*.json")):
        with path.open(encoding="utf-8") as handle:
            schemas.append((path.name, json.load(handle)))
    for path in sorted(root.glob("Tool*.json")):
        with path.open(encoding="utf-8") as handle:
            definition = json.load(handle)
        for host in ("rSkill", "chat"):
            if definition[host] is not None:
                schemas.append((f"{path.name} {host}", definition[host]["inputSchema"]))
    if not schemas:
        print(f"no golden schemas in {folder}")
        return 1
    for name, schema in schemas:
        try:
            Draft202012Validator.check_schema(schema)
        except Exception as error:
            print(f"{name}: {error}")
            raise
    print(f"{len(schemas)} schemas pass the draft 2020-12 meta-schema")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
