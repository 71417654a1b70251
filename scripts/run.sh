#!/usr/bin/env bash
# The main job: installs what the build needs (when missing), builds the skill server and the stand-in host, stages
# Sparrowick.app over demo data and becomes the staged `sparrowick-rskill --stdio`. Standard output is the MCP
# channel from the first byte: every set-up and build line goes to standard error, and nothing before the server
# reads standard input. RUVO_JOBS caps the build's parallel jobs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/run"
{
    "$root/scripts/install-deps.sh"
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRUVO_BUILD_TESTS=OFF -DRUVO_BUILD_BENCH=OFF
    cmake --build "$build" --parallel "${RUVO_JOBS:-$(nproc)}" --target sparrowick-demo-bundle
} </dev/null >&2
exec "$build/Sparrowick.app/Sparrowick.rskill/Contents/MacOS/sparrowick-rskill" --stdio
