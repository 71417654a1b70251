#!/usr/bin/env python3
"""Runs the component library's accessor generator on scratch copies of its tables, each with one fault, and
expects it to stop with a report naming the key.

    generator_rejects_broken_tables.py <generate_accessors.py> <Resources folder>
"""

import shutil
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[3] / "cmake"))
from resource_accessors_testing import edit_json, remove, run_cases, set_text  # noqa: E402

def german_without(key):
    def apply(folder):
        shutil.copy(folder / "Localizable/en.json", folder / "Localizable/de.json")
        edit_json("Localizable/de.json", lambda table: table.pop(key))(folder)
    return apply


# Name, fault, a fragment the report must hold (None: the tables are sound and generation must succeed).
CASES = [
    ("sound tables", lambda folder: None, None),
    ("numbered placeholders in either order", set_text("chat.mac-card.used", "%2$s total, %1$s used"), None),
    ("stray placeholder in a constant", set_text("chat.options-card.scan", "Scan %s"),
     "\"chat.options-card.scan\": format directive \"%s\" is not allowed"),
    ("stray %d in a format leaf", set_text("chat.mac-card.free", "%1$s free of %d"),
     "\"chat.mac-card.free\": format directive \"%d\" is not allowed"),
    ("second placeholder for one argument", set_text("chat.options-card.up-to", "up to %s or %s"),
     "\"chat.options-card.up-to\": needs exactly one \"%s\", has 2"),
    ("missing placeholder", set_text("chat.mac-card.used", "%1$s used"), "\"chat.mac-card.used\": needs two"),
    ("text placeholder for an integer", set_text("chat.tool-call-progress.header.performed-actions", "%s actions"),
     "\"chat.tool-call-progress.header.performed-actions\": placeholder 1 \"%s\" does not fit the integer"),
    ("integer placeholder for a text", set_text("chat.cleanup-confirmation-card.title", "Clean up %lld"),
     "\"chat.cleanup-confirmation-card.title\": placeholder 1 \"%lld\" does not fit the text"),
    ("a number used twice", set_text("chat.mac-card.home.share", "%1$s of %1$s"),
     "\"chat.mac-card.home.share\": numbers its placeholders"),
    ("numbered beside unnumbered", set_text("chat.options-card.button-accessibility", "%1$s %s"),
     "\"chat.options-card.button-accessibility\": mixes numbered"),
    ("missing key", edit_json("Localizable/en.json", lambda t: t.pop("chat.options-card.choose")),
     "lacks the key \"chat.options-card.choose\""),
    ("extra key", set_text("chat.options-card.pause", "Pause"), "unknown key \"chat.options-card.pause\""),
    ("missing key in another language", german_without("refreshTipsButton.tooltip"),
     "de.json: lacks the key \"refreshTipsButton.tooltip\""),
    ("missing image", remove("Images/KindLargeStore.svg"), "lacks the image \"KindLargeStore.svg\""),
]


def main():
    return run_cases(Path(sys.argv[1]), Path(sys.argv[2]), CASES)


if __name__ == "__main__":
    sys.exit(main())
