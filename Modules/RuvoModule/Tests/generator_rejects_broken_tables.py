#!/usr/bin/env python3
"""Runs the module's accessor generator on scratch copies of its tables, each with one fault, and expects it to
stop with a report naming the fault.

    generator_rejects_broken_tables.py <generate_accessors.py> <Resources folder>
"""

import json
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path


def edit_table(change):
    def apply(folder):
        path = folder / "Localizable/en.json"
        table = json.loads(path.read_text(encoding="utf-8"))
        change(table)
        path.write_text(json.dumps(table), encoding="utf-8")
    return apply


def set_text(key, text):
    return edit_table(lambda table: table.__setitem__(key, text))


# Name, fault, a fragment the report must hold (None: the tables are sound and generation must succeed).
CASES = [
    ("sound tables", lambda folder: None, None),
    ("missing key", edit_table(lambda t: t.pop("sidebar.title")), "lacks the key \"sidebar.title\""),
    ("unlisted key", set_text("sidebar.subtitle", "Assistant"), "unknown key \"sidebar.subtitle\""),
    ("formatting text without placeholder", set_text("chat.tool.subject.space-in", "space"), "has 0"),
    ("formatting text with two placeholders", set_text("chat.tool.subject.duplicates-in", "%s in %s"), "has 2"),
    ("object placeholder as written elsewhere", set_text("chat.tool.subject.in-span-view", "in %@"), "\"%@\""),
    ("placeholder in a constant", set_text("home.intro.greeting", "Hi %s"), "\"%s\" is not allowed"),
    ("lone percent in a constant", set_text("sidebar.badge", "100%"), "\"%\" is not allowed"),
    ("second table lacking a key", lambda folder: (folder / "Localizable/de.json").write_text("{}"),
     "de.json: lacks the key"),
    ("missing image", lambda folder: (folder / "Images/RuvoSidebarIcon.svg").unlink(),
     "lacks the image \"RuvoSidebarIcon.svg\""),
    ("unknown image", lambda folder: shutil.copy(folder / "Images/RuvoIcon.svg", folder / "Images/Other.svg"),
     "unknown image \"Other.svg\""),
    ("image that is no SVG", lambda folder: (folder / "Images/TipsReload.svg").write_text("<png/>"),
     "is not an SVG document"),
]


def main():
    generator, resources = Path(sys.argv[1]), Path(sys.argv[2])
    failures = []
    for name, fault, expected in CASES:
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
    print(f"{len(CASES) - len(failures)} of {len(CASES)} cases passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
