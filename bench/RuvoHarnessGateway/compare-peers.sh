#!/usr/bin/env bash
# Runs the framing and end-to-end Anthropic benchmarks beside their npm peers, one after the other in one run, so
# that the figures of a shared machine can be compared. Needs the Release build of scripts/bench.sh and the peers
# (npm ci --prefix Libraries/RuvoHarnessGateway/Tests/Peers). The end-to-end pair runs `rounds` times (default 5),
# alternating, first each client with its own loopback server, then both reading the peer's one server.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
here="$root/bench/RuvoHarnessGateway"
benchmarks="$root/build/bench/bench/RuvoHarnessGateway/RuvoHarnessGatewayBenchmarks"
rounds=${1:-5}
"$benchmarks" --benchmark_filter='BM_FramingIn16KReads' --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
node "$here/sse-framing-peer.mjs" 15
endToEnd() {
    "$benchmarks" --benchmark_filter='BM_AnthropicReplyOverLoopback' --benchmark_repetitions=5 \
        --benchmark_report_aggregates_only=true | grep median
    node "$here/anthropic-stream-peer.mjs" 5
}
for ((round = 1; round <= rounds; ++round)); do
    echo "own servers, $(uptime | sed 's/.*load/load/')"
    endToEnd
done
coproc server { exec node "$here/anthropic-stream-peer.mjs" serve; }
trap 'kill "$server_PID" 2>/dev/null || true' EXIT
read -r port <&"${server[0]}"
export RUVO_BENCH_ANTHROPIC_SERVER="http://127.0.0.1:$port"
for ((round = 1; round <= rounds; ++round)); do
    echo "one server, $(uptime | sed 's/.*load/load/')"
    endToEnd
done
