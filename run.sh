#!/usr/bin/env bash
# Sets everything up and starts the configurator.
set -euo pipefail
cd "$(dirname "$0")"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # No display: make sure the virtual one can be started, then say how.
  tools/setup.sh xvfb xauth
  echo "There is no display to show the configurator on. Start it in a virtual display with:" >&2
  echo "    xvfb-run ./run.sh" >&2
  exit 1
fi
tools/setup.sh
exec build/cfr4810
