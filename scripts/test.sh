#!/usr/bin/env bash
# Installs what the build needs, builds with AddressSanitizer and UBSan (Clang) and runs every test; builds the
# desktop program's end-to-end tests and the chat components' widget tests without sanitizers and runs them under
# glibc's heap checks (the sanitizers' allocator hides heap corruption inside Qt, which is not instrumented),
# compiling every library, program and benchmark in the same build (GCC, the project's compiler); builds the
# concurrency-heavy tests with ThreadSanitizer (Clang) and runs them; then runs every fuzz target of the first build
# for a short time, and its font and text-measuring tests once more under other faces for the generic font families.
# Warnings are errors in every build. Prints one line per phase with its wall time; prints the log of a failing step.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
started=$SECONDS
phase_started=$SECONDS

step() {
    local log=$1
    shift
    if ! "$@" >"$log" 2>&1; then
        tail -n 200 "$log"
        echo "failed: $*"
        exit 1
    fi
}

# <seconds> as <m>m<s>s.
minutes() {
    printf '%dm%02ds' $(($1 / 60)) $(($1 % 60))
}

# "<phase>: <what> (<m>m<s>s)" for the phase that began at the last call.
phase_done() {
    printf '%s: %s (%s)\n' "$1" "$2" "$(minutes $((SECONDS - phase_started)))"
    phase_started=$SECONDS
}

# build_suite <name> <sanitize> <targets or ""> <cmake arguments...>: configures and builds build/<name>.
build_suite() {
    local name=$1 sanitize=$2 targets=()
    [ -n "$3" ] && read -r -a targets <<<"--target $3"
    shift 3
    local dir="$root/build/$name"
    mkdir -p "$dir"
    # Line tables only: stack traces keep their files and lines, at a fraction of the full debug information.
    step "$dir/configure.log" cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DRUVO_SANITIZE="$sanitize" -DRUVO_WERROR=ON "$@"
    step "$dir/build.log" cmake --build "$dir" --parallel "$jobs" "${targets[@]}"
}

