#!/usr/bin/env bash
# The main job: installs what is missing, builds (the demo collection with it), and starts
# falbrix-viewer in the demo settings folder, where the Falbrix navigator opens by itself and
# opens the demo collection. Without a display it says how to run the viewer under Xvfb.
#
#   ./scripts/demo.sh [--name NAME] [--keywords] [--language de|en] [FOLDER]
#
# With FOLDER, a folder of PDF files of your own takes the demo's place: it is indexed (again
# only when a PDF file changed), gets a settings folder of its own and the navigator opens it
# (scripts/falbrix-collection --help says how).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$top/build}
viewer="$build_dir/bin/falbrix-viewer"

if [ $# -gt 0 ]; then
    # The folder and the options are checked before anything is installed or built.
    "$top/scripts/falbrix-collection" --check "$@"
fi
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh"

if [ $# -gt 0 ]; then
    FALBRIX_INDEX="$build_dir/bin/falbrix-index" FALBRIX_VIEWER="$viewer" \
        FALBRIX_LANG_DIR="$build_dir/lang" exec "$top/scripts/falbrix-collection" "$@"
fi

settings="$build_dir/demo-settings"
if [ ! -f "$settings/Falbrix2.ini" ] || [ ! -x "$viewer" ]; then
    echo "demo.sh: the build left no demo settings folder or viewer in $build_dir" >&2
    exit 1
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display here. Start the viewer under a virtual X server, for example:"
    echo "  cd '$settings' && xvfb-run -a -s '-screen 0 1280x1024x24' '$viewer'"
    exit 0
fi
echo "Starting falbrix-viewer in $settings: the navigator opens the demo collection."
echo "Try the search page with: norderwik, hafen and not garten, harbour"
cd "$settings"
exec "$viewer"
