#!/usr/bin/env bash
# Builds the Debian package of a build tree and tries it as a user would get
# it: unpacked into a throwaway root (no installation on this machine), the
# installed programs run from there on the system's Qt, and the desktop
# files checked by the desktop's own validators.
#   scripts/check-package.sh BUILD_DIR VERSION [REFERENCE_COMPILER]
# The examples compiled by the installed tarnvik-compile must give the bytes
# of REFERENCE_COMPILER (default: the build tree's).
set -euo pipefail
build=$(cd "$1" && pwd)
version=$2
reference=${3:-$build/src/app/tarnvik-compile}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
app_id=org.tarnvik7366.Editor

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  fail "cpack could not build the package"
fi
debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] || fail "expected one package, found: ${debs[*]}"
deb=${debs[0]}
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "tarnvik-7366_${version}_${arch}.deb" ] || fail "package file $deb"

# The control fields: dependencies come from dpkg-shlibdeps, so an empty or
# partial list means it did not run.
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for needed in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 \
  libqt6serialport6 \
  qt6-qpa-plugins; do
  [[ ", $depends," == *", $needed "* || ", $depends," == *", $needed,"* ]] ||
    fail "Depends lacks $needed"
done
for field in Maintainer Section Description; do
  [ -n "$(dpkg-deb -f "$deb" "$field")" ] || fail "no $field field"
done

