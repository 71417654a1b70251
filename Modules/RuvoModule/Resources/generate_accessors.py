#!/usr/bin/env python3
"""Writes the module's typed string and image accessors from the tables in Resources/.

The names below are the catalogue the module's code promises; the string tables must hold exactly these keys, the
image folder exactly these images, and every text must keep the format rule (only "%%", plus exactly one "%s" in
the texts that take an argument). Any breach stops the build with one line per fault on standard error and exit
status 1.

    generate_accessors.py --resources <folder> --output <folder>
"""

import argparse
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[3] / "cmake"))
from resource_accessors import (  # noqa: E402  the shared generator
    TEXT, Faults, StringsStyle, check_images, check_keys, check_string_tables, header_comment, image_constants,
    image_entry_table, key_accessor, strings_header, strings_source, write_if_changed)

# Image constants: namespace below RuvoModuleAsset, constant, asset name (the file "Images/<name>.svg").
IMAGES = [
    ("", "clearChat", "ClearChat"),
    ("", "ruvoIcon", "RuvoIcon"),
    ("", "ruvoSidebarIcon", "RuvoSidebarIcon"),
    ("", "tipsReload", "TipsReload"),
]

# The formatting functions: their one argument, shown by its description where the text's "%s" is.
ARGUMENTS = {key: [(TEXT, "argument")] for key in [
    "chat.tool.subject.duplicates-in",
    "chat.tool.subject.large-files-in",
    "chat.tool.subject.space-in",
    "chat.tool.subject.in-span-view",
    "home.input.suggestion.accessibility",
]}

KEYS = [
    "access.failure.contact-support", "access.failure.email-in-use", "access.failure.network",
    "access.failure.retry", "access.failure.unexpected",
    "access.terms.activate", "access.terms.activating", "access.terms.agree", "access.terms.conversations-note",
    "access.terms.title",
    "chat.failure.authentication", "chat.failure.generic", "chat.failure.network", "chat.failure.permission-denied",
    "chat.failure.quota-exceeded", "chat.failure.rate-limited", "chat.failure.reply-truncated",
    "chat.failure.step-limit", "chat.failure.time-limit", "chat.failure.token-budget",
    "chat.queued-request.acknowledgement",
    "chat.stopped-check.reply",
    "chat.tool.browse-scan.title", "chat.tool.clean-up.title", "chat.tool.describe-folders.title",
    "chat.tool.find-dormant-space.title", "chat.tool.get-disk-space.title", "chat.tool.get-mac-profile.title",
    "chat.tool.get-recent-changes.title", "chat.tool.get-status.title", "chat.tool.scan-heap-view.title",
    "chat.tool.scan-junk.title", "chat.tool.scan-purgeable-space.title", "chat.tool.scan-span-view.title",
    "chat.tool.select-items.title", "chat.tool.show-folder-card.title",
    "chat.tool.subject.ai-junk", "chat.tool.subject.all-apps", "chat.tool.subject.all-duplicates",
    "chat.tool.subject.app-leftovers", "chat.tool.subject.disk-space", "chat.tool.subject.downloads",
    "chat.tool.subject.duplicates-in", "chat.tool.subject.every-trash", "chat.tool.subject.folders-in-span-view",
    "chat.tool.subject.in-span-view", "chat.tool.subject.junk", "chat.tool.subject.large-files-in",
    "chat.tool.subject.large-old-files", "chat.tool.subject.mail-attachments", "chat.tool.subject.purgeable-space",
    "chat.tool.subject.scan", "chat.tool.subject.selection", "chat.tool.subject.space-in",
    "chat.tool.subject.system-junk", "chat.tool.subject.your-apps", "chat.tool.subject.your-mac",
    "chat.tool.subject.your-photos",
    "chat.tool.subject.group.broken-login-items", "chat.tool.subject.group.broken-preferences",
    "chat.tool.subject.group.caches", "chat.tool.subject.group.deleted-users",
    "chat.tool.subject.group.device-backups", "chat.tool.subject.group.document-versions",
    "chat.tool.subject.group.language-files", "chat.tool.subject.group.local-models",
    "chat.tool.subject.group.logs", "chat.tool.subject.group.universal-binaries",
    "chat.tool.subject.group.xcode-junk",
    "chat.tool.verb.checked", "chat.tool.verb.checking", "chat.tool.verb.looked-for", "chat.tool.verb.looking-for",
    "chat.tool.verb.reviewed", "chat.tool.verb.reviewing", "chat.tool.verb.stopped", "chat.tool.verb.updated",
    "chat.tool.verb.updating",
    "chat.tool.verb.stopped.checking", "chat.tool.verb.stopped.looking-for",
    "header.clear-chat",
    "home.powered-by", "home.subtitle",
    "home.case.ai-junk.request", "home.case.app-leftovers.request", "home.case.apps-32bit.request",
    "home.case.downloads.request", "home.case.fresh-duplicates.request", "home.case.installers.request",
    "home.case.large-old-files.request", "home.case.mail-attachments.request",
    "home.case.purgeable-space.request", "home.case.system-junk.request", "home.case.trash-bins.request",
    "home.input.awaiting-card", "home.input.disclaimer",
    "home.input.mic.accessibility", "home.input.send.accessibility", "home.input.stop.accessibility",
    "home.input.suggestion.accessibility",
    "home.intro.greeting", "home.intro.message",
    "sidebar.badge", "sidebar.title",
]


