#!/usr/bin/env bash
# Installs what the build needs, builds with AddressSanitizer and UBSan and runs every test; builds the desktop
# program's end-to-end tests and the chat components' widget tests without sanitizers and runs them under glibc's
# heap checks (the sanitizers' allocator hides heap corruption inside Qt, which is not instrumented), compiling every
# benchmark in the same build; builds the concurrency-heavy tests with ThreadSanitizer and runs them; then runs every
# fuzz target for a short time. Prints one line per phase with its wall time; prints the log of a failing step.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
"$root/scripts/install-deps.sh"

step() {
    local log=$1
    shift
    if ! "$@" >"$log" 2>&1; then
        tail -n 200 "$log"
        echo "failed: $*"
        exit 1
    fi
}

started=$SECONDS
phase_started=$SECONDS
# "<phase>: <what>, <m>m<s>s" for the phase that began at the last call.
phase_done() {
    local seconds=$((SECONDS - phase_started))
    printf '%s: %s (%dm%02ds)\n' "$1" "$2" $((seconds / 60)) $((seconds % 60))
    phase_started=$SECONDS
}

# run_suite <name> <sanitize> <ctest arguments...> -- <cmake arguments...>
run_suite() {
    local name=$1 sanitize=$2
    shift 2
    local ctest_extra=()
    while [ "$1" != -- ]; do
        ctest_extra+=("$1")
        shift
    done
    shift
    local dir="$root/build/$name"
    mkdir -p "$dir"
    # Line tables only: stack traces keep their files and lines, at a fraction of the full debug information.
    step "$dir/configure.log" cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DRUVO_SANITIZE="$sanitize" -DRUVO_WERROR=ON "$@"
    local targets=()
    [ -n "${RUVO_SUITE_TARGETS:-}" ] && read -r -a targets <<<"$RUVO_SUITE_TARGETS"
    [ ${#targets[@]} -gt 0 ] && targets=(--target "${targets[@]}")
    step "$dir/build.log" cmake --build "$dir" --parallel "$jobs" "${targets[@]}"
    phase_done "$name build" "$(grep -cE '^\[[0-9]+/[0-9]+\]' "$dir/build.log" || true) steps"
    # A test that fails runs once more: one that then passes is named in the phase line and its failing output stays
    # in the log, so a rare fault shows without failing the run; one that fails twice fails it.
    local ctest_args=(--test-dir "$dir" --output-on-failure --parallel "$jobs" --timeout 300
        --repeat until-pass:2 "${ctest_extra[@]}")
    if ! env ${RUVO_SUITE_TEST_ENV:-} ctest "${ctest_args[@]}" >"$dir/ctest.log" 2>&1; then
        grep -v -E '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed' "$dir/ctest.log" | tail -n 300
        exit 1
    fi
    local retried
    retried=$(grep -E '^ *([0-9]+/[0-9]+ )?Test +#[0-9]+: .*\*\*\*(Failed|Timeout|Exception)' "$dir/ctest.log" |
        sed -E 's/^.*Test +#[0-9]+: ([^ ]+) .*$/\1/' | sort -u | paste -sd ' ' || true)
    # Most CTest tests run a group of cases in one process (cmake/test_groups.py); GoogleTest's own lines in the
    # full log count the cases and name the skipped ones, which a passing group does not report to CTest.
    local log="$dir/Testing/Temporary/LastTest.log" cases skipped
    cases=$(grep -cE '^\[ +(OK|SKIPPED) +\] [^ ]+ \([0-9]+ ms\)$' "$log" || true)
    skipped=$(grep -E '^\[  SKIPPED \] [^ ]+ \([0-9]+ ms\)$' "$log" | sed -E 's/^\[  SKIPPED \] ([^ ]+) .*$/\1/' |
        sort -u | paste -sd ' ' || true)
    phase_done "$name tests" "$(grep -E 'tests passed' "$dir/ctest.log"), $cases test cases${skipped:+; skipped: \
$skipped}${retried:+; passed when run again: $retried}"
}

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# No test plays a sound, whatever sound server the machine has.
export RUVO_SOUNDS=off
# Widget tests run on Qt's offscreen platform, with no display or virtual X server.
export QT_QPA_PLATFORM=offscreen
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$root/scripts/tsan.supp"
# The npm peers of the tests, when Node.js is present: the official provider SDKs that read the gateway's recorded
# streams, the MCP client that drives the MCP server, and the mock authorization server of the sign-in tests.
if command -v npm >/dev/null 2>&1; then
    mkdir -p "$root/build"
    step "$root/build/test-peers.log" npm ci --no-audit --no-fund --prefix "$root/Libraries/RuvoHarnessGateway/Tests/Peers"
    step "$root/build/test-peers-signin.log" npm ci --no-audit --no-fund --prefix "$root/Platform/SignIn/Tests/Peers"
    step "$root/build/test-peers-local-models.log" npm ci --no-audit --no-fund --prefix "$root/Services/LocalModelFinder/Tests/Peers"
    step "$root/build/test-peers-browserwatch.log" npm ci --no-audit --no-fund --prefix "$root/Services/BrowserWatch/Tests/Peers"
    step "$root/build/test-peers-design-kit.log" npm ci --no-audit --no-fund --prefix "$root/UI/RuvoDesignKit/Tests/Peers"
fi
phase_done setup "packages and test peers"

run_suite asan address -- -DRUVO_BUILD_BENCH=OFF
# glibc's allocator checks every block the tests' processes take and give back, and aborts on a broken one.
RUVO_SUITE_TEST_ENV="GLIBC_TUNABLES=glibc.malloc.check=3 LD_PRELOAD=libc_malloc_debug.so.0" \
    RUVO_SUITE_TARGETS="SparrowickDemoHostDesktopTests RuvoComponentsWidgetsTests all-benchmarks" \
    run_suite heapcheck "" -R '^(SparrowickDemoHost\.Desktop\.|RuvoComponentsWidgets\.)' -- -DRUVO_BUILD_BENCH=ON
RUVO_SUITE_TARGETS=all-tests run_suite tsan thread -L tsan -- -DRUVO_TSAN_ONLY=ON -DRUVO_BUILD_BENCH=OFF
mkdir -p "$root/build/fuzz"
RUVO_JOBS=$jobs step "$root/build/fuzz/run.log" "$root/scripts/fuzz.sh" 15
phase_done fuzz "$(grep -c 'no finding' "$root/build/fuzz/run.log") targets, 15 s each, no finding"
total=$((SECONDS - started))
printf 'total: %dm%02ds\n' $((total / 60)) $((total % 60))
