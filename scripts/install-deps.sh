#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those still missing; with --clang also clang 19, its
# sanitizer runtimes and its symbolizer, which the sanitized test build and the fuzz targets use (Debian 12's default
# clang 14 cannot build C++23 over its standard library).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
missing=()
extra=()
[ "${1:-}" = --clang ] && extra=(clang-19 libclang-rt-19-dev llvm-19)
while read -r pkg; do
    [ -n "$pkg" ] || continue
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done < <(cat "$here/packages.txt"; printf '%s\n' "${extra[@]}")
# The peer tests drive the official TypeScript clients; a Node.js that is already there, with its npm, stays.
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
    missing+=(nodejs npm)
fi
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
