#!/usr/bin/env python3
"""Writes the design kit's typed resource accessors from the tables in Resources/.

The names below are the catalogue the kit's code promises; the tables must hold exactly these names, and every
text must keep the format rule (only "%%", plus exactly one "%s" in the texts that take an argument). Any breach
stops the build with one line per fault on standard error and exit status 1.

    generate_accessors.py --resources <folder> --output <folder>
"""

import argparse
import re
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[3] / "cmake"))
from resource_accessors import (  # noqa: E402  the shared generator
    TEXT, Faults, StringsStyle, check_images, check_keys, check_string_tables, close_namespaces, cpp_path,
    cpp_string, grouped, header_comment, identifier, image_constants, image_entry_table,
    open_namespaces, read_json_object, strings_header, strings_source, write_if_changed)

# Colour constants by namespace below Colors ("" is Colors itself).
COLORS = {
    "": ["validationError"],
    "Button": ["default", "disabled", "hover", "pressed", "rectangular"],
    "Button.Action": ["blue", "destructive", "gray", "orange", "purple", "pink"],
    "Button.Cta": ["gradient1", "gradient2", "gradient3", "gradient4", "gradient5", "shadow1", "shadow2"],
    "Button.Cta.Primary": ["default", "hover"],
    "Button.FocusOff": ["default", "disabled", "hover", "primaryDefault", "primaryHover"],
    "Button.FocusOn": ["disabled", "glass", "hover", "pressed", "primaryDefault", "primaryHover", "buttonSecondary"],
    "Control": ["default", "disabled", "hovered", "selected", "tint"],
    "DynamicInput": ["gradient1", "gradient2", "gradient3", "gradient4", "gradient5"],
    "Fills": ["black5", "black10", "black20", "black40", "charcoalBackground", "fail", "macGray", "success",
              "warning", "white", "white7", "white10", "white80"],
    "Indicators": ["unread"],
    "Shadow": ["attachment", "card", "tool", "toolHovered"],
    "Stroke": ["attachment", "buttonPrimary", "buttonPrimaryHover", "card", "regular", "userMessage", "window"],
    "Text": ["error", "link", "primary", "quaternary", "secondary", "tertiary"],
    "Window": ["attachment", "card", "menuHovered", "recessed", "simulant", "simulant2", "thin",
               "userMessageDarkMode"],
}

# Constants whose asset name keeps the leaf's lower-case first letter.
LOWER_CASE_LEAVES = {
    "Button.Action.pink",
    "Button.FocusOn.buttonSecondary",
    *(f"Button.Cta.gradient{i}" for i in range(1, 6)),
    "Button.Cta.shadow1",
    "Button.Cta.shadow2",
    *(f"DynamicInput.gradient{i}" for i in range(1, 6)),
}

# Image constants: namespace path below RuvoDesignKitAsset, constant, asset name.
IMAGES = [
    ("Icons.Update", "recommended", "Icons/Update/recommended"),
    ("Icons.Update", "required", "Icons/Update/required"),
    ("Icons", "copy", "Icons/copy"),
    ("Icons", "googleMeet", "Icons/googleMeet"),
    ("Icons", "paperclip", "Icons/paperclip"),
    ("Icons", "search", "Icons/search"),
    ("Icons", "spinner", "Icons/spinner"),
    ("", "fullDiskAccessDisk", "fullDiskAccessDisk"),
    ("", "testBackground", "TestBackground"),
]

ARGUMENT_KEYS = {
    "advanced-list.action.openIn",
    "advanced-list.action.archive",
    "advanced-list.action.unarchive",
    "advanced-list.action.summarize",
    "copy-code-button.accessibility-label",
}

