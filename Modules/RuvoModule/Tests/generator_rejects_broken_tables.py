#!/usr/bin/env python3
"""Runs the module's accessor generator on scratch copies of its tables, each with one fault, and expects it to
stop with a report naming the fault.

    generator_rejects_broken_tables.py <generate_accessors.py> <Resources folder>
"""

import shutil
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[3] / "cmake"))
from resource_accessors_testing import edit_json, run_cases, set_text  # noqa: E402


def edit_table(change):
    return edit_json("Localizable/en.json", change)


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
    return run_cases(Path(sys.argv[1]), Path(sys.argv[2]), CASES)


if __name__ == "__main__":
    sys.exit(main())
