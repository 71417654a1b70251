#!/usr/bin/env python3
"""Runs the unit check on scratch units of two sources and expects a report exactly where the second source would
see something of the first.

    check-units-reports-leaks.py <check-units.py>
"""

import subprocess
import sys
import tempfile
from pathlib import Path

HELPER = "namespace {\nint helper(int value) {\n    return value;\n}\n}\n"

# Name, kind of unit, first source, second source, a fragment the report must hold (None: no report).
CASES = [
    ("distinct file-local names", "sources", HELPER, "namespace {\nint other() {\n    return 1;\n}\n}\n", None),
    ("one file-local name twice", "sources", HELPER, "static long helper(long value) {\n    return value;\n}\n",
     "Second.cpp: \"helper\" is also declared at file scope by"),
    ("the same name in a test unit", "tests", HELPER, HELPER, "Second.cpp: \"helper\" is also declared"),
    ("a name brought in and declared again", "sources", "using Platform::SQLite::Row;\n",
     "using Row = FakeEngine::Row;\n", "Second.cpp: \"Row\" is also declared"),
    ("one name brought in twice", "sources", "using Platform::SQLite::Row;\n", "using Platform::SQLite::Row;\n",
     None),
    ("two namespace aliases of one name", "sources", "namespace Strings = Texts::Chat;\n",
     "namespace Strings = Texts::Memories;\n", "Second.cpp: \"Strings\" is also declared"),
    ("a constant built by its constructor, twice", "tests", "static const Platform::Foundation::Date now(7000);\n",
     "const Platform::Foundation::Date now(9000);\n", "Second.cpp: \"now\" is also declared"),
    ("a namespace brought in", "sources", "using namespace Platform::Core;\n", "int x();\n",
     "First.cpp: \"using namespace Platform::Core\" reaches"),
    ("the standard literals", "sources", "using namespace std::string_literals;\nusing namespace std::literals;\n",
     "int x();\n", None),
    ("a namespace brought in inside a function", "sources", "void f() {\n    using namespace Platform::Core;\n}\n",
     "int x();\n", None),
    ("a namespace brought in by the last source", "sources", "int x();\n", "using namespace Platform::Core;\n",
     None),
    ("a namespace brought in by a test", "tests", "using namespace Platform::Core;\n", "int x();\n", None),
    ("a macro kept", "sources", "#define CHECKED(x) (x)\n", "int x();\n", "First.cpp: \"#define CHECKED\" reaches"),
    ("a macro undone", "sources", "#define CHECKED(x) (x)\nint y = CHECKED(1);\n#undef CHECKED\n", "int x();\n",
     None),
]


def main():
    check = Path(sys.argv[1])
    failures = 0
    for name, kind, first, second, expected in CASES:
        with tempfile.TemporaryDirectory() as scratch:
            folder = Path(scratch)
            (folder / "First.cpp").write_text(first)
            (folder / "Second.cpp").write_text(second)
            (folder / "unit.cpp").write_text('#include "First.cpp"\n#include "Second.cpp"\n')
            (folder / "units.txt").write_text(f"{folder / 'unit.cpp'}\n")
            result = subprocess.run([sys.executable, str(check), f"--{kind}", str(folder / "units.txt")],
                                    capture_output=True, text=True)
        if expected is None and (result.returncode != 0 or result.stdout):
            print(f"{name}: expected no report, got (exit {result.returncode}):\n{result.stdout}{result.stderr}")
            failures += 1
        elif expected is not None and (result.returncode != 1 or expected not in result.stdout):
            print(f"{name}: expected a report holding {expected!r}, got (exit {result.returncode}):\n"
                  f"{result.stdout}{result.stderr}")
            failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