KEYS = [
    "advanced-list.action.archive", "advanced-list.action.delete", "advanced-list.action.ignore",
    "advanced-list.action.openIn", "advanced-list.action.pin", "advanced-list.action.read",
    "advanced-list.action.share", "advanced-list.action.summarize", "advanced-list.action.unarchive",
    "advanced-list.action.unpin", "advanced-list.action.unread",
    "alert.third-party.button.primary", "alert.third-party.button.secondary", "alert.third-party.description",
    "alert.third-party.title",
    "attachment.file_deleted", "attachment.files", "attachment.search",
    "copy-button.copied-title", "copy-button.tooltip",
    "copy-code-button.accessibility-label", "copy-code-button.title",
    "date.today", "date.yesterday",
    "editor-toolbar.tooltip.edit", "editor-toolbar.tooltip.redo", "editor-toolbar.tooltip.save",
    "editor-toolbar.tooltip.undo",
    "feedback.closeButton.tooltip", "feedback.complete.message", "feedback.dislikeButton.tooltip",
    "feedback.input.placeholder", "feedback.input.title", "feedback.likeButton.tooltip",
    "feedback.muteButton.tooltip", "feedback.suggestion.builtin.hardToUse", "feedback.suggestion.builtin.inaccurate",
    "feedback.suggestion.builtin.not_expected", "feedback.suggestion.outputCard.notWhatIExpected",
    "feedback.suggestion.outputCard.poorFileQuality", "feedback.suggestion.outputCard.taskNotFullyCompleted",
    "feedback.suggestion.textReplyCard.harmful", "feedback.suggestion.textReplyCard.notFactuallyCorrect",
    "feedback.suggestion.textReplyCard.notHelpful", "feedback.suggestion.textReplyCard.tooLong",
    "feedback.suggestion.vendorWidget.irrelevantFeature", "feedback.suggestion.vendorWidget.technicalIssue",
    "feedback.suggestion.vendorWidget.wrongApp",
    "file-input.drop-here-to-upload.file", "file-input.drop-here-to-upload.folder",
    "file-input.drop-here-to-upload.hovered",
    "generic.button.cancel", "generic.button.done",
    "input-field.prompt",
    "invitePicker.placeholder",
    "linkInputView.placeholder",
    "markdown.alert.caution", "markdown.alert.important", "markdown.alert.note", "markdown.alert.tip",
    "markdown.alert.warning", "markdown.loading-placeholder.accessibility-label",
    "meeting-link-provider.Zoom", "meeting-link-provider.googleMeet",
    "onboarding.aiPreparation.failed", "onboarding.aiPreparation.retry",
    "time-picker.interval.hour", "time-picker.interval.tomorrow", "time-picker.period.afternoon",
    "time-picker.period.evening", "time-picker.period.midday", "time-picker.period.morning",
    "time-picker.period.night",
    "window-segmented-control.clear-chat.tooltip", "window-segmented-control.collapse.tooltip",
]

# Colour tokens: namespace below AppColor, token, asset path.
TOKENS = [
    ("", "validationError", "Colors/ValidationError"),
    *(("Window", t, f"Colors/Window/{t[0].upper() + t[1:]}")
      for t in ["recessed", "thin", "card", "menuHovered", "attachment", "simulant", "simulant2"]),
    ("Control", "defaultColor", "Colors/Control/Default"),
    ("Control", "selected", "Colors/Control/Selected"),
    ("Control", "disabled", "Colors/Control/Disabled"),
    ("Control", "hovered", "Colors/Control/Hovered"),
    ("Shadow", "card", "Colors/Shadow/Card"),
    ("Shadow", "attachment", "Colors/Shadow/Card"),
    *(("DynamicInput", f"gradient{i}", f"Colors/DynamicInput/gradient{i}") for i in range(1, 6)),
    *(("Fills", t, f"Colors/Fills/{t[0].upper() + t[1:]}")
      for t in ["success", "warning", "fail", "macGray", "white", "white80", "white10", "white7", "black40",
                "black20", "black10", "black5", "charcoalBackground"]),
    *(("Stroke", t, f"Colors/Stroke/{t[0].upper() + t[1:]}")
      for t in ["regular", "card", "attachment", "window", "buttonPrimary", "buttonPrimaryHover"]),
    *(("Text", t, f"Colors/Text/{t[0].upper() + t[1:]}")
      for t in ["primary", "secondary", "tertiary", "link", "quaternary", "error"]),
    *(("Button", t, f"Colors/Button/{t[0].upper() + t[1:]}")
      for t in ["default", "hover", "disabled", "pressed", "rectangular"]),
    *(("Button.CTA", f"gradient{i}", f"Colors/Button/CTA/gradient{i}") for i in range(1, 6)),
    ("Button.CTA", "shadow1", "Colors/Button/CTA/shadow1"),
    ("Button.CTA", "shadow2", "Colors/Button/CTA/shadow2"),
    ("Button.Primary", "default", "Colors/Button/CTA/Primary/Default"),
    ("Button.Primary", "hover", "Colors/Button/CTA/Primary/Hover"),
    *(("Button.FocusOn", t, f"Colors/Button/FocusOn/{t[0].upper() + t[1:]}")
      for t in ["primaryDefault", "primaryHover", "glass", "hover", "disabled", "pressed"]),
    *(("Button.FocusOff", t, f"Colors/Button/FocusOff/{t[0].upper() + t[1:]}")
      for t in ["primaryDefault", "primaryHover", "default", "hover", "disabled"]),
    ("Indicator", "unread", "Colors/Indicators/Unread"),
]

