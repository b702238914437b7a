#!/usr/bin/env bash
# The main job: installs what is missing, builds (the demo collection with it), searches the
# demo collection from the shell, and starts falbrix-viewer with the Falbrix plug-in in the
# demo settings folder, on the collection's first document. Without a display it says how to
# run the viewer under Xvfb.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh"
build_dir=${BUILD_DIR:-$top/build}
settings="$build_dir/demo-settings"
viewer="$build_dir/bin/falbrix-viewer"

if [ ! -f "$settings/Falbrix2.ini" ] || [ ! -x "$viewer" ]; then
    echo "demo.sh: the build left no demo settings folder or viewer in $build_dir" >&2
    exit 1
fi
collection="$build_dir/demo-collection"
first_document="$collection/Deutsch/01-gemuesegarten.pdf"
echo "\$ falbrix-search '$collection' Norderwik"
"$build_dir/tools/search/falbrix-search" "$collection" Norderwik || true
echo

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display here. Start the viewer under a virtual X server, for example:"
    echo "  cd '$settings' && xvfb-run -a -s '-screen 0 1280x1024x24' '$viewer' '$first_document'"
    exit 0
fi
echo "Starting falbrix-viewer in $settings"
cd "$settings"
exec "$viewer" "$first_document"
