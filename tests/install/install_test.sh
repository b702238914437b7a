#!/usr/bin/env bash
# Installs the build into a temporary prefix and uses it as a user would, with a home folder
# of the test's own: the programs, the module, the language files and the desktop entry are
# where they belong; the installed viewer loads the installed module and names the per-user
# settings folder; the installed falbrix-collection makes a collection there, reuses its data
# set while no PDF changes and indexes again once one does.
set -euo pipefail
build=$1
demo_collection=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
export HOME=$work/home
unset XDG_DATA_HOME ProgramFiles DISPLAY WAYLAND_DISPLAY
mkdir -p "$HOME"

failures=0
check() { # description, command...
    local description=$1
    shift
    if "$@"; then
        echo "ok: $description"
    else
        echo "FAILED: $description" >&2
        failures=$((failures + 1))
    fi
}
contains() { # text, wanted
    case "$1" in *"$2"*) return 0 ;; esac
    echo "  --- missing \"$2\" in:" >&2
    printf '%s\n' "$1" | sed 's/^/  | /' >&2
    return 1
}

cmake --install "$build" --prefix "$prefix" >"$work/install.log"

for program in falbrix-viewer falbrix-index falbrix-search falbrix-collection; do
    check "bin/$program is installed and runs" test -x "$prefix/bin/$program"
done
module=$(find "$prefix" -path '*/falbrix-viewer/plugins/falbrix.so')
check "the module is in the viewer's plug-in folder" test -f "$module"
for file in Falbrix.ini de.ini en.ini; do
    check "the language file $file is installed" test -f "$prefix/share/falbrix/lang/$file"
done
desktop=$prefix/share/applications/falbrix-viewer.desktop
check "the desktop entry is installed" test -f "$desktop"
check "the desktop entry starts the installed program by name" grep -qx 'Exec=falbrix-viewer %F' "$desktop"
check "the icon is installed" test -f "$prefix/share/icons/hicolor/scalable/apps/falbrix-viewer.svg"
if command -v desktop-file-validate >/dev/null; then
    check "the desktop entry is valid" desktop-file-validate "$desktop"
fi

# The installed viewer looks in the installed plug-in folder, not in the build tree.
plugins=$("$prefix/bin/falbrix-viewer" --plugins)
check "the installed viewer loads the installed module" \
    contains "$plugins" "$module: loaded as Quorix_Falbrix"
not_contains() { # text, unwanted
    case "$1" in *"$2"*) echo "  --- \"$2\" in: $1" >&2; return 1 ;; esac
}
check "nothing of the build tree is loaded" not_contains "$plugins" "$build"
help=$("$prefix/bin/falbrix-viewer" --help)
check "--help names the per-user settings folder" contains "$help" "$HOME/.local/share/Falbrix/"

# A folder of PDF files of the user's own.
library=$work/library
mkdir -p "$library/Manuals" "$library/.hidden"
cp "$demo_collection"/English/*.pdf "$library/Manuals/"
cp "$demo_collection"/Deutsch/01-gemuesegarten.pdf "$library/.hidden/" # passed over
mkdir -p "$work/only-hidden/.old"
cp "$demo_collection"/Deutsch/01-gemuesegarten.pdf "$work/only-hidden/.old/"
first=$("$prefix/bin/falbrix-collection" --no-viewer --language en "$library" 2>&1)
check "the first run indexes the folder" contains "$first" "3 documents"
settings=$(printf '%s\n' "$first" | sed -n 's/^Settings folder: //p')
check "the collection's settings folder is below the per-user one" \
    contains "$settings" "$HOME/.local/share/Falbrix/collections/library-"
for file in Falbrix2.ini Falbrix.ini de.ini en.ini; do
    check "the settings folder holds $file" test -f "$settings/$file"
done
check "the settings folder lists the collection" grep -qx "Path=$library" "$settings/Falbrix2.ini"
check "the start-up language is the one asked for" grep -q "Country=en" "$settings/Falbrix.ini"
user=$HOME/.local/share/Falbrix
check "the per-user settings folder lists it too" grep -qx "Path=$library" "$user/Falbrix2.ini"
check "the per-user settings folder has the language files" test -f "$user/de.ini"
check "the data set is complete" "$prefix/bin/falbrix-index" --check "$library"

second=$("$prefix/bin/falbrix-collection" --no-viewer "$library" 2>&1)
check "a second run reuses the data set" contains "$second" "up to date"
check "the collection is listed once" test "$(grep -c '^\[library\]' "$user/Falbrix2.ini")" = 1
touch -d '+1 minute' "$library/Manuals/02-harbour-life.pdf"
third=$("$prefix/bin/falbrix-collection" --no-viewer "$library" 2>&1)
check "a changed PDF file is indexed again" contains "$third" "3 documents"
cp "$demo_collection"/Deutsch/02-obstbaeume.pdf "$library/Manuals/"
fourth=$("$prefix/bin/falbrix-collection" --no-viewer "$library" 2>&1)
check "an added PDF file is indexed too" contains "$fourth" "4 documents"
search=$("$prefix/bin/falbrix-search" "$library" harbour)
check "the installed falbrix-search finds the words" contains "$search" "Harbour Life"

# Arguments that cannot work are refused before anything is written.
before=$(find "$HOME" | sort)
for bad in "$work/missing" "$library/Manuals/01-small-boats.pdf" "$work/only-hidden"; do
    if "$prefix/bin/falbrix-collection" --no-viewer "$bad" 2>"$work/refusal"; then
        check "$bad is refused" false
    else
        check "$bad is refused with a reason" test -s "$work/refusal"
    fi
done
check "a refused run writes nothing" test "$(find "$HOME" | sort)" = "$before"

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "all install checks passed"
