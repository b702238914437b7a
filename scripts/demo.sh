#!/usr/bin/env bash
# Installs what is missing, builds, writes the sample collection and searches it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh"
build_dir=${BUILD_DIR:-$top/build}
sample="$build_dir/sample-collection"
"$build_dir/tools/writer/falbrix-make-sample" "$sample"
for query in "haus" "haus*" "bau and not dach" "+garten -haus" "h?us"; do
    echo "\$ falbrix-search $sample \"$query\""
    "$build_dir/tools/search/falbrix-search" --expand "$sample" "$query" || true
    echo
done
