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
# The skill server through the official MCP client, beside a trivial server of the official SDK, when Node.js is
# present: the pinned packages of the MCP peer test, installed in the build folder with the scripts beside them. Six
# rounds with the order rotated, since a server that starts later tends to do better.
if command -v npm >/dev/null 2>&1 && [[ SkillServer =~ ${1:-.} || TrivialSDKServer =~ ${1:-.} ]]; then
    peers="$dir/mcp-peers"
    mkdir -p "$peers"
    cp "$root"/Libraries/MCPHostService/Tests/Peers/package{,-lock}.json "$root"/bench/SparrowickRSkill/*.mjs "$peers/"
    npm ci --no-audit --no-fund --prefix "$peers" >/dev/null
    node "$peers/skill-server-calls.mjs" "$dir/Sparrowick.app/Sparrowick.rskill/Contents/MacOS/sparrowick-rskill" \
        "$peers/trivial-sdk-server.mjs" 6
fi
