#!/usr/bin/env bash
# Configures and builds the test build (CMakePresets.json: "default", RelWithDebInfo with the
# tests) into build/ (or the folder given as BUILD_DIR), with JOBS compilers at once (default:
# one per core). Arguments go to CMake: ./scripts/build.sh -DFALBRIX_BENCH=ON also builds the
# benchmarks.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$top/build}
cmake -S "$top" --preset default -B "$build_dir" "$@" >/dev/null
cmake --build "$build_dir" --parallel "${JOBS:-$(nproc)}"
