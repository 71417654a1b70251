#!/usr/bin/env python3
"""Runs the accessor generator on scratch copies of the tables, each with one fault, and expects it to stop.

    generator_rejects_broken_tables.py <generate_accessors.py> <Resources folder>
"""

import shutil
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[3] / "cmake"))
from resource_accessors_testing import edit_json, remove, run_cases, set_text  # noqa: E402


# Name, fault, a fragment the report must hold (None: the tables are sound and generation must succeed).
CASES = [
    ("sound tables", lambda folder: None, None),
    ("stray %d in a plain text", set_text("date.today", "Today %d"), "\"%d\" is not allowed"),
    ("stray %d in an argument text", set_text("advanced-list.action.openIn", "Open %d in %s"), "\"%d\""),
    ("%s in a plain text", set_text("generic.button.done", "Done %s"), "\"%s\" is not allowed"),
    ("argument text without %s", set_text("advanced-list.action.archive", "Archive"), "has 0"),
    ("argument text with two %s", set_text("advanced-list.action.summarize", "%s and %s"), "has 2"),
    ("lone percent at the end", set_text("date.yesterday", "100%"), "\"%\" is not allowed"),
    ("missing key", edit_json("Localizable/en.json", lambda t: t.pop("attachment.file_deleted")),
     "lacks the key \"attachment.file_deleted\""),
    ("unknown key", set_text("date.tomorrow", "Tomorrow"), "unknown key \"date.tomorrow\""),
    ("missing colour", edit_json("Colors.json", lambda t: t.pop("Colors/Button/CTA/gradient1")),
     "lacks the colour \"Colors/Button/CTA/gradient1\""),
    ("colour under the wrong case", edit_json("Colors.json", lambda t: t.__setitem__(
        "Colors/Button/CTA/Gradient1", t.pop("Colors/Button/CTA/gradient1"))), "unknown colour"),
    ("malformed colour value", edit_json("Colors.json", lambda t: t.__setitem__(
        "Colors/Text/Primary", {"light": "#123", "dark": "#000000FF"})), "is not #RRGGBBAA"),
    ("missing system colour", edit_json("SystemColors.json", lambda t: t.pop("linkColor")),
     "lacks the colour \"linkColor\""),
    ("missing image", remove("Images/Icons/copy.svg"), "lacks the image \"Icons/copy.svg\""),
    ("unknown image", lambda folder: shutil.copy(folder / "Images/Icons/search.svg", folder / "Images/find.svg"),
     "unknown image \"find.svg\""),
]


def main():
    return run_cases(Path(sys.argv[1]), Path(sys.argv[2]), CASES)


if __name__ == "__main__":
    sys.exit(main())
