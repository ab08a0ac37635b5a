#!/usr/bin/env bash
# Sets everything up, builds and runs every test through CTest (offscreen, no display needed).
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
ctest --preset default "$@"
