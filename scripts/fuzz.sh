#!/usr/bin/env bash
# Builds every libFuzzer target under fuzz/ with AddressSanitizer and UBSan in build/fuzz (clang 19: Debian 12's
# default clang 14 cannot build C++23 over its standard library) and runs all of them at once for the given seconds
# (default 60), each from its seeds, kept findings and the corpus of earlier runs. Prints one line per target; a
# target that finds anything fails the run, with its input under build/fuzz/findings/<Name>/.
# `--build` only builds; `--run [seconds]` only runs what an earlier build made. RUVO_FUZZ_DIR names another build
# folder (scripts/test.sh runs the targets of its sanitized test build). Build jobs: RUVO_JOBS, default all processors.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=yes
run=yes
case "${1:-}" in
--build) run=no; shift ;;
--run) build=no; shift ;;
esac
seconds=${1:-60}
jobs=${RUVO_JOBS:-$(nproc)}
dir=${RUVO_FUZZ_DIR:-$root/build/fuzz}

if [ "$build" = yes ]; then
    "$root/scripts/install-deps.sh" --clang

    mkdir -p "$dir"
    # Line tables only: a finding's stack trace keeps its files and lines. -O1, as fuzzing builds usually are: it runs
    # nearly as fast as -O2 and compiles faster. ccache and mold come from the CMake files.
    if ! cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-19 \
        "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" -DRUVO_FUZZ=ON -DRUVO_SANITIZE=address \
        -DRUVO_BUILD_TESTS=OFF -DRUVO_BUILD_BENCH=OFF >"$dir/configure.log" 2>&1; then
        tail -n 50 "$dir/configure.log"
        exit 1
    fi
    if ! cmake --build "$dir" --parallel "$jobs" --target fuzz >"$dir/build.log" 2>&1; then
        tail -n 100 "$dir/build.log"
        exit 1
    fi
fi
[ "$run" = yes ] || exit 0

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:symbolize=1
export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-19/bin/llvm-symbolizer
# The same suppressions as the tests: system libraries' own once-per-process blocks (fontconfig, libcrypto).
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p "$dir/logs"
names=()
pids=()
while read -r name program inputs; do
    [ -n "$name" ] || continue
    mkdir -p "$dir/corpus/$name" "$dir/findings/$name"
    IFS=: read -r -a folders <<<"$inputs"
    existing=()
    for folder in "${folders[@]}"; do
        [ -d "$folder" ] && existing+=("$folder")
    done
    "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$dir/findings/$name/" "$dir/corpus/$name" "${existing[@]}" >"$dir/logs/$name.log" 2>&1 &
    names+=("$name")
    pids+=($!)
done <"$dir/fuzz/targets.txt"

failed=0
for i in "${!names[@]}"; do
    name=${names[$i]}
    log="$dir/logs/$name.log"
    status=0
    wait "${pids[$i]}" || status=$?
    runs=$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' || echo 0)
    if [ "$status" -eq 0 ]; then
        printf '%-30s %12s executions, no finding\n' "$name" "$runs"
    else
        failed=1
        printf '%-30s FAILED (exit %s), log %s\n' "$name" "$status" "$log"
        grep -E 'ERROR|property broken|runtime error|Test unit written|terminate called' "$log" | head -n 20 || true
    fi
done
exit "$failed"
