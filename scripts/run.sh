#!/usr/bin/env bash
# The main job: installs what the build needs (when missing), builds the skill server and the stand-in host, stages
# Sparrowick.app over demo data and becomes the staged `sparrowick-rskill --stdio`. Standard output is the MCP
# channel from the first byte: every set-up and build line goes to standard error, and nothing before the server
# reads standard input. RUVO_JOBS caps the build's parallel jobs.
#
# `run.sh desktop`: the stand-in host's window with the assistant module over the same demo data, on the desktop
# session (DISPLAY or WAYLAND_DISPLAY); RUVO_GATEWAY_BASE_URL and RUVO_GATEWAY_API_KEY name the model server.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/run"
mode=${1:-}
case "$mode" in
"" | desktop) ;;
*)
    echo "usage: $0 [desktop]" >&2
    exit 2
    ;;
esac
if [ "$mode" = desktop ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "run.sh desktop: no desktop session (neither DISPLAY nor WAYLAND_DISPLAY is set)" >&2
    exit 2
fi
targets=(sparrowick-demo-bundle)
[ "$mode" = desktop ] && targets=(sparrowick-demo-desktop)
{
    "$root/scripts/install-deps.sh"
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRUVO_BUILD_TESTS=OFF -DRUVO_BUILD_BENCH=OFF
    cmake --build "$build" --parallel "${RUVO_JOBS:-$(nproc)}" --target "${targets[@]}"
} </dev/null >&2
if [ "$mode" = desktop ]; then
    exec "$build/Executables/sparrowick-demo-host/sparrowick-demo-host" --desktop
fi
exec "$build/Sparrowick.app/Sparrowick.rskill/Contents/MacOS/sparrowick-rskill" --stdio
