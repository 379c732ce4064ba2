#!/usr/bin/env bash
# Saves PNG pictures of the main window with a loaded step and of each dialog
# into docs/screenshots, running the program under a virtual X display. The
# download's progress dialog, Port Devices and the communication window are
# pictured against the simulated tester (build/tests/download/sim_tester on a
# socat pair of pseudo terminals), answering each line with "OK".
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
xvfb-run -a -s "-screen 0 1366x768x24" build/src/app/t7366-screenshots "$out" examples "$port"
