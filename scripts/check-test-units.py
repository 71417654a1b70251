#!/usr/bin/env python3
"""Checks the generated test units (see ruvo_test_sources in cmake/RuvoLibrary.cmake) for file-local functions that
a unit would merge silently.

A unit compiles several test sources as one, so a function that one source defines at file scope is visible to
the sources after it. The same name with the same signature fails to compile, but with another signature it joins
the later source's overload set, and a call there may quietly pick it. This lists every name defined at file scope
by a source of a unit (or a test header it includes) and defined again by a later source that does not include the
first definition's file. Names are read from definitions that start at the line's first column, the code base's
layout; the check leans to reporting. Usage: check-test-units.py <file listing the units>. Exit 1 on a finding.
"""
import collections
import os
import re
import sys

DEFINITION = re.compile(r'^(?:template\s*<[^;{]*>\s*)?(?:static\s+|inline\s+|constexpr\s+|\[\[nodiscard\]\]\s+)*'
                        r'[A-Za-z_][\w:<>,\s\*&]*?[\s\*&]([a-z_]\w*)\s*\([^;]*$')
NOT_FUNCTIONS = {'if', 'for', 'while', 'switch', 'main', 'operator'}


def defined_names(path, cache={}):
    if path not in cache:
        names = set()
        with open(path, encoding='utf-8', errors='replace') as source:
            for line in source:
                if line[:1] in (' ', '\t', '#', '/', '}') or line.startswith(('TEST', 'return')):
                    continue
                match = DEFINITION.match(line)
                if match and match.group(1) not in NOT_FUNCTIONS:
                    names.add(match.group(1))
        cache[path] = names
    return cache[path]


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
            print(f'{member}: "{name}" is also defined at file scope by {", ".join(strangers)}, which its unit '
                  'compiles before it; rename one or list the source in cmake/unbatched-tests.txt')
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main())
