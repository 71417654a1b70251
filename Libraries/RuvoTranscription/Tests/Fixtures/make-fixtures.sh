#!/usr/bin/env bash
# Regenerates the spoken fixture (espeak-ng, 22,050 Hz mono 16-bit). Not run by the build.
set -euo pipefail
cd "$(dirname "$0")"
espeak-ng -s 150 -w sentence.wav "please clean the junk files on my computer"
