#!/usr/bin/env bash
# Writes the expected output of compiler golden cases from the program as it
# is now, for review before it is committed:
#   scripts/regen-golden.sh [-b BUILD_DIR] NAME...
# for tests/compiler/golden/NAME.CFG writes NAME.DLD (the plain script),
# NAME.TXT (the listing, when the case has one or -l is given) and
# NAME.messages (the compile errors, one per line; a case whose messages
# end in a "[No] " line stops there, and then has no script). Then it shows
# what changed. A new case is a NAME.CFG and a run of this script; ctest
# finds it without a rebuild.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$source_dir/build
listing_too=false
while getopts "b:l" option; do
  case $option in
    b) build=$(cd "$OPTARG" && pwd) ;;
    l) listing_too=true ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -gt 0 ] || { echo "usage: $0 [-b BUILD_DIR] [-l] NAME..." >&2; exit 2; }
compile=$build/src/app/tarnvik-compile
[ -x "$compile" ] || { echo "$compile is not built (cmake --build $build)" >&2; exit 2; }
golden=$source_dir/tests/compiler/golden

for name in "$@"; do
  cfg=$golden/$name.CFG
  [ -f "$cfg" ] || { echo "$cfg does not exist" >&2; exit 2; }
  # A case answered No at its last error stops there, as --stop-on-error does.
  stop=()
  if [ -f "$golden/$name.messages" ] && grep -q '^\[No\] ' "$golden/$name.messages"; then
    stop=(--stop-on-error)
  fi
  work=$(mktemp -d)
  status=0
  "$compile" --plain "${stop[@]}" -o "$work/out" "$cfg" 2>"$work/err" || status=$?
  case $status in
    0 | 1) cp "$work/out" "$golden/$name.DLD" ;;
    3) rm -f "$golden/$name.DLD" ;;  # aborted: no script
    *) cat "$work/err" >&2; rm -rf "$work"; exit 1 ;;
  esac
  # The messages: what follows ": error: " on each line; the last one of a
  # stopped run was answered No.
  sed -n 's/^.*: error: //p' "$work/err" >"$work/messages"
  if [ "$status" -eq 3 ] && [ -s "$work/messages" ]; then
    sed -i '$ s/^/[No] /' "$work/messages"
  fi
  if [ -s "$work/messages" ]; then
    cp "$work/messages" "$golden/$name.messages"
  else
    rm -f "$golden/$name.messages"
  fi
  if [ -f "$golden/$name.TXT" ] || $listing_too; then
    "$compile" --listing "${stop[@]}" -o "$work/listing" "$cfg" 2>/dev/null || true
    # The listing names the test set where the tests say it lies.
    sed "s|^File Name: .*\r\$|File Name: C:\\\\T7366\\\\$name.CFG\r|" "$work/listing" \
      >"$golden/$name.TXT"
  fi
  rm -rf "$work"
done
git -C "$source_dir" status --short -- tests/compiler/golden
git -C "$source_dir" diff --stat -- tests/compiler/golden
