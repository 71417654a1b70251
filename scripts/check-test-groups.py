#!/usr/bin/env python3
"""Checks the grouping of test cases into processes: every enabled case runs in exactly one group, no group holds
more cases than its size, the cases named to run alone and the disabled ones stay apart, and the CTest file written
for a listing runs what it names.

    check-test-groups.py <test_groups.py>
"""

import fnmatch
import importlib.util
import random
import stat
import subprocess
import sys
import tempfile
from pathlib import Path

spec = importlib.util.spec_from_file_location("test_groups", sys.argv[1])
groups_module = importlib.util.module_from_spec(spec)
spec.loader.exec_module(groups_module)

LISTING = """Running main() from ./googletest/src/gtest_main.cc
Plain.
  First
  DISABLED_Second
Values/Rendering.
  Draws/0  # GetParam() = light
  Draws/1  # GetParam() = dark
Typed/0.  # TypeParam = int
  Holds
DISABLED_Whole.
  Any
"""

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def runs(gtest_filter, full_name):
    # GoogleTest's positive filter: any of the ':'-separated patterns; disabled cases only when named exactly.
    return any(fnmatch.fnmatchcase(full_name, pattern) and ("DISABLED_" not in full_name or pattern == full_name)
               for pattern in gtest_filter.split(":"))


suites = groups_module.read_listing(LISTING)
check(suites == [("Plain", [("First", None), ("DISABLED_Second", None)]),
                 ("Values/Rendering", [("Draws/0", "light"), ("Draws/1", "dark")]),
                 ("Typed/0", [("Holds", None)]), ("DISABLED_Whole", [("Any", None)])],
      f"the listing reads as {suites}")

# Random programs: every enabled case in exactly one group, within the size; the alone ones by themselves.
generator = random.Random(7)
for round_ in range(300):
    size = generator.choice([1, 2, 3, 16])
    suites = []
    for index in range(generator.randint(0, 12)):
        prefix = "DISABLED_" if generator.random() < 0.05 else ""
        cases = [(("DISABLED_" if generator.random() < 0.1 else "") + f"Case{n}", None)
                 for n in range(generator.randint(0, 40))]
        suites.append((f"{prefix}Suite{index}", cases))
    apart = {f"Suite{generator.randint(0, 12)}.Case{generator.randint(0, 5)}" for _ in range(2)}
    made = groups_module.groups(suites, size, lambda suite, case, parameter: f"{suite}.{case}" in apart)
    names = [name for name, _, _ in made]
    check(len(names) == len(set(names)), f"round {round_}: a group name repeats in {names}")
    for suite, cases in suites:
        for case, _ in cases:
            full = f"{suite}.{case}"
            holding = [(name, single) for name, gtest_filter, single in made if runs(gtest_filter, full)]
            enabled = not groups_module.is_disabled(suite, case)
            check(len(holding) == (1 if enabled else 0), f"round {round_}: {full} runs in {holding}")
            if enabled and full in apart:
                check(holding[0][1], f"round {round_}: {full} shares its process")
    for name, gtest_filter, single in made:
        count = sum(runs(gtest_filter, f"{suite}.{case}") for suite, cases in suites for case, _ in cases)
        check(count <= size and (count == 1) == single, f"round {round_}: {name} runs {count} cases")

# The written file, for a program that prints the listing above: one group of its enabled cases, then with one case
# named to run alone.
with tempfile.TemporaryDirectory() as folder:
    program = Path(folder) / "Program Tests"
    program.write_text("#!/bin/sh\ncat <<'END'\n" + LISTING + "END\n")
    program.chmod(program.stat().st_mode | stat.S_IXUSR)
    alone = Path(folder) / "alone.txt"
    alone.write_text("# comment\nLib.Values/Rendering.Draws/dark\n")
    output = Path(folder) / "groups.cmake"
    arguments = [sys.executable, sys.argv[1], "--executable", str(program), "--prefix", "Lib.", "--label", "unit",
                 "--group", "16", "--working-directory", folder, "--output", str(output)]
    disabled = ["add_test([=[Lib.Plain.DISABLED_Second]=] ",
                "set_tests_properties([=[Lib.DISABLED_Whole.Any]=] PROPERTIES DISABLED TRUE)"]
    skip = 'SKIP_REGULAR_EXPRESSION "\\\\[  SKIPPED \\\\]"'
    subprocess.run(arguments, check=True)
    grouped = output.read_text()
    for fragment in disabled + [
            f"add_test([=[Lib.Plain+Values/Rendering+Typed/0]=] [=[{program}]=] "
            "[=[--gtest_filter=Plain.*:Values/Rendering.*:Typed/0.*]=] --gtest_death_test_style=threadsafe)"]:
        check(fragment in grouped, f"the CTest file lacks {fragment!r}:\n{grouped}")
    check(skip not in grouped, f"a group of several cases is skipped when one is:\n{grouped}")
    subprocess.run(arguments + ["--alone", str(alone)], check=True)
    apart = output.read_text()
    for fragment in disabled + [
            "add_test([=[Lib.Values/Rendering.Draws/dark]=] "
            f"[=[{program}]=] [=[--gtest_filter=Values/Rendering.Draws/1]=]",
            "add_test([=[Lib.Values/Rendering.Draws/light]=] ",
            f"set_tests_properties([=[Lib.Plain.First]=] PROPERTIES WORKING_DIRECTORY [=[{folder}]=] LABELS unit {skip})"]:
        check(fragment in apart, f"the CTest file lacks {fragment!r}:\n{apart}")

if failures:
    print("\n".join(failures[:20]))
    sys.exit(1)
print("test groups: every case runs once")
