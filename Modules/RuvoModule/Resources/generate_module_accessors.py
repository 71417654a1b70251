#!/usr/bin/env python3
"""Writes the module's typed string and image accessors from the tables in Resources/.

The names below are the catalogue the module's code promises; the string tables must hold exactly these keys, the
image folder exactly these images, and every text must keep the format rule (only "%%", plus exactly one "%s" in
the texts that take an argument). Any breach stops the build with one line per fault on standard error and exit
status 1. The naming rule and the format rule are the design kit's: its generator's helpers are used as they are.

    generate_module_accessors.py --resources <folder> --output <folder>
"""

import argparse
import importlib.util
import sys
import xml.etree.ElementTree as ElementTree
from pathlib import Path


def design_kit_generator():
    path = Path(__file__).resolve().parents[3] / "UI" / "RuvoDesignKit" / "Tokens" / "generate_accessors.py"
    spec = importlib.util.spec_from_file_location("design_kit_generator", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


kit = design_kit_generator()

# Image constants below RuvoModuleAsset: constant, asset name (the file "Images/<name>.svg").
IMAGES = [
    ("clearChat", "ClearChat"),
    ("ruvoIcon", "RuvoIcon"),
    ("ruvoSidebarIcon", "RuvoSidebarIcon"),
    ("tipsReload", "TipsReload"),
]

# Formatting functions: their text holds one "%s", where the argument's description goes.
ARGUMENT_KEYS = {
    "chat.tool.subject.duplicates-in",
    "chat.tool.subject.large-files-in",
    "chat.tool.subject.space-in",
    "chat.tool.subject.in-span-view",
    "home.input.suggestion.accessibility",
}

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
    "home.input.suggestion.accessibility",
    "home.intro.greeting", "home.intro.message",
    "sidebar.badge", "sidebar.title",
]


def namespace_of(key):
    return tuple(kit.key_accessor(key)[:-1])


def check_catalogue(faults):
    counts = {"keys": (len(KEYS), 101), "formatting keys": (len(ARGUMENT_KEYS), 5), "images": (len(IMAGES), 4),
              "namespaces": (len({namespace_of(k) for k in KEYS}), 40)}
    for what, (have, want) in counts.items():
        if have != want:
            faults.add("catalogue", f"{have} {what}, expected {want}")
    if len(set(KEYS)) != len(KEYS):
        faults.add("catalogue", "a key is listed twice")
    if not ARGUMENT_KEYS <= set(KEYS):
        faults.add("catalogue", "a formatting key is not listed")
    accessors = ["::".join(kit.key_accessor(k)) for k in KEYS]
    if len(set(accessors)) != len(accessors):
        faults.add("catalogue", "two keys give the same accessor")


def check_tables(resources, faults):
    images = resources / "Images"
    expected = {name + ".svg" for _, name in IMAGES}
    present = {p.relative_to(images).as_posix() for p in images.rglob("*") if p.is_file()} if images.is_dir() else set()
    for name in sorted(expected - present):
        faults.add(images, f"lacks the image \"{name}\"")
    for name in sorted(present - expected):
        faults.add(images, f"holds the unknown image \"{name}\"")
    for name in sorted(expected & present):
        try:
            root = ElementTree.parse(images / name).getroot()
            if root.tag not in ("svg", "{http://www.w3.org/2000/svg}svg"):
                faults.add(images / name, "is not an SVG document")
        except ElementTree.ParseError as error:
            faults.add(images / name, f"is not well-formed: {error}")

    localizable = resources / "Localizable"
    tables = sorted(localizable.glob("*.json")) if localizable.is_dir() else []
    if localizable / "en.json" not in tables:
        faults.add(localizable, "lacks the English table en.json")
    for table_path in tables:
        table = kit.read_json_object(table_path, faults)
        for key in [k for k in KEYS if k not in table]:
            faults.add(table_path, f"lacks the key \"{key}\"")
        for key in sorted(table.keys() - set(KEYS)):
            faults.add(table_path, f"holds the unknown key \"{key}\"")
        for key, text in table.items():
            if key not in KEYS:
                continue
            if not isinstance(text, str):
                faults.add(table_path, f"\"{key}\" is not text")
                continue
            for fault in kit.format_faults(text, key in ARGUMENT_KEYS):
                faults.add(table_path, f"\"{key}\": {fault}")


HEADER = "// Generated by generate_module_accessors.py from the tables in Resources/; do not edit.\n"


