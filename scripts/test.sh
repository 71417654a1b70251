#!/usr/bin/env bash
# Installs what the build needs, builds with AddressSanitizer and UBSan and runs every test, then builds the
# concurrency-heavy tests with ThreadSanitizer and runs them, then runs every fuzz target for a short time. Quiet on
# success; prints the log of a failing step.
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

run_suite() {
    local name=$1 sanitize=$2
    shift 2
    local dir="$root/build/$name"
    mkdir -p "$dir"
    step "$dir/configure.log" cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DRUVO_SANITIZE="$sanitize" -DRUVO_WERROR=ON "$@"
    local target=()
    [ "$name" = tsan ] && target=(--target all-tests)
    step "$dir/build.log" cmake --build "$dir" --parallel "$jobs" "${target[@]}"
    local ctest_args=(--test-dir "$dir" --output-on-failure --parallel "$jobs" --timeout 300)
    [ "$name" = tsan ] && ctest_args+=(-L tsan)
    if ! ctest "${ctest_args[@]}" >"$dir/ctest.log" 2>&1; then
        grep -v -E '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed' "$dir/ctest.log" | tail -n 300
        exit 1
    fi
    echo "$name: $(grep -E 'tests passed' "$dir/ctest.log")"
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
fi
run_suite asan address
run_suite tsan thread -DRUVO_TSAN_ONLY=ON -DRUVO_BUILD_BENCH=OFF
mkdir -p "$root/build/fuzz"
RUVO_JOBS=$jobs step "$root/build/fuzz/run.log" "$root/scripts/fuzz.sh" 15
echo "fuzz: $(grep -c 'no finding' "$root/build/fuzz/run.log") targets, 15 s each, no finding"
