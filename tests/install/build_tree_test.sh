#!/usr/bin/env bash
# The build tree as the README describes it: every command of the README and of scripts/ that
# configures build/ gives it the one build type scripts/build.sh gives it (so going from one to
# another compiles nothing again), and the programs the README names in build/bin/ are there
# and run.
set -euo pipefail
top=$1
build=$2

# shellcheck source=../support/checks.sh
source "$(dirname "$0")/../support/checks.sh"
fail() { # what went wrong
    check "$1" false
}

# The build type every configuration of build/ has: that of the preset scripts/build.sh makes,
# which builds into build/.
preset=$(sed -n 's/.*--preset \([A-Za-z-]*\) .*-B "\$build_dir".*/\1/p' "$top/scripts/build.sh")
[ -n "$preset" ] || fail "scripts/build.sh makes no preset into its build folder"
read -r wanted folder < <(python3 - "$top/CMakePresets.json" "$preset" <<'READ' || true
import json, sys
presets = {p["name"]: p for p in json.load(open(sys.argv[1]))["configurePresets"]}
made = presets.get(sys.argv[2], {})
print(made.get("cacheVariables", {}).get("CMAKE_BUILD_TYPE", ""), made.get("binaryDir", ""))
READ
)
[ -n "${wanted:-}" ] || fail "the preset $preset names no build type"
[ "${folder:-}" = '${sourceDir}/build' ] || fail "the preset $preset builds into ${folder:-nothing}, not build/"
default=$(sed -n 's/.*set(CMAKE_BUILD_TYPE \([A-Za-z]*\) CACHE.*/\1/p' "$top/CMakeLists.txt")
[ "$default" = "$wanted" ] || fail "the default build type is $default, scripts/build.sh's $wanted"
while IFS= read -r line; do
    case "$line" in
    *"-B build "* | *"-B build" | *'-B "$build_dir"'*)
        type=$(printf '%s\n' "$line" | sed -n 's/.*-DCMAKE_BUILD_TYPE=\([A-Za-z]*\).*/\1/p')
        if [ -n "$type" ] && [ "$type" != "$wanted" ]; then
            fail "build/ configured as $type, not $wanted: $line"
        fi
        ;;
    esac
done < <(cat "$top/README.md" "$top"/scripts/*.sh)

for program in falbrix-viewer falbrix-index falbrix-search falbrix-make-sample; do
    grep -q "build/bin/$program" "$top/README.md" || fail "the README does not name build/bin/$program"
    if [ ! -x "$build/bin/$program" ]; then
        fail "build/bin/$program is not there"
    elif ! "$build/bin/$program" --help >/dev/null 2>&1; then
        fail "build/bin/$program --help fails"
    fi
done

finish_checks
