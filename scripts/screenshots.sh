#!/usr/bin/env bash
# Saves PNG pictures of the main window (whole, with its frame, at the screen
# sizes that matter) and of each dialog into docs/screenshots, running the
# program on a virtual X server with a window manager.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
out=${1:-docs/screenshots}
for size in 1024x768 1366x768; do
  xvfb-run -a -s "-screen 0 ${size}x24" \
    sh -c 'openbox & wm=$!; sleep 1; "$@"; status=$?; kill $wm; exit $status' \
    screenshots build/src/app/t7366-screenshots "$out" examples
done
