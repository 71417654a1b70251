#!/usr/bin/env python3
"""Runs the module's accessor generator on scratch copies of its tables, each with one fault, and expects it to stop
with a report naming the key.

    generator_rejects_broken_tables.py <generate_accessors.py> <Resources folder>
"""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[3] / "cmake"))
from resource_accessors_testing import edit_json, remove, run_cases, set_text  # noqa: E402

# Name, fault, a fragment the report must hold (None: the tables are sound and generation must succeed).
CASES = [
    ("sound tables", lambda folder: None, None),
    ("numbered placeholders reordered", set_text("email_cleanup_scan_counter_format", "%2$lld total, %1$lld done"),
     None),
    ("missing key", edit_json("Localizable/en.json", lambda t: t.pop("email_cleanup_provider_title")),
     "lacks the key \"email_cleanup_provider_title\""),
    ("extra key", set_text("email_cleanup_provider_subtitle", "Pick one"),
     "unknown key \"email_cleanup_provider_subtitle\""),
    ("string placeholder for an integer", set_text("email_cleanup_scan_eta_format", "About %@ minutes"),
     "\"email_cleanup_scan_eta_format\": placeholder 1 \"%@\" does not fit the integer"),
    ("integer placeholder for a string", set_text("email_cleanup_preview_recipient_format", "To: %lld"),
     "\"email_cleanup_preview_recipient_format\": placeholder 1 \"%lld\" does not fit the string"),
    ("missing placeholder", set_text("email_cleanup_preview_sender_format", "%@"),
     "\"email_cleanup_preview_sender_format\": needs two"),
    ("printf string directive", set_text("email_cleanup_connected_message_format", "%s connected"),
     "\"email_cleanup_connected_message_format\": format directive \"%s\" is not allowed"),
    ("placeholder in a plain text", set_text("email_cleanup_card_title", "Clean %@"),
     "\"email_cleanup_card_title\": format directive \"%@\" is not allowed"),
    ("missing image", remove("Images/EmailCleanup_Disabled.svg"), "lacks the image \"EmailCleanup_Disabled.svg\""),
]


def main():
    return run_cases(Path(sys.argv[1]), Path(sys.argv[2]), CASES)


if __name__ == "__main__":
    sys.exit(main())
