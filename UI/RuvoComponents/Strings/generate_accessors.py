#!/usr/bin/env python3
"""Writes the component library's typed string and image accessors from the tables in Resources/.

The keys and images below are the catalogue the library's views promise; the tables must hold exactly these keys,
each text keeping the format rule (only "%%", plus one placeholder per argument of a format leaf: "%s" for a text,
"%lld" for an integer, in order or numbered as "%1$s"), and Images/ exactly these SVG files. Any breach stops the
build with one line per fault on standard error and exit status 1.

    generate_accessors.py --resources <folder> --output <folder>
"""

import argparse
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[3] / "cmake"))
from resource_accessors import (  # noqa: E402  the shared generator
    INTEGER, TEXT, Faults, StringsStyle, check_images, check_keys, check_string_tables, header_comment,
    image_constants, image_entry_table, strings_header, strings_source, write_if_changed)

# Image constants: namespace below RuvoComponentsAsset, constant, asset name.
IMAGES = [
    ("", "ruvoAppIcon", "RuvoAppIcon"),
    ("", "kindCleanupChurn", "KindCleanupChurn"),
    ("", "kindConfigStore", "KindConfigStore"),
    ("", "kindDormantStore", "KindDormantStore"),
    ("", "kindHotWorkspace", "KindHotWorkspace"),
    ("", "kindLargeStore", "KindLargeStore"),
    ("", "kindWarmRegular", "KindWarmRegular"),
]

# The format leaves: key to its arguments in order (kind, parameter name).
ARGUMENTS = {
    "chat.cleanup-confirmation-card.title": [(TEXT, "totalSize")],
    "chat.cleanup-confirmation-card.message": [(TEXT, "list")],
    "chat.cleanup-confirmation-card.accessibility.confirm-hint": [(TEXT, "list"), (TEXT, "size")],
    "chat.cleanup-confirmation-card.accessibility.review-hint": [(TEXT, "list")],
    "chat.cleanup-confirmation-card.accessibility.skip-hint": [(TEXT, "list")],
    "chat.cleanup-confirmation-card.cleaned": [(TEXT, "freedSize")],
    "chat.options-card.up-to": [(TEXT, "size")],
    "chat.options-card.button-accessibility": [(TEXT, "verb"), (TEXT, "title")],
    "chat.clear-question.messages": [(INTEGER, "count")],
    "chat.tool-call-progress.header.performed-actions": [(INTEGER, "count")],
    "chat.tool-call-progress.header.outcome.failed": [(INTEGER, "count")],
    "chat.tool-call-progress.header.with-outcome": [(TEXT, "header"), (TEXT, "outcome")],
    "chat.folder-card.scan-accessibility": [(TEXT, "folder")],
    "chat.mac-card.used": [(TEXT, "used"), (TEXT, "total")],
    "chat.mac-card.free": [(TEXT, "free")],
    "chat.mac-card.ring-accessibility": [(TEXT, "summary")],
    "chat.mac-card.home.share": [(TEXT, "size"), (TEXT, "share")],
    "chat.mac-card.home.files": [(TEXT, "files")],
}

KEYS = [
    "chat.empty-state-message", "chat.memory-saved",
    "chat.activity-group.cancelled",
    "chat.activity-group.accessibility.expand-hint",
    "chat.cleanup-confirmation-card.cancelled", "chat.cleanup-confirmation-card.cleaned",
    "chat.cleanup-confirmation-card.confirm", "chat.cleanup-confirmation-card.failed",
    "chat.cleanup-confirmation-card.message", "chat.cleanup-confirmation-card.review",
    "chat.cleanup-confirmation-card.row-failed", "chat.cleanup-confirmation-card.skip",
    "chat.cleanup-confirmation-card.skipped", "chat.cleanup-confirmation-card.title",
    *(f"chat.cleanup-confirmation-card.accessibility.{k}" for k in ["confirm-hint", "review-hint", "skip-hint"]),
    *(f"chat.clear-question.{k}" for k in ["title", "one-message", "messages", "clear", "cancel"]),
    "chat.folder-card.item-file-hint", "chat.folder-card.item-folder-hint", "chat.folder-card.largest-items",
    "chat.folder-card.open-in-finder", "chat.folder-card.scan", "chat.folder-card.scan-accessibility",
    *(f"chat.folder-card.file-type.{t}"
      for t in ["apps", "archives", "audio", "code", "documents", "images", "other", "system", "text", "videos"]),
    *(f"chat.folder-card.unit.{u}" for u in ["gb", "kb", "mb", "tb"]),
    *(f"chat.install-ruvo-card.{k}" for k in ["heading", "install-button", "message", "title"]),
    "chat.mac-card.free", "chat.mac-card.ring-accessibility", "chat.mac-card.used", "chat.mac-card.what-takes-up-space",
    *(f"chat.mac-card.category.{c}" for c in ["applications", "desktop", "documents", "downloads", "other"]),
    "chat.mac-card.home.files", "chat.mac-card.home.share",
    *(f"chat.mac-card.kind.{k}"
      for k in ["cleanup-churn", "config-store", "dormant-store", "hot-workspace", "large-store", "warm-regular"]),
    *(f"chat.options-card.{k}"
      for k in ["button-accessibility", "choose", "clean-up", "continue", "end", "remove", "run", "scan", "start",
                "uninstall", "up-to"]),
    "chat.permission.not-now", "chat.permission.skipped",
    *(f"chat.permission.full-disk-access.{k}" for k in ["allow", "granted", "subtitle", "title"]),
    *(f"chat.reply-feedback.reason.{r}"
      for r in ["inaccurate", "not-what-asked", "other", "slow", "unclear", "wrong-items"]),
    "chat.tool-call-progress.header.performed-actions", "chat.tool-call-progress.header.with-outcome",
    "chat.tool-call-progress.header.outcome.failed",
    *(f"chat.tool-call-progress.status.{s}" for s in ["failed", "running", "succeeded"]),
    "chat.typing-indicator.accessibility",
    "personalization.title",
    *(f"personalization.about.{k}" for k in ["placeholder", "subtitle", "title"]),
    *(f"personalization.manage-memories.{k}" for k in ["back", "delete-all", "title"]),
    *(f"personalization.manage-memories.delete-all-confirmation.{k}"
      for k in ["cancel", "delete-all-memories", "subtitle", "title"]),
    *(f"personalization.manage-memories.delete-confirmation.{k}"
      for k in ["cancel", "delete-memory", "subtitle", "title"]),
    "personalization.manage-memories.empty.subtitle", "personalization.manage-memories.empty.title",
    *(f"personalization.memory.{k}" for k in ["manage-memories", "subtitle", "title"]),
    "personalization.memory.use-saved-memories.subtitle", "personalization.memory.use-saved-memories.title",
    "personalization.name.placeholder", "personalization.name.title",
    "refreshTipsButton.tooltip",
]

