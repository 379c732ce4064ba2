#!/usr/bin/env bash
# Runs the window geometry test on a virtual X server with a window manager
# at each screen size that matters. Exits 77 (skipped) when Xvfb or openbox
# is missing. Usage: window_geometry_test.sh TEST_PROGRAM
set -uo pipefail
program=$1
for tool in Xvfb openbox; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed (scripts/setup.sh installs it)"
    exit 77
  fi
done

status=0
for size in 1024x768 1366x768; do
  echo "== screen $size"
  # A display number of our own: -displayfd writes the one Xvfb took.
  numfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$numfile" >/dev/null 2>&1 &
  xvfb=$!
  display=""
  for _ in $(seq 100); do
    display=$(head -n1 "$numfile")
    [ -n "$display" ] && break
    sleep 0.05
  done
  rm -f "$numfile"
  if [ -z "$display" ]; then
    echo "Xvfb did not start"
    kill "$xvfb" 2>/dev/null
    exit 1
  fi
  DISPLAY=":$display" openbox >/dev/null 2>&1 &
  wm=$!
  sleep 1
  DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$program" || status=1
  kill "$wm" "$xvfb" 2>/dev/null
  wait "$wm" "$xvfb" 2>/dev/null
done
exit $status
