#!/usr/bin/env bash
# Runs the framing and end-to-end Anthropic benchmarks beside their npm peers, one after the other in one run, so
# that the figures of a shared machine can be compared. Needs the Release build of scripts/bench.sh and the peers
# (npm ci --prefix Libraries/RuvoHarnessGateway/Tests/Peers).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
here="$root/bench/RuvoHarnessGateway"
benchmarks="$root/build/bench/bench/RuvoHarnessGateway/RuvoHarnessGatewayBenchmarks"
"$benchmarks" --benchmark_filter='BM_FramingIn16KReads|BM_AnthropicReplyOverLoopback' --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true
node "$here/sse-framing-peer.mjs" 15
node "$here/anthropic-stream-peer.mjs" 5
