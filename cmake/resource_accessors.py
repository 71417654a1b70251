"""The shared part of the libraries' resource accessor generators: accessor naming, the text format rule, the checks
of the "Localizable" tables and the image folder, and the writers of the string and image accessors.

Each library's generate_accessors.py holds its own catalogue (keys with their argument kinds, images, namespaces)
and hands it to these functions; only the standard library is used.
"""

import json
import re
import sys
import xml.etree.ElementTree as ElementTree

CPP_KEYWORDS = {
    "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break", "case", "catch",
    "char", "char8_t", "char16_t", "char32_t", "class", "compl", "concept", "const", "consteval", "constexpr",
    "constinit", "const_cast", "continue", "co_await", "co_return", "co_yield", "decltype", "default", "delete",
    "do", "double", "dynamic_cast", "else", "enum", "explicit", "export", "extern", "false", "float", "for",
    "friend", "goto", "if", "inline", "int", "long", "mutable", "namespace", "new", "noexcept", "not", "not_eq",
    "nullptr", "operator", "or", "or_eq", "private", "protected", "public", "register", "reinterpret_cast",
    "requires", "return", "short", "signed", "sizeof", "static", "static_assert", "static_cast", "struct",
    "switch", "template", "this", "thread_local", "throw", "true", "try", "typedef", "typeid", "typename",
    "union", "unsigned", "using", "virtual", "void", "volatile", "wchar_t", "while", "xor", "xor_eq",
}

# Argument kinds and their placeholders.
TEXT = "text"
INTEGER = "integer"
# A string argument written "%@", for tables whose texts follow the object placeholder of the platform's format.
STRING = "string"
PLACEHOLDERS = {TEXT: "s", INTEGER: "lld", STRING: "@"}


def identifier(name):
    return name + "_" if name in CPP_KEYWORDS else name


def words(segment):
    return [word for word in re.split(r"[-_]", segment) if word]


def upper_camel(segment):
    """"cleanup-confirmation-card" gives "CleanupConfirmationCard"; a camel-case word keeps its inner capitals."""
    return "".join(word[0].upper() + word[1:] for word in words(segment))


def lower_camel(segment):
    camel = upper_camel(segment)
    return camel[0].lower() + camel[1:]


def key_accessor(key):
    """The namespaces and the member of a dotted key: all components but the last in upper camel case, the last in
    lower camel case, a C++ keyword with a trailing underscore."""
    segments = key.split(".")
    return [upper_camel(s) for s in segments[:-1]] + [identifier(lower_camel(segments[-1]))]


def _directive_at(text, index, kinds, numbered):
    """The directive starting at text[index] (a "%"): (length, position or None, kind) or None when not allowed."""
    rest = text[index + 1:]
    number = None
    if numbered:
        match = re.match(r"([1-9][0-9]*)\$", rest)
        if match:
            number = int(match.group(1))
            rest = rest[match.end():]
    for kind in [k for k in (TEXT, INTEGER, STRING) if k in kinds]:
        if rest.startswith(PLACEHOLDERS[kind]):
            prefix = len(text) - index - len(rest)
            return prefix + len(PLACEHOLDERS[kind]), number, kind
    return None


def _count_words(count):
    return {1: "one", 2: "two", 3: "three"}.get(count, str(count))


def _expected(kinds):
    shown = ", ".join(f"\"%{PLACEHOLDERS[k]}\"" for k in kinds)
    if len(kinds) == 1:
        return f"exactly one {shown}"
    return f"{_count_words(len(kinds))} placeholders ({shown}, in order or numbered)"


def format_faults(text, kinds, numbered=False, known=(TEXT,)):
    """The breaches of the format rule in `text` for a leaf taking `kinds`: besides "%%", exactly one placeholder
    per argument ("%s" for a text, "%lld" for an integer), in argument order or, where `numbered`, numbered
    ("%1$s"); any other directive, and in a constant any placeholder, is a fault. `known`: the placeholder kinds the
    library's formatter takes, reported as misplaced rather than unknown in a format leaf."""
    faults = []
    found = []
    index = 0
    while index < len(text):
        if text[index] != "%":
            index += 1
            continue
        if text[index:index + 2] == "%%":
            index += 2
            continue
        directive = _directive_at(text, index, set(known) | set(kinds), numbered) if kinds else None
        if directive is None:
            shown = text[index:index + 2] if index + 1 < len(text) else "%"
            faults.append(f"format directive \"{shown}\" is not allowed")
            index += len(shown)
            continue
        length, number, kind = directive
        found.append((number, kind, text[index:index + length]))
        index += length
    if not kinds:
        return faults
    numbers = [n for n, _, _ in found if n is not None]
    if numbers and len(numbers) != len(found):
        faults.append("mixes numbered and unnumbered placeholders")
        return faults
    if len(found) != len(kinds):
        faults.append(f"needs {_expected(kinds)}, has {len(found)}")
        return faults
    if numbers:
        if sorted(numbers) != list(range(1, len(kinds) + 1)):
            faults.append(f"numbers its placeholders {sorted(numbers)}, needs 1 to {len(kinds)} once each")
            return faults
        ordered = sorted(found, key=lambda f: f[0])
    else:
        ordered = found
    for position, ((_, kind, shown), wanted) in enumerate(zip(ordered, kinds), start=1):
        if kind != wanted:
            faults.append(f"placeholder {position} \"{shown}\" does not fit the {wanted} argument")
    return faults


