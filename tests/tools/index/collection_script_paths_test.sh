#!/usr/bin/env bash
# scripts/falbrix-collection with the build tree's indexer, in a home folder of the test's own:
# the folder it indexes is the one named, however the name ends or begins and whatever CDPATH
# says; a run that is refused or held off by another one changes nothing and makes nothing.
set -euo pipefail
script=$1
index=$2
languages=$3
demo_collection=$4
# shellcheck source=../../support/checks.sh
source "$(dirname "$0")/../../support/checks.sh"

work=$(mktemp -d)
holder=""
trap '[ -z "$holder" ] || kill "$holder" 2>/dev/null; rm -rf "$work"' EXIT
export HOME=$work/home FALBRIX_INDEX=$index FALBRIX_LANG_DIR=$languages
unset XDG_DATA_HOME DISPLAY WAYLAND_DISPLAY
mkdir -p "$HOME"
collections=$HOME/.local/share/Falbrix/collections
pdf=$demo_collection/English/01-small-boats.pdf

# Every file below a folder with its bytes' checksum, to see that a run changed nothing.
snapshot() {
    (cd "$1" && find . -type f -print0 | LC_ALL=C sort -z | xargs -0r sha1sum)
}
status_of() { # command...: its exit status; its output goes to $work/output
    local status=0
    "$@" >"$work/output" 2>&1 || status=$?
    echo "$status"
}

# A folder whose name ends in a line break beside one without: the one named is the one used,
# and since the settings cannot hold its path, it is refused before anything is written.
mkdir -p "$work/lib"$'\n' "$work/lib"
cp "$pdf" "$work/lib"$'\n'/
cp "$pdf" "$work/lib/"
status=$(status_of "$script" --no-viewer --name Zeile "$work/lib"$'\n')
check "a folder ending in a line break is refused" same "status" 2 "$status"
check "... and says why" contains "$(cat "$work/output")" "holds a line break"
check "its sibling without the line break gets no data set" test ! -e "$work/lib/data"
check "nor does the folder named" test ! -e "$work/lib"$'\n'/data
check "no settings folder is made" test ! -e "$collections"

# An exported CDPATH naming a folder that holds one of the same name.
mkdir -p "$work/cdpath/library" "$work/here/library"
cp "$pdf" "$work/cdpath/library/"
cp "$pdf" "$work/here/library/"
status=$(cd "$work/here" && CDPATH=$work/cdpath status_of "$script" --no-viewer library)
check "a relative folder is found with CDPATH exported" same "status" 0 "$status"
check "... in the working folder, not in CDPATH" test -f "$work/here/library/data/data.idx"
check "CDPATH's folder gets nothing" test ! -e "$work/cdpath/library/data"
check "the settings list the folder once" \
    grep -qx "Path=$work/here/library" "$collections"/library-*/Falbrix2.ini

# A folder named like an option, after "--".
mkdir -p "$work/here/-x"
cp "$pdf" "$work/here/-x/"
status=$(cd "$work/here" && status_of "$script" --no-viewer -x)
check "-x alone is an unknown option" same "status" 2 "$status"
status=$(cd "$work/here" && status_of "$script" --no-viewer -- -x)
check "-- -x indexes the folder -x" same "status" 0 "$status"
check "... into its data folder" test -f "$work/here/-x/data/data.idx"

# Two names that make one settings folder name: the list names the one given last, alone.
mkdir -p "$work/named"
cp "$pdf" "$work/named/"
"$script" --no-viewer --name "Meine Bücher" "$work/named" >/dev/null
"$script" --no-viewer --name "Meine_B__cher" "$work/named" >/dev/null
check "the settings folder of two names lists the one given last alone" same "sections" \
    "[Meine_B__cher]" "$(LC_ALL=C grep -a '^\[' "$collections"/Meine_B__cher-*/Falbrix2.ini | tr -d '\r')"

# A run the indexer refuses, for a file it cannot read, leaves everything as it was.
library=$work/here/library
settings=$(echo "$collections"/library-*)
before_settings=$(snapshot "$settings")
before_data=$(snapshot "$library/data")
printf 'no PDF' >"$library/broken.pdf"
status=$(status_of "$script" --no-viewer "$library")
check "a run with a file the indexer leaves out fails" same "status" 1 "$status"
check "the settings folder is as it was" same "settings" "$before_settings" "$(snapshot "$settings")"
check "the data set is as it was" same "data set" "$before_data" "$(snapshot "$library/data")"
rm "$library/broken.pdf"

# A name the indexer refuses makes no settings folder.
status=$(status_of "$script" --no-viewer --name " Blank" "$library")
check "a name the indexer refuses fails" same "status" 2 "$status"
check "... and no settings folder is left for it" test ! -e "$collections/_Blank-"*

# Another run holding the folder: this one says so and changes nothing.
fifo=$work/held
mkfifo "$fifo"
cp "$pdf" "$library/new.pdf"
# One process holding the lock as a run does, on the folder itself, until it is killed.
(
    exec 8<"$library"
    flock 8
    echo held >"$fifo"
    exec sleep 60
) &
holder=$!
read -r _ <"$fifo"
status=$(status_of "$script" --no-viewer "$library")
check "a run on a folder another run holds fails" same "status" 1 "$status"
check "... and says that another run is writing there" \
    contains "$(cat "$work/output")" "another run is writing the data set in $library"
check "the settings folder is as it was" same "settings" "$before_settings" "$(snapshot "$settings")"
check "the data set is as it was" same "data set" "$before_data" "$(snapshot "$library/data")"
kill "$holder"
wait "$holder" 2>/dev/null || true
holder=""
status=$(status_of "$script" --no-viewer "$library")
check "once the other run has ended, the folder is indexed" same "status" 0 "$status"
check "... with the new file" contains "$(cat "$work/output")" "2 documents"

finish_checks
