#!/usr/bin/env bash
# Installs the build into a temporary prefix and uses it as a user would (installed_tree.sh says
# what is checked).
set -euo pipefail
build=$1
demo_collection=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=installed_tree.sh
source "$here/installed_tree.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >"$work/install.log"
check_installed_tree "$prefix" "$build" "$demo_collection" "$work"
finish_checks