class Faults:
    def __init__(self):
        self.lines = []

    def add(self, where, what):
        self.lines.append(f"{where}: {what}")

    def report(self, program):
        """Prints the faults; the exit status: 1 with faults, else 0."""
        for line in self.lines:
            print(f"{program}: {line}", file=sys.stderr)
        return 1 if self.lines else 0


def read_json_object(path, faults):
    try:
        value = json.loads(path.read_text(encoding="utf-8"))
    except (OSError, ValueError) as error:
        faults.add(path, f"cannot be read: {error}")
        return {}
    if not isinstance(value, dict):
        faults.add(path, "is not a JSON object")
        return {}
    return value


def check_images(images, names, faults):
    """The folder `images` holds exactly "<name>.svg" for each of `names`, each a well-formed SVG document."""
    expected = {name + ".svg" for name in names}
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


def check_string_tables(localizable, keys, arguments, faults, numbered=False, known=(TEXT,)):
    """Every table in `localizable` (English required) holds exactly `keys`, each a text keeping the format rule
    (`format_faults`) for the argument kinds of `arguments` (key to kinds; absent for a constant)."""
    tables = sorted(localizable.glob("*.json")) if localizable.is_dir() else []
    if localizable / "en.json" not in tables:
        faults.add(localizable, "lacks the English table en.json")
    for table_path in tables:
        table = read_json_object(table_path, faults)
        for key in [k for k in keys if k not in table]:
            faults.add(table_path, f"lacks the key \"{key}\"")
        for key in sorted(table.keys() - set(keys)):
            faults.add(table_path, f"holds the unknown key \"{key}\"")
        for key, text in table.items():
            if key not in keys:
                continue
            if not isinstance(text, str):
                faults.add(table_path, f"\"{key}\" is not text")
                continue
            for fault in format_faults(text, arguments.get(key, []), numbered, known):
                faults.add(table_path, f"\"{key}\": {fault}")


def check_keys(keys, faults):
    if len(set(keys)) != len(keys):
        faults.add("catalogue", "a key is listed twice")
    accessors = ["::".join(key_accessor(k)) for k in keys]
    if len(set(accessors)) != len(accessors):
        faults.add("catalogue", "two keys give the same accessor")


def cpp_string(text):
    return json.dumps(text, ensure_ascii=False)


def cpp_path(namespace, name):
    parts = [p for p in namespace.split(".") if p]
    return "::".join(parts + [identifier(name)])


def header_comment(script):
    return f"// Generated by {script} from the tables in Resources/; do not edit.\n"


def open_namespaces(parts):
    return "".join(f"namespace {p} {{\n" for p in parts)


def close_namespaces(parts):
    return "".join(f"}} // namespace {p}\n" for p in reversed(parts))


def grouped(items, namespace_of):
    groups = {}
    for item in items:
        groups.setdefault(namespace_of(item), []).append(item)
    return groups


def image_constants(images, image_type):
    """The constants of `images` ((namespace, constant, asset name), grouped by namespace) of type `image_type`."""
    out = []
    for namespace, items in grouped(images, lambda i: i[0]).items():
        parts = [p for p in namespace.split(".") if p]
        out.append(open_namespaces(parts))
        for _, constant, name in items:
            out.append(f"inline constexpr {image_type} {identifier(constant)}{{{cpp_string(name)}}};\n")
        out.append(close_namespaces(parts) + "\n")
    return "".join(out)


def image_entry_table(images):
    """The array `images` of ImageEntry for every image constant, in catalogue order."""
    out = [f"constexpr std::array<ImageEntry, {len(images)}> images{{{{\n"]
    for ns, c, _ in images:
        path = cpp_path(ns, c)
        out.append(f"    {{{cpp_string(path)}, &{path}}},\n")
    out.append("}};\n\n")
    return "".join(out)


