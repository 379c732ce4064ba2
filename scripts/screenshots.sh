#!/usr/bin/env bash
# Saves PNG pictures of the main window (whole, with its frame, at the screen
# sizes that matter), of a menu, a compile error and the download question,
# of each dialog, of the listing window and of the user guide's window into
# docs/screenshots (the README and docs/guide/user-guide.md show them),
# running the program on a virtual X server with a window manager. The
# download's progress dialog, Port Devices and the communication window are
# pictured against the simulated tester
# (build/tests/download/sim_tester on a socat pair of pseudo terminals),
# answering each line with "OK".
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
out=${1:-docs/screenshots}
line=$(mktemp -d)
build/tests/download/sim_tester --dir "$line" --baud 4800 --answer OK --max-seconds 60 \
  >"$line/ready" &
tester=$!
trap 'kill $tester 2>/dev/null || true; wait $tester 2>/dev/null || true; rm -rf "$line"' EXIT
for _ in $(seq 100); do
  grep -q '^READY ' "$line/ready" 2>/dev/null && break
  sleep 0.1
done
port=$(sed -n 's/^READY //p' "$line/ready")
if [ -z "$port" ]; then
  echo "screenshots: the simulated tester did not start (is socat installed?)" >&2
  exit 1
fi
# The serial pictures, the menus and the boxes are taken at the first size
# only: the tester is still reading the cancelled download of one run when
# the next one begins.
device=$port
for size in 1024x768 1366x768; do
  xvfb-run -a -s "-screen 0 ${size}x24" \
    sh -c 'openbox & wm=$!; sleep 1; "$@"; status=$?; kill $wm; exit $status' \
    screenshots build/src/app/t7366-screenshots "$out" examples $device
  device=
done
