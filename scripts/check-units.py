#!/usr/bin/env python3
"""Checks the generated units (see ruvo_write_units in cmake/RuvoLibrary.cmake) for file-scope names that a unit
would let one source take from another silently.

A unit compiles several sources as one, so what one source declares at file scope is visible to the sources after
it. A second definition of the same thing fails to compile, but a function of another signature joins the
later source's overload set, and a name in the unit's one unnamed namespace hides the one a later source means to
reach through `using namespace` (a constant `now` of a fixture header, say): either way that source may quietly use
the other's. This lists every function, variable or type name declared at file scope by a source of a unit (or a
header it includes by a quoted path) and declared again by a later source or its headers that do not include the
first one; in library units a using-declaration or a namespace alias declares its name too, unless every one names
the same entity.
Names are read from declarations that start at the line's first column, the code base's layout, whatever their
namespace; the check leans to reporting.

In library units it also lists a `using namespace` at the first column (other than of the standard literals) and a
`#define` that the source does not `#undef` again, in a source that another follows: the later one would look names
up, or read its text, differently than on its own.

Usage: check-units.py [--tests <file listing test units>] [--sources <file listing library units>]. Exit 1 on a
finding.
"""
import argparse
import collections
import functools
import os
import re
import sys

DEFINITION = re.compile(r'^(?:template\s*<[^;{]*>\s*)?(?:static\s+|inline\s+|constexpr\s+|\[\[nodiscard\]\]\s+)*'
                        r'[A-Za-z_][\w:<>,\s\*&]*?[\s\*&]([a-z_]\w*)\s*\([^;]*$')
VARIABLE = re.compile(r'^(?:static\s+|inline\s+|constexpr\s+|constinit\s+|const\s+|thread_local\s+)*'
                      r'[A-Za-z_][\w:<>,\s\*&]*?[\s\*&]([A-Za-z_]\w*)\s*(?:=|\{|\[[^\]]*\]\s*=)')
# A constant built by a constructor, `const T name(args);`, which neither of the above reads.
CONSTRUCTED = re.compile(r'^(?:static\s+|inline\s+)*const\s+[A-Za-z_][\w:<>,\s\*&]*?[\s\*&]([A-Za-z_]\w*)\s*\(.*\)\s*;')
TYPE = re.compile(r'^(?:template\s*<[^;{]*>\s*)?(?:struct|class|enum\s+class|enum|union)\s+([A-Za-z_]\w*)'
                  r'\s*(?:final\s*)?[:{]|^using\s+([A-Za-z_]\w*)\s*=')
USING_DECLARATION = re.compile(r'^using\s+(?!namespace\b)([\w:]*::(\w+))\s*;')
NAMESPACE_ALIAS = re.compile(r'^namespace\s+(\w+)\s*=\s*([\w:]+)\s*;')
USING_NAMESPACE = re.compile(r'^using\s+namespace\s+([\w:]+)\s*;')
LITERALS = re.compile(r'^std(::\w+)?::\w*literals$|^std::literals(::\w+)?$')
DEFINE = re.compile(r'^\s*#\s*define\s+(\w+)')
UNDEF = re.compile(r'^\s*#\s*undef\s+(\w+)')
SKIPPED = ('TEST', 'return', 'namespace', 'using namespace')
NOT_FUNCTIONS = {'if', 'for', 'while', 'switch', 'main', 'operator', 'return', 'namespace'}


@functools.cache
def declarations(path, using_declarations):
    """Name -> what `path` declares it as at file scope: the entity a using-declaration or a namespace alias names
    (when `using_declarations`), or None."""
    names = {}
    with open(path, encoding='utf-8', errors='replace') as source:
        for line in source:
            match = using_declarations and NAMESPACE_ALIAS.match(line)
            if match:
                names.setdefault(match.group(1), 'namespace ' + match.group(2).removeprefix('::'))
                continue
            if line[:1] in (' ', '\t', '#', '/', '}') or line.startswith(SKIPPED):
                continue
            match = using_declarations and USING_DECLARATION.match(line)
            if match:
                names.setdefault(match.group(2), match.group(1).removeprefix('::'))
                continue
            for pattern in (TYPE, DEFINITION, VARIABLE, CONSTRUCTED):
                match = pattern.match(line)
                if match:
                    name = next(group for group in match.groups() if group)
                    if name not in NOT_FUNCTIONS:
                        names[name] = None
                    break
    return names


def only_one_entity(name, paths):
    """Whether every declaration of `name` in `paths` is a using-declaration or alias of one entity, which may
    repeat."""
    entities = {declarations(path, True)[name] for path in paths}
    return len(entities) == 1 and None not in entities


def quoted_includes(path, seen):
    """The headers `path` includes by a quoted path, and theirs, once each."""
    found = []
    folder = os.path.dirname(path)
    with open(path, encoding='utf-8', errors='replace') as source:
        for line in source:
            match = re.match(r'#include "([^"]+\.hpp)"', line)
            if match:
                header = os.path.normpath(os.path.join(folder, match.group(1)))
                if header not in seen and os.path.exists(header):
                    seen.add(header)
                    found.append(header)
                    found += quoted_includes(header, seen)
    return found


def leaking_directives(path):
    """The `using namespace` directives and unreverted macros of `path` that the rest of its unit sees."""
    directives = []
    defined = {}
    with open(path, encoding='utf-8', errors='replace') as source:
        for line in source:
            match = USING_NAMESPACE.match(line)
            if match and not LITERALS.match(match.group(1)):
                directives.append(f'using namespace {match.group(1)}')
            match = DEFINE.match(line)
            if match:
                defined[match.group(1)] = True
            match = UNDEF.match(line)
            if match:
                defined.pop(match.group(1), None)
    return directives + [f'#define {name}' for name in defined]


def unit_members(unit):
    folder = os.path.dirname(unit)
    with open(unit, encoding='utf-8') as text:
        return [os.path.normpath(os.path.join(folder, m)) for m in re.findall(r'#include "([^"]+)"', text.read())]


def findings(unit, using_declarations):
    members = unit_members(unit)
    earlier = collections.defaultdict(set)  # name -> files of earlier members that define it
    for member in members:
        closure = [member] + quoted_includes(member, set())
        own = collections.defaultdict(set)
        for path in closure:
            for name in declarations(path, using_declarations):
                own[name].add(path)
        for name in sorted(own):
            strangers = sorted(path for path in earlier.get(name, ()) if path not in closure)
            if strangers and not only_one_entity(name, strangers + sorted(own[name])):
                yield (f'{member}: "{name}" is also declared at file scope by {", ".join(strangers)}, which its '
                       'unit compiles before it')
        for name, paths in own.items():
            earlier[name].update(paths)


def directive_findings(unit):
    members = unit_members(unit)
    for member, later in zip(members, members[1:]):
        for directive in leaking_directives(member):
            yield f'{member}: "{directive}" reaches {later}, which its unit compiles after it'


def read_listing(path):
    if not path:
        return []
    with open(path, encoding='utf-8') as listing:
        return [line.strip() for line in listing if line.strip()]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--tests', help='file listing the test units')
    parser.add_argument('--sources', help='file listing the library units')
    arguments = parser.parse_args()
    found = False
    for unit in read_listing(arguments.tests):
        for finding in findings(unit, using_declarations=False):
            found = True
            print(f'{finding}; rename one or list the source in cmake/unbatched-tests.txt')
    for unit in read_listing(arguments.sources):
        for finding in list(findings(unit, using_declarations=True)) + list(directive_findings(unit)):
            found = True
            print(f'{finding}; rename one or list the source in cmake/unbatched-sources.txt')
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main())
