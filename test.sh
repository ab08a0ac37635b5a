#!/usr/bin/env bash
# Sets everything up, builds and runs every test through CTest (offscreen, no display needed).
#   ./test.sh              the normal build (build/)
#   ./test.sh --sanitize   the same suite built with address and undefined-behaviour sanitizers (build-asan/)
# Any further arguments go to ctest, e.g. ./test.sh -R test_settings
set -euo pipefail
cd "$(dirname "$0")"
preset=default
if [ "${1:-}" = "--sanitize" ]; then preset=asan; shift; fi
tools/setup.sh --preset "$preset"
ctest --preset "$preset" "$@"
