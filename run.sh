#!/usr/bin/env bash
# Set-up and the main job: installs what is missing, builds, then starts the
# editor in examples/ with the example settings and a sample test set. On a
# machine without a display it compiles the examples with tarnvik-compile.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  cd examples
  exec ../build/src/app/tarnvik-editor CABLE_AIR.CFG
fi

echo "No display found (DISPLAY is not set): compiling the examples with tarnvik-compile instead."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp examples/*.CFG "$work/"
for f in "$work"/*.CFG; do
  echo
  echo "== $(basename "$f")"
  build/src/app/tarnvik-compile --check "$f"
  build/src/app/tarnvik-compile "$f"
  echo "compiled: $(basename "${f%.CFG}.DLD") ($(wc -c <"${f%.CFG}.DLD") bytes, encoded for the tester)"
done
echo
echo "== The plain script of CABLE_AIR.CFG"
build/src/app/tarnvik-compile --plain -o - "$work/CABLE_AIR.CFG"
