"""Writes the typed accessor of the maker's domains from Resources/MakerDomains.json.

    generate_accessors.py --resources <Resources folder> --output <generated folder>

The table must hold "makerDomains": a list of five distinct, non-empty domain texts in lower case without
surrounding blanks or trailing dots; anything else stops the build. Only the standard library is used.
"""

import argparse
import json
import pathlib
import sys

EXPECTED_COUNT = 5
FOLDER = "InboxSweepModuleDomain/Resources"


def fail(message):
    sys.exit(f"MakerDomains.json: {message}")


def domains_of(table):
    if not isinstance(table, dict) or set(table) != {"makerDomains"}:
        fail('the table holds exactly the key "makerDomains"')
    domains = table["makerDomains"]
    if not isinstance(domains, list) or len(domains) != EXPECTED_COUNT:
        fail(f"\"makerDomains\" is a list of {EXPECTED_COUNT} domains")
    for domain in domains:
        if not isinstance(domain, str) or not domain:
            fail("every domain is a non-empty text")
        if domain != domain.strip().lower().rstrip(".") or any(c in domain for c in "\"\\@ "):
            fail(f"{domain!r} is not in normalised form (lower case, no blanks, no trailing dot, no \"@\")")
    if len(set(domains)) != len(domains):
        fail("the domains are distinct")
    return domains


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--resources", required=True)
    parser.add_argument("--output", required=True)
    arguments = parser.parse_args()
    table_path = pathlib.Path(arguments.resources) / "MakerDomains.json"
    try:
        table = json.loads(table_path.read_text(encoding="utf-8"))
    except (OSError, ValueError) as error:
        fail(str(error))
    domains = domains_of(table)

    folder = pathlib.Path(arguments.output) / FOLDER
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "MakerDomains.hpp").write_text(
        "// Generated from Resources/MakerDomains.json; do not edit.\n"
        "#pragma once\n\n#include <span>\n#include <string_view>\n\n"
        "namespace InboxSweepModuleDomain::Resources {\n\n"
        "/// The web domains of the maker and of its own products, in table order.\n"
        "[[nodiscard]] std::span<const std::string_view> makerDomains();\n\n"
        "} // namespace InboxSweepModuleDomain::Resources\n",
        encoding="utf-8")
    entries = "".join(f'    "{domain}",\n' for domain in domains)
    (folder / "MakerDomains.cpp").write_text(
        "// Generated from Resources/MakerDomains.json; do not edit.\n"
        f"#include <{FOLDER}/MakerDomains.hpp>\n\n#include <array>\n\n"
        "namespace InboxSweepModuleDomain::Resources {\n\n"
        "std::span<const std::string_view> makerDomains() {\n"
        f"    static constexpr std::array<std::string_view, {len(domains)}> domains{{\n{entries}    }};\n"
        "    return domains;\n}\n\n"
        "} // namespace InboxSweepModuleDomain::Resources\n",
        encoding="utf-8")


if __name__ == "__main__":
    main()