STRINGS = StringsStyle(
    script="generate_accessors.py", namespace="RuvoComponents::RuvoComponentsStrings",
    header="RuvoComponents/Strings/RuvoComponentsStrings.hpp",
    header_includes=["RuvoDesignKit/Tokens/TextArgument.hpp"],
    source_includes=["RuvoComponents/Strings/LocalizedText.hpp"],
    parameter_types={TEXT: "const RuvoDesignKit::TextArgument&", INTEGER: "std::int64_t"},
    call=lambda key, names: f"detail::localizedText({key}, {{{', '.join(names)}}})",
    constant_call=lambda key: f"detail::localizedText({key}, {{}})",
    entry_fields="    /// The argument kinds in order, \"text\" or \"integer\", comma-separated; empty for a constant.\n"
                 "    std::string_view arguments;\n",
    entry_values=lambda key: "\"" + ",".join(kind for kind, _ in ARGUMENTS.get(key, [])) + "\"")


def check_catalogue(faults):
    """Guards the lists above, so an edit that breaks a promised count fails loudly."""
    for what, have, want in [("keys", len(KEYS), 118), ("format leaves", len(ARGUMENTS), 18),
                             ("images", len(IMAGES), 7)]:
        if have != want:
            faults.add("catalogue", f"{have} {what}, expected {want}")
    check_keys(KEYS, faults)
    for key in sorted(ARGUMENTS.keys() - set(KEYS)):
        faults.add("catalogue", f"format leaf \"{key}\" is not a key")


HEADER = header_comment("generate_accessors.py")


def asset_header():
    return "".join([
        HEADER, "#pragma once\n\n#include <RuvoComponents/Strings/RuvoComponentsImages.hpp>\n\n",
        "#include <span>\n#include <string_view>\n\n", "namespace RuvoComponents::RuvoComponentsAsset {\n\n",
        image_constants(IMAGES, "RuvoComponentsImages"),
        "/// An image constant: its path below RuvoComponentsAsset and the constant.\n"
        "struct ImageEntry {\n    std::string_view accessor;\n    const RuvoComponentsImages* image;\n};\n\n"
        "/// Every image constant in catalogue order.\n"
        "[[nodiscard]] std::span<const ImageEntry> imageEntries();\n\n"
        "} // namespace RuvoComponents::RuvoComponentsAsset\n"])


def asset_source():
    return "".join([
        HEADER, "#include <RuvoComponents/Strings/RuvoComponentsAsset.hpp>\n\n#include <array>\n\n",
        "namespace RuvoComponents::RuvoComponentsAsset {\n\nnamespace {\n\n", image_entry_table(IMAGES),
        "} // namespace\n\nstd::span<const ImageEntry> imageEntries() {\n    return images;\n}\n\n"
        "} // namespace RuvoComponents::RuvoComponentsAsset\n"])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--resources", required=True, type=Path)
    parser.add_argument("--output", required=True, type=Path)
    arguments = parser.parse_args()

    faults = Faults()
    check_catalogue(faults)
    check_images(arguments.resources / "Images", [name for _, _, name in IMAGES], faults)
    check_string_tables(arguments.resources / "Localizable", KEYS,
                        {key: [kind for kind, _ in leaf] for key, leaf in ARGUMENTS.items()}, faults, numbered=True,
                        known=(TEXT, INTEGER))
    if faults.report("generate_accessors"):
        return 1

    folder = arguments.output / "RuvoComponents" / "Strings"
    for name, text in [("RuvoComponentsAsset.hpp", asset_header()), ("RuvoComponentsAsset.cpp", asset_source()),
                       ("RuvoComponentsStrings.hpp", strings_header(STRINGS, KEYS, ARGUMENTS)),
                       ("RuvoComponentsStrings.cpp", strings_source(STRINGS, KEYS, ARGUMENTS))]:
        write_if_changed(folder / name, text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
