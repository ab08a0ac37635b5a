#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (when missing) and builds the
# configurator, its command-line companion, the stand-in updater, the tests and the benchmarks.
#   tools/setup.sh [--preset NAME] [EXTRA_PACKAGE...]
# Used by run.sh and test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

preset=default
if [ "${1:-}" = "--preset" ]; then preset=$2; shift 2; fi

# librsvg2-bin renders the icon at build time; desktop-file-utils and appstream validate the
# installed desktop entry and AppStream file in the tests; poppler-utils (pdftotext, pdffonts,
# pdfinfo) reads the commissioning reports back in the tests; python3 runs tools/make_flags.py,
# whose flag pictures a test compares with lang/.
packages=(cmake g++ make pkg-config qt6-base-dev libgl-dev libpugixml-dev libbenchmark-dev fonts-dejavu-core
  librsvg2-bin desktop-file-utils appstream poppler-utils python3 "$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
fi

cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
