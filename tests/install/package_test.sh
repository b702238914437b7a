#!/usr/bin/env bash
# package_test.sh [BUILD]: makes the Debian package from a build folder (default: build/) with
# cpack, as the README says, and checks it as CI does: lintian reports no error, the control
# fields say what the package needs, and the package unpacked into a temporary root is used as a
# user would (installed_tree.sh says what is checked), its programs run from there. Needs the
# packages that scripts/install-deps.sh --package installs.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
# shellcheck source=installed_tree.sh
source "$here/installed_tree.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! (cd "$build" && cpack -G DEB -B "$work/package") >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    exit 1
fi
packages=("$work"/package/falbrix_*.deb)
check "cpack makes one package" test "${#packages[@]}" = 1
deb=${packages[0]}
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

# Errors fail the check; warnings and notes are shown.
check "lintian reports no error" lintian --fail-on error --display-info "$deb"

depends=$(dpkg-deb --field "$deb" Depends)
for library in libqt6widgets6 libpoppler-qt6 libc6; do
    check "Depends names $library, read from the programs" contains "$depends" "$library"
done

dpkg-deb -x "$deb" "$work/root"
check "the package's version is the programs' one" same "Version" \
    "$("$work/root/usr/bin/falbrix-viewer" --version | sed -n 's/^falbrix-viewer //p')" \
    "$(dpkg-deb --field "$deb" Version)"
check "everything is below /usr" same "top folders" "usr" "$(ls "$work/root")"
check_installed_tree "$work/root/usr" "$build" "$build/demo-collection" "$work"
finish_checks
