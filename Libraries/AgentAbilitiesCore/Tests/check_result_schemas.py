#!/usr/bin/env python3
"""Checks the shipped result schemas (Resources/ResultSchemaV2.<kind>.schema.json): each passes the JSON Schema
draft 2020-12 meta-schema and keeps every object closed; every shipped example and every golden result document
(Tests/Golden files with "schema_version" and "kind") validates against the schema its "kind" names, dates and
days checked by their formats."""
import datetime
import json
import pathlib
import re
import sys

from jsonschema import Draft202012Validator, FormatChecker

SCHEMA_PREFIX = "ResultSchemaV2."
SCHEMA_SUFFIX = ".schema.json"
EXAMPLE_PREFIX = "ResultSchemaV2.example."

# The form our encoder writes: UTC to whole seconds.
DATE_TIME = re.compile(r"\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}Z")
DAY = re.compile(r"\d{4}-\d{2}-\d{2}")


def date_time(text: object) -> bool:
    if not isinstance(text, str):
        return True
    if not DATE_TIME.fullmatch(text):
        return False
    datetime.datetime.strptime(text, "%Y-%m-%dT%H:%M:%SZ")
    return True


def day(text: object) -> bool:
    if not isinstance(text, str):
        return True
    if not DAY.fullmatch(text):
        return False
    datetime.date.fromisoformat(text)
    return True


def format_checker() -> FormatChecker:
    checker = FormatChecker(formats=())
    checker.checks("date-time", raises=ValueError)(date_time)
    checker.checks("date", raises=ValueError)(day)
    return checker


def open_objects(node, path="#"):
    """The paths of object schemas that are not closed."""
    found = []
    if isinstance(node, dict):
        if node.get("type") in ("object", ["object", "null"]) and node.get("additionalProperties") is not False:
            found.append(path)
        for key, value in node.items():
            found += open_objects(value, f"{path}/{key}")
    elif isinstance(node, list):
        for index, value in enumerate(node):
            found += open_objects(value, f"{path}/{index}")
    return found


def load(path: pathlib.Path):
    with path.open(encoding="utf-8") as handle:
        return json.load(handle)


def main(resources: str, golden: str) -> int:
    failures = 0
    schemas = {}
    for path in sorted(pathlib.Path(resources).glob(SCHEMA_PREFIX + "*" + SCHEMA_SUFFIX)):
        kind = path.name[len(SCHEMA_PREFIX):-len(SCHEMA_SUFFIX)]
        schema = load(path)
        try:
            Draft202012Validator.check_schema(schema)
        except Exception as error:
            failures += 1
            print(f"{path.name}: not a draft 2020-12 schema: {error}")
            continue
        for where in open_objects(schema):
            failures += 1
            print(f"{path.name}: the object at {where} allows other keys")
        schemas[kind] = (path.name, Draft202012Validator(schema, format_checker=format_checker()))

    documents = [(path, load(path)) for path in sorted(pathlib.Path(resources).glob(EXAMPLE_PREFIX + "*.json"))]
    goldens = 0
    for path in sorted(pathlib.Path(golden).glob("*.json")):
        document = load(path)
        if isinstance(document, dict) and "schema_version" in document and "kind" in document:
            documents.append((path, document))
            goldens += 1

    for path, document in documents:
        kind = document.get("kind")
        if kind not in schemas:
            failures += 1
            print(f"{path.name}: no schema for the kind {kind!r}")
            continue
        schema_name, validator = schemas[kind]
        for error in sorted(validator.iter_errors(document), key=lambda e: list(e.absolute_path)):
            failures += 1
            where = "/".join(str(part) for part in error.absolute_path) or "(the document)"
            print(f"{path.name} against {schema_name} at {where}: {error.message}")

    print(f"{len(schemas)} schemas, {len(documents) - goldens} examples, {goldens} golden documents; "
          f"{failures} failures")
    return 1 if failures or not schemas else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
