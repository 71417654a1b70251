#!/usr/bin/env python3
"""Checks the generated test units (see ruvo_test_sources in cmake/RuvoLibrary.cmake) for file-scope names that a
unit would let one source take from another silently.

A unit compiles several test sources as one, so what one source declares at file scope is visible to the sources
after it. A second definition of the same thing fails to compile, but a function of another signature joins the
later source's overload set, and a name in the unit's one unnamed namespace hides the one a later source means to
reach through `using namespace` (a constant `now` of a fixture header, say): either way that source may quietly use
the other's. This lists every function, variable or type name declared at file scope by a source of a unit (or a
test header it includes) and declared again by a later source or its headers that do not include the first one.
Names are read from declarations that start at the line's first column, the code base's layout, whatever their
namespace; the check leans to reporting. Usage: check-test-units.py <file listing the units>. Exit 1 on a finding.
"""
import collections
import functools
import os
import re
import sys

DEFINITION = re.compile(r'^(?:template\s*<[^;{]*>\s*)?(?:static\s+|inline\s+|constexpr\s+|\[\[nodiscard\]\]\s+)*'
                        r'[A-Za-z_][\w:<>,\s\*&]*?[\s\*&]([a-z_]\w*)\s*\([^;]*$')
VARIABLE = re.compile(r'^(?:static\s+|inline\s+|constexpr\s+|constinit\s+|const\s+|thread_local\s+)*'
                      r'[A-Za-z_][\w:<>,\s\*&]*?[\s\*&]([A-Za-z_]\w*)\s*(?:=|\{|\[[^\]]*\]\s*=)')
TYPE = re.compile(r'^(?:template\s*<[^;{]*>\s*)?(?:struct|class|enum\s+class|enum|union)\s+([A-Za-z_]\w*)'
                  r'\s*(?:final\s*)?[:{]|^using\s+([A-Za-z_]\w*)\s*=')
SKIPPED = ('TEST', 'return', 'namespace', 'using namespace')
NOT_FUNCTIONS = {'if', 'for', 'while', 'switch', 'main', 'operator', 'return', 'namespace'}


@functools.cache
def defined_names(path):
    names = set()
    with open(path, encoding='utf-8', errors='replace') as source:
        for line in source:
            if line[:1] in (' ', '\t', '#', '/', '}') or line.startswith(SKIPPED):
                continue
            for pattern in (TYPE, DEFINITION, VARIABLE):
                match = pattern.match(line)
                if match:
                    name = next(group for group in match.groups() if group)
                    if name not in NOT_FUNCTIONS:
                        names.add(name)
                    break
    return frozenset(names)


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


def findings(unit):
    folder = os.path.dirname(unit)
    with open(unit, encoding='utf-8') as text:
        members = [os.path.normpath(os.path.join(folder, m)) for m in re.findall(r'#include "([^"]+)"', text.read())]
    earlier = collections.defaultdict(set)  # name -> files of earlier members that define it
    for member in members:
        closure = [member] + quoted_includes(member, set())
        own = collections.defaultdict(set)
        for path in closure:
            for name in defined_names(path):
                own[name].add(path)
        for name in sorted(own):
            strangers = sorted(path for path in earlier.get(name, ()) if path not in closure)
            if strangers:
                yield member, name, strangers
        for name, paths in own.items():
            earlier[name].update(paths)


def main():
    with open(sys.argv[1], encoding='utf-8') as listing:
        units = [line.strip() for line in listing if line.strip()]
    found = False
    for unit in units:
        for member, name, strangers in findings(unit):
            found = True
            print(f'{member}: "{name}" is also declared at file scope by {", ".join(strangers)}, which its unit '
                  'compiles before it; rename one or list the source in cmake/unbatched-tests.txt')
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main())