class StringsStyle:
    """How one library spells its string accessors.

    namespace: the C++ namespace of the accessors ("RuvoDesignKit::RuvoDesignKitStrings").
    header: the include path of the generated header; source_includes: the includes of the generated source.
    parameter_types: argument kind to C++ parameter type.
    call: (key literal, parameter names) to the expression that looks up and formats a format leaf.
    constant_call: key literal to the expression of a constant leaf.
    entry_fields: the members of KeyEntry after key and accessor; entry_values: key to their initialisers.
    header_includes: what the generated header includes beyond the standard library.
    """

    def __init__(self, script, namespace, header, source_includes, parameter_types, call, constant_call,
                 entry_fields, entry_values, header_includes=()):
        self.script = script
        self.header_includes = header_includes
        self.namespace = namespace
        self.header = header
        self.source_includes = source_includes
        self.parameter_types = parameter_types
        self.call = call
        self.constant_call = constant_call
        self.entry_fields = entry_fields
        self.entry_values = entry_values


def _parameters(style, arguments):
    return ", ".join(f"{style.parameter_types[kind]} {name}" for kind, name in arguments)


def _named(arguments):
    return " and ".join(f"`{name}`" for _, name in arguments)


def strings_header(style, keys, arguments):
    """The header of the accessors of `keys`; `arguments` maps a format leaf's key to its (kind, name) pairs."""
    includes = "".join(f"#include <{i}>\n" for i in style.header_includes)
    out = [header_comment(style.script), "#pragma once\n\n", includes + "\n" if includes else "",
           "#include <span>\n#include <string>\n#include <string_view>\n\n", f"namespace {style.namespace} {{\n\n"]
    for parts, group in grouped(keys, lambda k: tuple(key_accessor(k)[:-1])).items():
        out.append(open_namespaces(parts))
        for key in group:
            member = key_accessor(key)[-1]
            if key in arguments:
                out.append(f"/// {cpp_string(key)}, formatted with {_named(arguments[key])} on every call.\n"
                           f"[[nodiscard]] std::string {member}({_parameters(style, arguments[key])});\n")
            else:
                out.append(f"/// {cpp_string(key)}, fixed at the first call.\n"
                           f"[[nodiscard]] const std::string& {member}();\n")
        out.append(close_namespaces(parts) + "\n")
    below = style.namespace.split("::")[-1]
    out.append(f"/// A key of the table \"Localizable\" and the path of its accessor below {below}.\n"
               f"struct KeyEntry {{\n    std::string_view key;\n    std::string_view accessor;\n"
               f"{style.entry_fields}}};\n\n"
               f"/// Every key in table order.\n[[nodiscard]] std::span<const KeyEntry> keyEntries();\n\n"
               f"}} // namespace {style.namespace}\n")
    return "".join(out)


def strings_source(style, keys, arguments):
    out = [header_comment(style.script), f"#include <{style.header}>\n\n",
           "".join(f"#include <{i}>\n" for i in style.source_includes), "\n#include <array>\n\n",
           f"namespace {style.namespace} {{\n\n"]
    for parts, group in grouped(keys, lambda k: tuple(key_accessor(k)[:-1])).items():
        out.append(open_namespaces(parts))
        for key in group:
            member = key_accessor(key)[-1]
            if key in arguments:
                names = [name for _, name in arguments[key]]
                out.append(f"std::string {member}({_parameters(style, arguments[key])}) {{\n"
                           f"    return {style.call(cpp_string(key), names)};\n}}\n")
            else:
                out.append(f"const std::string& {member}() {{\n"
                           f"    static const std::string text = {style.constant_call(cpp_string(key))};\n"
                           f"    return text;\n}}\n")
        out.append(close_namespaces(parts) + "\n")
    out.append(f"namespace {{\n\nconstexpr std::array<KeyEntry, {len(keys)}> keys{{{{\n")
    for key in keys:
        out.append(f"    {{{cpp_string(key)}, {cpp_string('::'.join(key_accessor(key)))}, "
                   f"{style.entry_values(key)}}},\n")
    out.append("}};\n\n} // namespace\n\nstd::span<const KeyEntry> keyEntries() {\n    return keys;\n}\n\n"
               f"}} // namespace {style.namespace}\n")
    return "".join(out)


def write_if_changed(path, text):
    path.parent.mkdir(parents=True, exist_ok=True)
    if path.exists() and path.read_text(encoding="utf-8") == text:
        return
    path.write_text(text, encoding="utf-8")
