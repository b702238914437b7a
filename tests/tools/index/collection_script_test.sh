#!/usr/bin/env bash
# scripts/falbrix-collection with the build tree's indexer, in a home folder of the test's own:
# what the indexer says of files it leaves out, and the --keep-going it advises, work through
# the script.
set -euo pipefail
script=$1
index=$2
languages=$3
demo_collection=$4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home FALBRIX_INDEX=$index FALBRIX_LANG_DIR=$languages
unset XDG_DATA_HOME DISPLAY WAYLAND_DISPLAY
mkdir -p "$HOME"

# shellcheck source=../../support/checks.sh
source "$(dirname "$0")/../../support/checks.sh"

# One readable PDF file and one damaged one.
library=$work/library
mkdir -p "$library"
cp "$demo_collection"/English/01-small-boats.pdf "$library/"
printf 'no PDF' >"$library/broken.pdf"

status=0
refused=$("$script" --no-viewer "$library" 2>&1) || status=$?
check "a run without --keep-going fails" test "$status" = 1
check "the indexer names the file left out" contains "$refused" "left out: broken.pdf"
check "the indexer advises --keep-going" contains "$refused" "pass --keep-going"
check "the refused run writes no data set" test ! -e "$library/data"

status=0
kept=$("$script" --no-viewer --keep-going "$library" 2>&1) || status=$?
check "--keep-going is taken and passed on" test "$status" = 0
check "--keep-going indexes the rest" contains "$kept" "1 document, "
check "the data set is complete" "$index" --check "$library"
again=$("$script" --no-viewer --keep-going "$library" 2>&1)
check "a second run with the same options reuses the data set" contains "$again" "up to date"
status=0
strict=$("$script" --no-viewer "$library" 2>&1) || status=$?
check "a run without --keep-going does not take the data set it made as up to date" \
    test "$status" = 1
check "... and says why" contains "$strict" "left out: broken.pdf"

finish_checks