def strings_header():
    out = [HEADER, "#pragma once\n\n#include <RuvoModule/Resources/TextDescription.hpp>\n\n",
           "#include <concepts>\n#include <span>\n#include <string>\n#include <string_view>\n\n",
           "namespace RuvoModule::RuvoModuleStrings {\n\n"]
    for parts, keys in kit.grouped(KEYS, namespace_of).items():
        out.append(kit.open_namespaces(parts))
        for key in keys:
            member = kit.key_accessor(key)[-1]
            if key in ARGUMENT_KEYS:
                out.append(
                    f"/// {kit.cpp_string(key)} with `argument` in place of its placeholder, formatted on every call.\n"
                    f"[[nodiscard]] std::string {member}(std::string_view argument);\n"
                    f"/// The same with the argument's textual description.\n"
                    f"template <typename Argument>\n"
                    f"    requires(!std::convertible_to<const Argument&, std::string_view>)\n"
                    f"[[nodiscard]] std::string {member}(const Argument& argument) {{\n"
                    f"    return {member}(std::string_view(::RuvoModule::describing(argument)));\n}}\n")
            else:
                out.append(f"/// {kit.cpp_string(key)}, looked up at the first call and fixed for the process.\n"
                           f"[[nodiscard]] const std::string& {member}();\n")
        out.append(kit.close_namespaces(parts) + "\n")
    out.append("/// A key of the table \"Localizable\", its accessor's path below RuvoModuleStrings and the accessor.\n"
               "struct KeyEntry {\n    std::string_view key;\n    std::string_view accessor;\n"
               "    /// The constant's accessor; null for a formatting function.\n"
               "    const std::string& (*constant)();\n"
               "    /// The formatting function; null for a constant.\n"
               "    std::string (*format)(std::string_view);\n};\n\n"
               "/// Every key in catalogue order.\n[[nodiscard]] std::span<const KeyEntry> keyEntries();\n\n"
               "} // namespace RuvoModule::RuvoModuleStrings\n")
    return "".join(out)


def strings_source():
    out = [HEADER, "#include <RuvoModule/Resources/RuvoModuleStrings.hpp>\n\n",
           "#include <RuvoModule/Resources/ModuleText.hpp>\n\n#include <array>\n\n",
           "namespace RuvoModule::RuvoModuleStrings {\n\n"]
    for parts, keys in kit.grouped(KEYS, namespace_of).items():
        out.append(kit.open_namespaces(parts))
        for key in keys:
            member = kit.key_accessor(key)[-1]
            if key in ARGUMENT_KEYS:
                out.append(f"std::string {member}(std::string_view argument) {{\n"
                           f"    return detail::moduleText({kit.cpp_string(key)}, argument);\n}}\n")
            else:
                out.append(f"const std::string& {member}() {{\n"
                           f"    static const std::string text = detail::moduleText({kit.cpp_string(key)});\n"
                           f"    return text;\n}}\n")
        out.append(kit.close_namespaces(parts) + "\n")
    out.append(f"namespace {{\n\nconstexpr std::array<KeyEntry, {len(KEYS)}> keys{{{{\n")
    for key in KEYS:
        path = "::".join(kit.key_accessor(key))
        if key in ARGUMENT_KEYS:
            pointers = f"nullptr, static_cast<std::string (*)(std::string_view)>(&{path})"
        else:
            pointers = f"&{path}, nullptr"
        out.append(f"    KeyEntry{{{kit.cpp_string(key)}, {kit.cpp_string(path)}, {pointers}}},\n")
    out.append("}};\n\n} // namespace\n\nstd::span<const KeyEntry> keyEntries() {\n    return keys;\n}\n\n"
               "} // namespace RuvoModule::RuvoModuleStrings\n")
    return "".join(out)


def asset_header():
    out = [HEADER, "#pragma once\n\n#include <RuvoModule/Resources/RuvoModuleImages.hpp>\n\n",
           "#include <span>\n#include <string_view>\n\nnamespace RuvoModule::RuvoModuleAsset {\n\n"]
    for constant, name in IMAGES:
        out.append(f"inline constexpr RuvoModuleImages {kit.identifier(constant)}{{{kit.cpp_string(name)}}};\n")
    out.append("\n/// An image constant: its name below RuvoModuleAsset and the constant.\n"
               "struct ImageEntry {\n    std::string_view accessor;\n    const RuvoModuleImages* image;\n};\n\n"
               "/// Every image constant.\n[[nodiscard]] std::span<const ImageEntry> imageEntries();\n\n"
               "} // namespace RuvoModule::RuvoModuleAsset\n")
    return "".join(out)


def asset_source():
    out = [HEADER, "#include <RuvoModule/Resources/RuvoModuleAsset.hpp>\n\n#include <array>\n\n",
           "namespace RuvoModule::RuvoModuleAsset {\n\nnamespace {\n\n",
           f"constexpr std::array<ImageEntry, {len(IMAGES)}> images{{{{\n"]
    for constant, _ in IMAGES:
        member = kit.identifier(constant)
        out.append(f"    {{{kit.cpp_string(member)}, &{member}}},\n")
    out.append("}};\n\n} // namespace\n\nstd::span<const ImageEntry> imageEntries() {\n    return images;\n}\n\n"
               "} // namespace RuvoModule::RuvoModuleAsset\n")
    return "".join(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--resources", required=True, type=Path)
    parser.add_argument("--output", required=True, type=Path)
    arguments = parser.parse_args()

    faults = kit.Faults()
    check_catalogue(faults)
    check_tables(arguments.resources, faults)
    if faults.lines:
        for line in faults.lines:
            print(f"generate_module_accessors: {line}", file=sys.stderr)
        return 1

    folder = arguments.output / "RuvoModule" / "Resources"
    for name, text in [("RuvoModuleStrings.hpp", strings_header()), ("RuvoModuleStrings.cpp", strings_source()),
                       ("RuvoModuleAsset.hpp", asset_header()), ("RuvoModuleAsset.cpp", asset_source())]:
        kit.write_if_changed(folder / name, text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