ALL_COLOR_ITEMS = [
    "Window.recessed", "Window.thin", "Control.defaultColor", "Control.selected", "Control.disabled",
    "Control.hovered", "Stroke.regular", "Stroke.card", "Stroke.window", "Text.primary", "Text.secondary",
    "Text.tertiary", "Text.link", "Text.quaternary", "Button.default", "Button.hover", "Button.disabled",
    "Button.pressed",
]

# The system colours the kit resolves must be in SystemColors.json; it may add others the rich text layer names.
REQUIRED_SYSTEM_COLORS = {"labelColor", "secondaryLabelColor", "linkColor", "systemBlue", "systemGreen",
                          "systemPurple", "systemOrange", "systemRed"}
KNOWN_SYSTEM_COLORS = REQUIRED_SYSTEM_COLORS | {
    "tertiaryLabelColor", "quaternaryLabelColor", "textColor", "separatorColor", "clear", "systemYellow",
    "systemPink", "systemGray", "systemTeal", "systemIndigo", "systemBrown"}

COLOR_VALUE = re.compile(r"#[0-9A-Fa-f]{8}")


def color_asset_name(namespace, constant):
    path = ["Colors"] + [("CTA" if part == "Cta" else part) for part in namespace.split(".") if part]
    qualified = f"{namespace}.{constant}" if namespace else constant
    leaf = constant if qualified in LOWER_CASE_LEAVES else constant[0].upper() + constant[1:]
    return "/".join(path + [leaf])


def check_color_table(path, table, required, allowed, faults):
    for name in sorted(required - table.keys()):
        faults.add(path, f"lacks the colour \"{name}\"")
    for name in sorted(table.keys() - allowed):
        faults.add(path, f"holds the unknown colour \"{name}\"")
    for name, entry in sorted(table.items()):
        if not isinstance(entry, dict) or set(entry) != {"light", "dark"}:
            faults.add(path, f"\"{name}\" needs exactly a \"light\" and a \"dark\" value")
            continue
        for scheme in ("light", "dark"):
            value = entry[scheme]
            if not isinstance(value, str) or not COLOR_VALUE.fullmatch(value):
                faults.add(path, f"\"{name}\" {scheme}: \"{value}\" is not #RRGGBBAA")


def check_tables(resources, faults):
    colors = read_json_object(resources / "Colors.json", faults)
    names = {color_asset_name(ns, c) for ns, constants in COLORS.items() for c in constants}
    check_color_table(resources / "Colors.json", colors, names, names, faults)
    for namespace, token, path in TOKENS:
        if path not in colors:
            faults.add(resources / "Colors.json", f"lacks \"{path}\", named by the token {namespace}.{token}")

    system = read_json_object(resources / "SystemColors.json", faults)
    check_color_table(resources / "SystemColors.json", system, REQUIRED_SYSTEM_COLORS, KNOWN_SYSTEM_COLORS, faults)

    check_images(resources / "Images", [name for _, _, name in IMAGES], faults)
    check_string_tables(resources / "Localizable", KEYS, {key: [TEXT] for key in ARGUMENT_KEYS}, faults)


