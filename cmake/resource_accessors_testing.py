"""Runs a resource accessor generator on scratch copies of a library's tables, each with one fault, and checks that
it stops with a report naming the fault; the libraries' generator ctests are lists of such cases."""

import json
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path


def edit_json(relative, change):
    def apply(folder):
        path = folder / relative
        table = json.loads(path.read_text(encoding="utf-8"))
        change(table)
        path.write_text(json.dumps(table), encoding="utf-8")
    return apply


def set_text(key, text):
    return edit_json("Localizable/en.json", lambda table: table.__setitem__(key, text))


def remove(relative):
    return lambda folder: (folder / relative).unlink()


def run_cases(generator, resources, cases):
    """`cases`: name, fault (applied to the scratch folder), a fragment the report must hold (None: the tables are
    sound and generation must succeed). Prints the failures and answers the exit status."""
    failures = []
    for name, fault, expected in cases:
        with tempfile.TemporaryDirectory() as scratch:
            folder = Path(scratch) / "Resources"
            shutil.copytree(resources, folder)
            fault(folder)
            run = subprocess.run([sys.executable, str(generator), "--resources", str(folder), "--output",
                                  str(Path(scratch) / "out")], capture_output=True, text=True)
            if expected is None:
                if run.returncode != 0:
                    failures.append(f"{name}: failed unexpectedly:\n{run.stderr}")
            elif run.returncode == 0:
                failures.append(f"{name}: generation succeeded")
            elif expected not in run.stderr:
                failures.append(f"{name}: report lacks {expected!r}:\n{run.stderr}")
    for failure in failures:
        print(failure, file=sys.stderr)
    print(f"{len(cases) - len(failures)} of {len(cases)} cases passed")
    return 1 if failures else 0