# Exactly these files: no tests, benchmarks or the screenshot tool; the user
# guide with every picture of docs/screenshots, the example settings file and
# the sample test sets.
{
  cat <<EOF
./usr/bin/tarnvik-compile
./usr/bin/tarnvik-editor
./usr/share/applications/$app_id.desktop
./usr/share/doc/tarnvik-7366/guide/user-guide.md
./usr/share/icons/hicolor/scalable/apps/$app_id.svg
./usr/share/man/man1/tarnvik-compile.1.gz
./usr/share/man/man1/tarnvik-editor.1.gz
./usr/share/metainfo/$app_id.metainfo.xml
./usr/share/mime/packages/tarnvik-7366.xml
./usr/share/tarnvik-7366/ZA7V50.INI
EOF
  for picture in "$source_dir"/docs/screenshots/*.png; do
    echo "./usr/share/doc/tarnvik-7366/screenshots/$(basename "$picture")"
  done
  for example in BER_DUALBAND.CFG CABLE_AIR.CFG GPRS_7252.CFG; do
    echo "./usr/share/tarnvik-7366/examples/$example"
  done
} | LC_ALL=C sort >"$work/expected"
dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | LC_ALL=C sort >"$work/contents"
diff -u "$work/expected" "$work/contents" || fail "the package holds other files than these"

root=$work/root
dpkg -x "$deb" "$root"
compile=$root/usr/bin/tarnvik-compile
editor=$root/usr/bin/tarnvik-editor

# The programs run on the system's libraries, not out of the build tree.
for program in "$compile" "$editor"; do
  if readelf -d "$program" | grep -E 'RPATH|RUNPATH'; then
    fail "$program keeps a library path"
  fi
done
run() { env -u LD_LIBRARY_PATH -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@"; }
[ "$(run "$compile" --version)" = "tarnvik-compile $version" ] || fail "tarnvik-compile --version"
[ "$(run "$editor" --version)" = "tarnvik-editor $version" ] ||
  fail "tarnvik-editor --version (it must answer without a display)"

# Each example compiles, to the same bytes as the build tree's program.
mkdir "$work/examples"
cp "$source_dir"/examples/*.CFG "$work/examples/"
for set in "$work"/examples/*.CFG; do
  run "$compile" "$set" || fail "the installed tarnvik-compile failed on $(basename "$set")"
  "$reference" -o "$work/expected.DLD" "$set"
  cmp "${set%.CFG}.DLD" "$work/expected.DLD" || fail "$(basename "$set") compiles differently"
done

# The desktop files, as the desktop's tools read them.
share=$root/usr/share
desktop-file-validate "$share/applications/$app_id.desktop" || fail "desktop file"
appstreamcli validate --no-net "$share/metainfo/$app_id.metainfo.xml" || fail "metainfo"
echo
xmllint --noout "$share/mime/packages/tarnvik-7366.xml" || fail "MIME XML"
xmllint --noout "$share/icons/hicolor/scalable/apps/$app_id.svg" || fail "icon"
mkdir -p "$work/mime/packages"
cp "$share/mime/packages/tarnvik-7366.xml" "$work/mime/packages/"
if ! XDG_DATA_DIRS=$work update-mime-database "$work/mime" >"$work/mime.log" 2>&1 || [ -s "$work/mime.log" ]; then
  cat "$work/mime.log" >&2
  fail "update-mime-database did not take the MIME XML cleanly"
fi

# What the files name must be there.
entry() { sed -n "s/^$1=//p" "$share/applications/$app_id.desktop"; }
[ "$(entry Exec)" = "tarnvik-editor --user-settings %f" ] || fail "the launcher's Exec line"
[ "$(entry Icon)" = "$app_id" ] || fail "the launcher's icon name"
for type in $(entry MimeType | tr ';' ' '); do
  grep -q "<mime-type type=\"$type\">" "$share/mime/packages/tarnvik-7366.xml" ||
    fail "the launcher's type $type is not declared"
done
metainfo() { xmllint --xpath "string($1)" "$share/metainfo/$app_id.metainfo.xml"; }
[ "$(metainfo '/component/launchable')" = "$app_id.desktop" ] || fail "metainfo launchable"
[ "$(metainfo '/component/releases/release[1]/@version')" = "$version" ] ||
  fail "the metainfo's newest release is not $version"

# The manual pages: clean for groff, and every option of --help described.
for page in "$share"/man/man1/*.1.gz; do
  warnings=$(zcat "$page" | groff -man -Tutf8 -ww -z 2>&1)
  [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
done
# The option tags of the page, as they read once the escapes are gone.
tags=$(zcat "$share/man/man1/tarnvik-compile.1.gz" | awk 'previous == ".TP" { print } { previous = $0 }' |
  sed 's/\\-/-/g')
options=$(run "$compile" --help | grep -oE '^ +-[-a-z]+(, --[a-z]+)?' | tr ',' '\n' | tr -d ' ')
[ -n "$options" ] || fail "no options found in --help"
for option in $options; do
  grep -qE "^\.B[IR]? (.* )?\"?$option( |\"|$)" <<<"$tags" ||
    fail "tarnvik-compile.1 does not describe $option"
done
for status in 0 1 2 3 4; do
  grep -qx "\.B $status" <<<"$tags" || fail "tarnvik-compile.1 does not describe exit status $status"
done

# The launcher's command, started in an empty home folder, makes the user's
# settings file from the installed example, with its templates; also when
# the toolkit finds no display and gives up.
launcher=$(entry Exec)
launcher=${launcher% %f}
launcher=${launcher#tarnvik-editor }
example=$share/tarnvik-7366/ZA7V50.INI
grep -q 'Call from Mobile' "$example" || fail "the installed example settings file holds no templates"
settings_made() {
  for _ in $(seq 100); do
    [ -s "$1/.config/tarnvik-7366/ZA7V50.INI" ] && return 0
    sleep 0.1
  done
  return 1
}
home=$work/home
mkdir "$home"
(cd "$home" && exec env -u XDG_CONFIG_HOME -u XDG_DATA_DIRS -u LD_LIBRARY_PATH HOME="$home" \
  QT_QPA_PLATFORM=offscreen timeout 60 "$editor" $launcher) >"$work/launcher.log" 2>&1 &
started=$!
if ! settings_made "$home"; then
  cat "$work/launcher.log" >&2
  fail "the launcher's command made no settings file in $home"
fi
kill "$started" 2>/dev/null || true
wait "$started" 2>/dev/null || true
cmp "$home/.config/tarnvik-7366/ZA7V50.INI" "$example" || fail "the user's settings file is not the example"
[ "$(stat -c %a "$home/.config/tarnvik-7366")" = 700 ] || fail "the settings folder is not the user's alone"
no_display=$work/home-without-display
mkdir "$no_display"
(cd "$no_display" && run env -u XDG_CONFIG_HOME -u XDG_DATA_DIRS HOME="$no_display" \
  timeout 60 "$editor" $launcher) >/dev/null 2>&1 || true
cmp "$no_display/.config/tarnvik-7366/ZA7V50.INI" "$example" ||
  fail "without a display the launcher's command made no settings file"

# The user guide, where the Help menu finds it beside the program, covers
# the download, Check Test Set, recovery and the command line, and its
# pictures are there.
guide=$share/doc/tarnvik-7366/guide/user-guide.md
for topic in "## Downloading a test set to the tester" "### Check Test Set (F7)" \
  "## Recovery after a crash" "## The command line" "## Compile errors and how to fix them"; do
  grep -qxF "$topic" "$guide" || fail "the user guide has no section \"$topic\""
done
for picture in $(grep -o '(\.\./screenshots/[^)]*)' "$guide" | tr -d '()'); do
  [ -f "$(dirname "$guide")/$picture" ] || fail "the user guide's picture $picture is not installed"
done

echo "Package $(basename "$deb") checked."