def entry_values(key):
    """A constant's accessor or a formatting function, the other one null."""
    path = "::".join(key_accessor(key))
    return f"nullptr, &{path}" if key in ARGUMENTS else f"&{path}, nullptr"


STRINGS = StringsStyle(
    script="generate_accessors.py", namespace="RuvoModule::RuvoModuleStrings",
    header="RuvoModule/Resources/RuvoModuleStrings.hpp",
    header_includes=["RuvoDesignKit/Tokens/TextArgument.hpp"],
    source_includes=["RuvoModule/Resources/ModuleText.hpp"],
    parameter_types={TEXT: "const RuvoDesignKit::TextArgument&"},
    call=lambda key, names: f"detail::moduleText({key}, {{{', '.join(names)}}})",
    constant_call=lambda key: f"detail::moduleText({key})",
    entry_fields="    /// The constant's accessor; null for a formatting function.\n"
                 "    const std::string& (*constant)();\n"
                 "    /// The formatting function; null for a constant.\n"
                 "    std::string (*format)(const RuvoDesignKit::TextArgument&);\n",
    entry_values=entry_values)


def check_catalogue(faults):
    """Guards the lists above, so an edit that breaks a promised count fails loudly."""
    namespaces = {tuple(key_accessor(k)[:-1]) for k in KEYS}
    for what, have, want in [("keys", len(KEYS), 104), ("formatting keys", len(ARGUMENTS), 5),
                             ("images", len(IMAGES), 4), ("namespaces", len(namespaces), 43)]:
        if have != want:
            faults.add("catalogue", f"{have} {what}, expected {want}")
    check_keys(KEYS, faults)
    for key in sorted(ARGUMENTS.keys() - set(KEYS)):
        faults.add("catalogue", f"formatting key \"{key}\" is not a key")


HEADER = header_comment("generate_accessors.py")


def asset_header():
    return "".join([
        HEADER, "#pragma once\n\n#include <RuvoModule/Resources/RuvoModuleImages.hpp>\n\n",
        "#include <span>\n#include <string_view>\n\n", "namespace RuvoModule::RuvoModuleAsset {\n\n",
        image_constants(IMAGES, "RuvoModuleImages"),
        "/// An image constant: its name below RuvoModuleAsset and the constant.\n"
        "struct ImageEntry {\n    std::string_view accessor;\n    const RuvoModuleImages* image;\n};\n\n"
        "/// Every image constant in catalogue order.\n"
        "[[nodiscard]] std::span<const ImageEntry> imageEntries();\n\n"
        "} // namespace RuvoModule::RuvoModuleAsset\n"])


def asset_source():
    return "".join([
        HEADER, "#include <RuvoModule/Resources/RuvoModuleAsset.hpp>\n\n#include <array>\n\n",
        "namespace RuvoModule::RuvoModuleAsset {\n\nnamespace {\n\n", image_entry_table(IMAGES),
        "} // namespace\n\nstd::span<const ImageEntry> imageEntries() {\n    return images;\n}\n\n"
        "} // namespace RuvoModule::RuvoModuleAsset\n"])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--resources", required=True, type=Path)
    parser.add_argument("--output", required=True, type=Path)
    arguments = parser.parse_args()

    faults = Faults()
    check_catalogue(faults)
    check_images(arguments.resources / "Images", [name for _, _, name in IMAGES], faults)
    check_string_tables(arguments.resources / "Localizable", KEYS,
                        {key: [kind for kind, _ in leaf] for key, leaf in ARGUMENTS.items()}, faults)
    if faults.report("generate_accessors"):
        return 1

    folder = arguments.output / "RuvoModule" / "Resources"
    for name, text in [("RuvoModuleAsset.hpp", asset_header()), ("RuvoModuleAsset.cpp", asset_source()),
                       ("RuvoModuleStrings.hpp", strings_header(STRINGS, KEYS, ARGUMENTS)),
                       ("RuvoModuleStrings.cpp", strings_source(STRINGS, KEYS, ARGUMENTS))]:
        write_if_changed(folder / name, text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
