"""The maker-domain generator writes the accessor of a sound table and stops on broken ones.

    generator_rejects_broken_tables.py <generate_accessors.py> <Resources folder>
"""

import json
import pathlib
import subprocess
import sys
import tempfile

generator, resources = sys.argv[1], pathlib.Path(sys.argv[2])
sound = json.loads((resources / "MakerDomains.json").read_text(encoding="utf-8"))
domains = sound["makerDomains"]

broken = {
    "four domains": {"makerDomains": domains[:4]},
    "six domains": {"makerDomains": domains + ["extra.com"]},
    "upper case": {"makerDomains": [domains[0].upper()] + domains[1:]},
    "trailing dot": {"makerDomains": [domains[0] + "."] + domains[1:]},
    "surrounding blank": {"makerDomains": [" " + domains[0]] + domains[1:]},
    "repeated domain": {"makerDomains": [domains[0]] + domains[:4]},
    "not a text": {"makerDomains": [7] + domains[1:]},
    "quote": {"makerDomains": ['a"b.com'] + domains[1:]},
    "another key": {"makerDomains": domains, "more": []},
}


def run(table_text):
    with tempfile.TemporaryDirectory() as folder:
        (pathlib.Path(folder) / "MakerDomains.json").write_text(table_text, encoding="utf-8")
        return subprocess.run([sys.executable, generator, "--resources", folder, "--output", folder + "/out"],
                              capture_output=True, text=True).returncode


failures = []
if run(json.dumps(sound)) != 0:
    failures.append("the sound table was refused")
for name, table in broken.items():
    if run(json.dumps(table)) == 0:
        failures.append(f"accepted: {name}")
if run("{not json") == 0:
    failures.append("accepted: text that is not JSON")
if failures:
    sys.exit("\n".join(failures))
