#!/usr/bin/env bash
# Runs a fuzz target for a fixed time on a copy of the seed corpus.
# Usage: run_fuzz.sh BINARY SECONDS WORKDIR SEED_FILES...
set -euo pipefail
binary=$1 seconds=$2 work=$3
shift 3
rm -rf "$work" && mkdir -p "$work/corpus" "$work/artifacts"
cp "$@" "$work/corpus/"
exec "$binary" -max_total_time="$seconds" -seed=1 -max_len=65536 -rss_limit_mb=2048 \
  -artifact_prefix="$work/artifacts/" "$work/corpus"
