#!/usr/bin/env bash
# Set-up and the main job: installs what is missing, builds, then checks every
# example test set with the command-line tool.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
for f in examples/*.CFG; do
  echo "== $f"
  build/src/app/tarnvik-compile --check "$f"
done
