#!/usr/bin/env bash
# Saves PNG pictures of the main window with a loaded step and of each dialog
# into docs/screenshots, running the program under a virtual X display.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
out=${1:-docs/screenshots}
xvfb-run -a -s "-screen 0 1366x768x24" build/src/app/t7366-screenshots "$out" examples
