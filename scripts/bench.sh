#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them; pass a filter regex to run a subset.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
dir="$root/build/bench"
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRUVO_BUILD_TESTS=OFF >/dev/null
cmake --build "$dir" --parallel "$(nproc)" >/dev/null
for b in "$dir"/bench/*/*Benchmarks; do
    "$b" --benchmark_filter="${1:-.}"
done
