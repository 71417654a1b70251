#!/usr/bin/env python3
"""Lists a GoogleTest program's cases and writes the CTest file that runs them in groups.

Each group is one process running several cases through --gtest_filter: a test program under the sanitizers spends
about half a second starting and exiting (relocating and registering their check data, then the leak scan), which
is several times what most cases take. A group holds whole test suites in the order the program lists them, up to
--group cases; a larger suite is run in parts of that size. A case named by a pattern of --alone, and with --group 1
every case, runs in a process of its own, named <prefix><suite>.<case>. Death tests re-run the program for the dying
case ("threadsafe" style): a fork would copy the locks held by the threads earlier cases left running.

A group of several cases passes when none fails; a skipped case shows in its output only (CTest's skip expression
would also match a group in which another case failed). Disabled cases stay listed as disabled tests.
"""
import argparse
import fnmatch
import re
import subprocess
import sys

SUITE = re.compile(r"^(\S+)\.(\s+#.*)?$")
CASE = re.compile(r"^  (\S+)(\s+#\s*GetParam\(\) = (.*))?")


def read_listing(text):
    """[(suite, [(case, parameter or None)])] in the program's order."""
    suites = []
    for line in text.splitlines():
        if m := SUITE.match(line):
            suites.append((m.group(1), []))
        elif (m := CASE.match(line)) and suites:
            suites[-1][1].append((m.group(1), m.group(3)))
    return suites


def is_disabled(suite, case):
    return suite.startswith("DISABLED_") or case.startswith("DISABLED_") or "/DISABLED_" in suite


def groups(suites, size, alone=lambda suite, case, parameter: False):
    """[(name suffix, filter, single)]: single marks a group of one case. Disabled cases are left out (a suite's
    filter "Suite.*" does not run them either)."""
    out = []
    pack = []  # whole suites waiting to share a process
    count = 0

    def add(suite, chunk, part):
        if len(chunk) == 1:
            case, parameter = chunk[0]
            out.append((single_name(suite, case, parameter), f"{suite}.{case}", True))
        else:
            out.append((f"{suite}.{part}", ":".join(f"{suite}.{c}" for c, _ in chunk), False))

    def flush():
        nonlocal pack, count
        if len(pack) == 1 and len(pack[0][1]) == 1:
            add(pack[0][0], pack[0][1], 1)
        elif pack:
            out.append(("+".join(s for s, _ in pack), ":".join(f"{s}.*" for s, _ in pack), False))
        pack, count = [], 0

    for suite, cases in suites:
        cases = [c for c in cases if not is_disabled(suite, c[0])]
        apart = [c for c in cases if alone(suite, *c)]
        if apart or len(cases) > size:
            # Named case by case: the cases that run alone, then the rest in parts of up to `size`.
            flush()
            for case in apart:
                add(suite, [case], 0)
            rest = [c for c in cases if c not in apart]
            for part in range(0, len(rest), size):
                add(suite, rest[part:part + size], part // size + 1)
            continue
        if count + len(cases) > size:
            flush()
        if cases:
            pack.append((suite, cases))
            count += len(cases)
    flush()
    return out


def single_name(suite, case, parameter):
    # As CTest's own discovery names a value-parameterised case: the printed value in place of its index.
    if parameter is not None:
        case = re.sub(r"/[0-9]+$", "/" + parameter, case)
    return f"{suite}.{case}"


def bracket(text):
    level = 1
    while f"]{'=' * level}]" in text:
        level += 1
    return f"[{'=' * level}[{text}]{'=' * level}]"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--executable", required=True)
    parser.add_argument("--prefix", required=True)
    parser.add_argument("--label", required=True)
    parser.add_argument("--group", type=int, required=True)
    parser.add_argument("--working-directory", required=True)
    parser.add_argument("--timeout", type=float, default=60)
    parser.add_argument("--alone", help="file of patterns, one a line ('#' starts a comment)")
    parser.add_argument("--output", required=True)
    args = parser.parse_args()

    try:
        listed = subprocess.run([args.executable, "--gtest_list_tests"], capture_output=True, text=True,
                                timeout=args.timeout, cwd=args.working_directory)
    except subprocess.TimeoutExpired:
        sys.exit(f"{args.executable} did not list its tests within {args.timeout} s")
    if listed.returncode != 0:
        sys.exit(f"{args.executable} --gtest_list_tests failed ({listed.returncode}):\n{listed.stdout}{listed.stderr}")
    suites = read_listing(listed.stdout)

    patterns = []
    if args.alone:
        with open(args.alone, encoding="utf-8") as listing:
            patterns = [line.strip() for line in listing if line.strip() and not line.lstrip().startswith("#")]

    def alone(suite, case, parameter):
        name = args.prefix + single_name(suite, case, parameter)
        return any(fnmatch.fnmatchcase(name, pattern) for pattern in patterns)

    size = max(args.group, 1)
    lines = []
    for suffix, gtest_filter, single in groups(suites, size, alone):
        name = bracket(args.prefix + suffix)
        lines.append(f"add_test({name} {bracket(args.executable)} {bracket('--gtest_filter=' + gtest_filter)}"
                     " --gtest_death_test_style=threadsafe)")
        skip = ' SKIP_REGULAR_EXPRESSION "\\\\[  SKIPPED \\\\]"' if single else ""
        lines.append(f"set_tests_properties({name} PROPERTIES WORKING_DIRECTORY {bracket(args.working_directory)}"
                     f" LABELS {args.label}{skip})")
    for suite, cases in suites:
        for case, parameter in cases:
            if is_disabled(suite, case):
                name = bracket(args.prefix + single_name(suite, case, parameter))
                lines.append(f"add_test({name} {bracket(args.executable)} "
                             f"{bracket(f'--gtest_filter={suite}.{case}')} --gtest_also_run_disabled_tests)")
                lines.append(f"set_tests_properties({name} PROPERTIES DISABLED TRUE)")
    with open(args.output, "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