# test_suite <name> <ctest arguments...>: runs the tests of build/<name>.
test_suite() {
    local name=$1
    shift
    local dir="$root/build/$name"
    # A test that fails runs once more: one that then passes is named in the phase line and its failing output stays
    # in the log, so a rare fault shows without failing the run; one that fails twice fails it.
    local ctest_args=(--test-dir "$dir" --output-on-failure --parallel "$jobs" --timeout 300
        --repeat until-pass:2 "$@")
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

steps_of() {
    grep -cE '^\[[0-9]+/[0-9]+\]' "$root/build/$1/build.log" || true
}

# The builds after the first: the heap-check build with GCC (the desktop program's end-to-end tests, the chat
# components' widget tests, every library, program and benchmark, without sanitizers) and the ThreadSanitizer build
# with Clang, which compiles it in about half GCC's time.
# Each writes build/<name>/built (its seconds) when done.
later_builds() {
    build_suite heapcheck "" "SparrowickDemoHostDesktopTests SparrowickDemoHostDesktopX11Tests RuvoComponentsWidgetsTests \
all-benchmarks all-but-tests" \
        -DRUVO_BUILD_BENCH=ON
    echo $((SECONDS - later_started)) >"$root/build/heapcheck/built"
    build_suite tsan thread all-tests -DCMAKE_CXX_COMPILER=clang++-19 -DRUVO_TSAN_ONLY=ON -DRUVO_BUILD_BENCH=OFF
    echo $((SECONDS - later_started)) >"$root/build/tsan/built"
}

if [ "${1:-}" = --later-builds ]; then
    # A new session is a scheduling group of its own, which the kernel would give an equal share of the processors
    # whatever its processes' nice value: the group itself takes the lowest priority.
    { [ -w /proc/self/autogroup ] && echo 19 >/proc/self/autogroup; } 2>/dev/null || true
    later_started=$SECONDS
    later_builds
    exit 0
fi
"$root/scripts/install-deps.sh" --clang

# await_build <name>: waits for a build of the background run; fails with its log if the run ended without it.
await_build() {
    local marker="$root/build/$1/built"
    while [ ! -f "$marker" ]; do
        if ! kill -0 "$later_pid" 2>/dev/null; then
            [ -f "$marker" ] && break
            cat "$root/build/later-builds.log"
            echo "failed: the $1 build"
            exit 1
        fi
        sleep 1
    done
    phase_done "$1 build" "$(steps_of "$1") steps beside the earlier phases, ready $(minutes "$(cat "$marker")") after \
setup"
}

# Clang's AddressSanitizer also reports a global registered twice at one address (a library's data seen again through
# a plug-in that links it), which GCC's does not; one defined twice with different sizes is still reported.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:detect_odr_violation=1
export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-19/bin/llvm-symbolizer
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# No test plays a sound, whatever sound server the machine has.
export RUVO_SOUNDS=off
# Widget tests run on Qt's offscreen platform, with no display or virtual X server.
export QT_QPA_PLATFORM=offscreen
# The libraries not built with ThreadSanitizer (GLib, libvips and its codecs, Qt) synchronise in ways it cannot see
# (GLib's futex-based locks); the memory calls they make are not checked, as their own reads and writes are not.
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:ignore_noninstrumented_modules=1:\
suppressions=$root/scripts/tsan.supp"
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

# The later builds run beside the first one and its tests at the lowest priority: they take the processors the
# first build's links and the tests leave idle, and otherwise wait. Their own process group ends with this script.
rm -f "$root/build/heapcheck/built" "$root/build/tsan/built"
setsid nice -n 19 "$BASH" "$root/scripts/test.sh" --later-builds >"$root/build/later-builds.log" 2>&1 &
later_pid=$!
trap 'kill -- -"$later_pid" 2>/dev/null || true' EXIT

# Clang compiles this build in about half GCC's time; the fuzz targets are built in it too, each library
# instrumented once for both.
build_suite asan address "" -DCMAKE_CXX_COMPILER=clang++-19 -DRUVO_FUZZ=ON -DRUVO_BUILD_BENCH=OFF
phase_done "asan build" "$(steps_of asan) steps"
test_suite asan
await_build heapcheck
# glibc's allocator checks every block the tests' processes take and give back, and aborts on a broken one.
RUVO_SUITE_TEST_ENV="GLIBC_TUNABLES=glibc.malloc.check=3 LD_PRELOAD=libc_malloc_debug.so.0" \
    test_suite heapcheck -R '^(SparrowickDemoHost\.Desktop\.|RuvoComponentsWidgets\.)'
await_build tsan
test_suite tsan -L tsan
RUVO_FUZZ_DIR="$root/build/asan" step "$root/build/asan/fuzz-run.log" "$root/scripts/fuzz.sh" --run 15
phase_done fuzz "$(grep -c 'no finding' "$root/build/asan/fuzz-run.log") targets, 15 s each, no finding"
# Many users' machines resolve the generic families to other faces than this script's packages do: the font and
# text-measuring tests run once more with Noto Sans Mono as monospace and DejaVu Serif as sans-serif, so that a test
# that holds only with the default faces fails here too.
other_fonts_tests='^(PlatformRichText|PlatformViewsWidgets|RuvoUIExtensions|RuvoUIExtensionsWidgets|RuvoDesignKit|'
other_fonts_tests+='RuvoDesignKitWidgets|RuvoComponents|RuvoComponentsWidgets)\.'
other_fonts_log="$root/build/asan/other-fonts.log"
FONTCONFIG_FILE="$root/scripts/other-fonts.conf" step "$other_fonts_log" ctest --test-dir "$root/build/asan" \
    --output-on-failure --parallel "$jobs" --timeout 300 --repeat until-pass:2 -R "$other_fonts_tests"
phase_done "other fonts" "$(grep -E 'tests passed' "$other_fonts_log")"
total=$((SECONDS - started))
printf 'total: %s\n' "$(minutes "$total")"