def check_catalogue(faults):
    """Guards the lists above against each other, so an edit that breaks a promised count fails loudly."""
    counts = {"colour constants": (sum(len(c) for c in COLORS.values()), 82), "images": (len(IMAGES), 9),
              "keys": (len(KEYS), 75), "tokens": (len(TOKENS), 70), "listed tokens": (len(ALL_COLOR_ITEMS), 18)}
    for what, (have, want) in counts.items():
        if have != want:
            faults.add("catalogue", f"{have} {what}, expected {want}")
    check_keys(KEYS, faults)
    tokens = {f"{ns}.{t}" if ns else t for ns, t, _ in TOKENS}
    for item in ALL_COLOR_ITEMS:
        if item not in tokens:
            faults.add("catalogue", f"listed token {item} does not exist")


HEADER = header_comment("generate_accessors.py")


def asset_header():
    out = [HEADER, "#pragma once\n\n#include <RuvoDesignKit/Tokens/RuvoDesignKitColors.hpp>\n",
           "#include <RuvoDesignKit/Tokens/RuvoDesignKitImages.hpp>\n\n#include <span>\n#include <string_view>\n\n",
           "namespace RuvoDesignKit::RuvoDesignKitAsset {\n\n"]
    for namespace, constants in COLORS.items():
        parts = ["Colors"] + [p for p in namespace.split(".") if p]
        out.append(open_namespaces(parts))
        for constant in constants:
            out.append(f"inline constexpr RuvoDesignKitColors {identifier(constant)} = "
                       f"detail::AssetConstants::color({cpp_string(color_asset_name(namespace, constant))});\n")
        out.append(close_namespaces(parts) + "\n")
    out.append(image_constants(IMAGES, "RuvoDesignKitImages"))
    out.append(
        "/// A colour constant as the generated code knows it: its path below RuvoDesignKitAsset and the constant.\n"
        "struct ColorEntry {\n    std::string_view accessor;\n    const RuvoDesignKitColors* color;\n};\n"
        "/// An image constant: its path below RuvoDesignKitAsset and the constant.\n"
        "struct ImageEntry {\n    std::string_view accessor;\n    const RuvoDesignKitImages* image;\n};\n\n"
        "/// Every colour constant in catalogue order.\n"
        "[[nodiscard]] std::span<const ColorEntry> colorEntries();\n"
        "/// Every image constant.\n"
        "[[nodiscard]] std::span<const ImageEntry> imageEntries();\n\n"
        "} // namespace RuvoDesignKit::RuvoDesignKitAsset\n")
    return "".join(out)


def asset_source():
    out = [HEADER, "#include <RuvoDesignKit/Tokens/RuvoDesignKitAsset.hpp>\n\n#include <array>\n\n",
           "namespace RuvoDesignKit::RuvoDesignKitAsset {\n\nnamespace {\n\n"]
    colors = [(ns, c) for ns, constants in COLORS.items() for c in constants]
    out.append(f"constexpr std::array<ColorEntry, {len(colors)}> colors{{{{\n")
    for ns, c in colors:
        path = cpp_path(("Colors." + ns) if ns else "Colors", c)
        out.append(f"    {{{cpp_string(path)}, &{path}}},\n")
    out.append("}};\n\n")
    out.append(image_entry_table(IMAGES))
    out.append("} // namespace\n\n")
    out.append("std::span<const ColorEntry> colorEntries() {\n    return colors;\n}\n\n"
               "std::span<const ImageEntry> imageEntries() {\n    return images;\n}\n\n"
               "} // namespace RuvoDesignKit::RuvoDesignKitAsset\n")
    return "".join(out)


