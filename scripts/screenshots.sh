#!/usr/bin/env bash
# Takes the README's pictures of the navigator from the real viewer with the real module, off
# screen: the end-to-end tests drive a user's session on the demo collection and save what each
# page shows; the pictures are copied into docs/screenshots/. Builds first when needed.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$top/build}
"$top/scripts/build.sh"
tests="$build_dir/tests/plugin/plugin_end_to_end_tests"
shots="$build_dir/tests/plugin"
QT_QPA_PLATFORM=offscreen "$tests" \
    --gtest_filter='Session.OnTheDemoCollection:Languages/SearchEndToEnd.AWordPicked*:Languages/NavigatorEndToEnd.*' \
    >"$build_dir/screenshots.log" 2>&1 || {
    echo "screenshots.sh: the session failed; see $build_dir/screenshots.log" >&2
    exit 1
}
target="$top/docs/screenshots"
mkdir -p "$target"
# picture taken by the tests -> name in docs/screenshots
while read -r taken name; do
    cp "$shots/$taken.png" "$target/$name.png"
done <<'LIST'
session_settings_demo settings-page
session_search_demo search-page
session_error_box error-box
session_step_bar_demo stepping-bar
session_hit_demo viewer-hit-marked
session_contents_demo contents-page
session_register_demo register-page
index_browser_en index-browser
navigator_search_hit_de search-page-german
LIST
echo "Pictures written to $target:"
ls "$target"
