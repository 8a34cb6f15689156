#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Installs the build into a temporary prefix and checks what a packager and a first-time user
# get: the layout, the desktop entry, the MIME types, the AppStream data, the man pages, and
# a start of the installed program that finds its catalog, templates and help and writes
# nothing into its installation.
#   install_test.sh BUILD_DIR
set -uo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
need() { [ -e "$prefix/$1" ] || fail "missing $1"; }

cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log" >&2; fail "cmake --install"; exit 1; }

for f in bin/tessary bin/tessary-batch share/tessary/Kalbrix.mdb share/tessary/empty.mdb \
         share/tessary/help/index.html share/tessary/help/keywords.html share/tessary/help/main.html \
         share/tessary/help/batch.html share/tessary/Template share/applications/tessary.desktop \
         share/mime/packages/kalbrix-tessary.xml share/metainfo/com.kalbrix.Tessary.metainfo.xml \
         share/icons/hicolor/scalable/apps/tessary.svg share/man/man1/tessary.1 share/man/man1/tessary-batch.1 \
         share/doc/tessary/LICENSE; do
  need "$f"
done
for size in 16 22 24 32 48 64 128 256; do need "share/icons/hicolor/${size}x${size}/apps/tessary.png"; done
ls "$prefix/share/tessary/Template/"*.dgt >/dev/null 2>&1 || fail "no design templates in share/tessary/Template"
ls "$prefix/share/tessary/Template/"*.dgp >/dev/null 2>&1 || fail "no report templates in share/tessary/Template"
# Nothing but the programs in bin/.
extra=$(ls "$prefix/bin" | grep -v -x -e tessary -e tessary-batch)
[ -z "$extra" ] || fail "bin/ holds more than the programs: $extra"

# Desktop entry, AppStream data, man pages.
desktop-file-validate "$prefix/share/applications/tessary.desktop" || fail "desktop-file-validate"
grep -q '^Icon=tessary$' "$prefix/share/applications/tessary.desktop" || fail "the desktop entry names no icon"
appstreamcli validate --no-net "$prefix/share/metainfo/com.kalbrix.Tessary.metainfo.xml" >"$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log" >&2; fail "appstreamcli validate"; }
for page in tessary tessary-batch; do
  out=$(MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/$page.1" 2>&1 >/dev/null)
  [ -z "$out" ] || fail "man $page: $out"
done

# The MIME types: the database builds without complaint and recognises the files by their
# contents as well as by their names.
mkdir -p "$work/mime/mime/packages"
cp /usr/share/mime/packages/freedesktop.org.xml "$prefix/share/mime/packages/kalbrix-tessary.xml" "$work/mime/mime/packages/"
out=$(XDG_DATA_DIRS="$work/mime" update-mime-database "$work/mime/mime" 2>&1) || fail "update-mime-database"
[ -z "$out" ] || fail "update-mime-database: $out"
printf 'KalBrix Tessary 6 Design File                 \r\n\x01\x02' >"$work/label-without-extension"
printf 'KalBrix Tessary 6 Design File                 \r\n\x01\x02' >"$work/card.dgt"
printf 'KalbrixTessary 5.0 Design File  \x00\x01' >"$work/old-design"
printf '\xdc\x00\x00\x00' >"$work/objects.clp"
if command -v gio >/dev/null; then
  for pair in "label-without-extension application/x-kalbrix-design" "card.dgt application/x-kalbrix-template" \
              "old-design application/x-kalbrix-design" "objects.clp application/x-kalbrix-clip"; do
    set -- $pair
    type=$(XDG_DATA_HOME="$work/nothing" XDG_DATA_DIRS="$work/mime" gio info -a standard::content-type "$work/$1" 2>/dev/null |
           sed -n 's/.*standard::content-type: //p')
    [ "$type" = "$2" ] || fail "$1 is recognised as '$type', not $2"
  done
fi

# The installed programs.
home="$work/home"
mkdir -p "$home"
export XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache"
export TESSARY_DOCUMENTS="$home/Documents" TESSARY_MESSAGES=console QT_QPA_PLATFORM=offscreen
unset TESSARY_DATA_DIR
(cd "$prefix" && find . | sort) >"$work/before"
"$prefix/bin/tessary" --version | grep -q '^tessary ' || fail "tessary --version"
"$prefix/bin/tessary-batch" --help | grep -q 'tessary-batch --dump' || fail "tessary-batch --help"
folders=$("$prefix/bin/tessary" --folders)
for want in "shipped catalog: $prefix/share/tessary/Kalbrix.mdb" "help: $prefix/share/tessary/help/" \
            "templates: $prefix/share/tessary/Template/" "catalog: $home/data/Kalbrix/Tessary/Kalbrix.mdb" \
            "temporary: $home/cache/Kalbrix/Tessary/Temp/"; do
  case "$want" in catalog:*|temporary:*) grep -q -x -F -e "$want" -e "$want (missing)" <<<"$folders" ;;
                  *) grep -q -x -F "$want" <<<"$folders" ;; esac || fail "tessary --folders lacks '$want':
$folders"
done
TESSARY_SCREENSHOT="$work/shot.png" TESSARY_SCREENSHOT_DELAY=800 timeout 60 "$prefix/bin/tessary" >"$work/run.out" 2>"$work/run.err"
rc=$?
[ $rc -eq 0 ] || { cat "$work/run.err" >&2; fail "the installed program ended with $rc"; }
grep -q '^Error:' "$work/run.err" && { cat "$work/run.err" >&2; fail "the installed program showed an error"; }
[ -s "$work/shot.png" ] || fail "the installed program showed no window"
cmp -s "$prefix/share/tessary/Kalbrix.mdb" "$home/data/Kalbrix/Tessary/Kalbrix.mdb" || fail "the user's catalog is not the shipped one"
[ -d "$home/cache/Kalbrix/Tessary/Temp" ] || fail "no temporary folder in the cache folder"
[ -d "$home/Documents/Kalbrix/AppData/Design" ] || fail "no design folder under the documents folder"
# The help folder was found: the folder report says so, and the help commands are enabled
# only then (the window tests check that).
"$prefix/bin/tessary" --folders | grep -q -x -F "help: $prefix/share/tessary/help/" || fail "help folder not found after the start"
# The installed batch program prints a shipped template.
"$prefix/bin/tessary-batch" "$prefix/share/tessary/Template/Address label.dgt" -o "$work/labels.pdf" --count 14 \
  >"$work/batch.out" 2>&1 || { cat "$work/batch.out" >&2; fail "tessary-batch could not print a shipped template"; }
if command -v pdftotext >/dev/null && [ -s "$work/labels.pdf" ]; then
  n=$(pdftotext "$work/labels.pdf" - | grep -c "Street and number")
  [ "$n" -eq 14 ] || fail "the printed template shows its address line $n times, not 14"
fi
(cd "$prefix" && find . | sort) >"$work/after"
diff -u "$work/before" "$work/after" >&2 || fail "the program wrote into its installation"

[ $failures -eq 0 ] && echo "install layout: all checks passed"
exit $((failures > 0))