STRINGS = StringsStyle(
    script="generate_accessors.py", namespace="RuvoDesignKit::RuvoDesignKitStrings",
    header="RuvoDesignKit/Tokens/RuvoDesignKitStrings.hpp",
    source_includes=["RuvoDesignKit/Tokens/LocalizedText.hpp"], parameter_types={TEXT: "std::string_view"},
    call=lambda key, names: f"detail::localizedText({key}, {', '.join(names)})",
    constant_call=lambda key: f"detail::localizedText({key})",
    entry_fields="    bool takesArgument;\n", entry_values=lambda key: "true" if key in ARGUMENT_KEYS else "false")
STRING_ARGUMENTS = {key: [(TEXT, "name")] for key in ARGUMENT_KEYS}


def token_member(token):
    return identifier(token)


def app_color_header():
    out = [HEADER, "#pragma once\n\n#include <Platform/RichText/Color.hpp>\n\n#include <vector>\n\n",
           "/// The named colours of the kit's views: catalogue colours by asset path, resolved when drawn.\n",
           "namespace RuvoDesignKit::AppColor {\n\n"]
    for namespace, tokens in grouped(TOKENS, lambda t: t[0]).items():
        parts = [p for p in namespace.split(".") if p]
        out.append(open_namespaces(parts))
        for _, token, path in tokens:
            out.append(f"/// {cpp_string(path)}\n"
                       f"[[nodiscard]] const Platform::RichText::Color& {token_member(token)}();\n")
        out.append(close_namespaces(parts) + "\n")
    out.append("/// The 18 tokens of the colour overview, in its order; a new list on each call.\n"
               "[[nodiscard]] std::vector<Platform::RichText::Color> allColorItems();\n\n"
               "} // namespace RuvoDesignKit::AppColor\n")
    return "".join(out)


def app_color_source():
    out = [HEADER, "#include <RuvoDesignKit/Tokens/AppColor.hpp>\n\n", "namespace RuvoDesignKit::AppColor {\n\n"]
    for namespace, tokens in grouped(TOKENS, lambda t: t[0]).items():
        parts = [p for p in namespace.split(".") if p]
        out.append(open_namespaces(parts))
        for _, token, path in tokens:
            out.append(f"const Platform::RichText::Color& {token_member(token)}() {{\n"
                       f"    static const auto color = Platform::RichText::Color::asset({cpp_string(path)});\n"
                       f"    return color;\n}}\n")
        out.append(close_namespaces(parts) + "\n")
    out.append("std::vector<Platform::RichText::Color> allColorItems() {\n    return {\n")
    for item in ALL_COLOR_ITEMS:
        namespace, token = item.rsplit(".", 1)
        out.append(f"        {cpp_path(namespace, token)}(),\n")
    out.append("    };\n}\n\n} // namespace RuvoDesignKit::AppColor\n")
    return "".join(out)


def write_if_changed(path, text):
    path.parent.mkdir(parents=True, exist_ok=True)
    if path.exists() and path.read_text(encoding="utf-8") == text:
        return
    path.write_text(text, encoding="utf-8")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--resources", required=True, type=Path)
    parser.add_argument("--output", required=True, type=Path)
    arguments = parser.parse_args()

    faults = Faults()
    check_catalogue(faults)
    check_tables(arguments.resources, faults)
    if faults.report("generate_accessors"):
        return 1

    folder = arguments.output / "RuvoDesignKit" / "Tokens"
    for name, text in [("RuvoDesignKitAsset.hpp", asset_header()), ("RuvoDesignKitAsset.cpp", asset_source()),
                       ("RuvoDesignKitStrings.hpp", strings_header(STRINGS, KEYS, STRING_ARGUMENTS)),
                       ("RuvoDesignKitStrings.cpp", strings_source(STRINGS, KEYS, STRING_ARGUMENTS)),
                       ("AppColor.hpp", app_color_header()), ("AppColor.cpp", app_color_source())]:
        write_if_changed(folder / name, text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
