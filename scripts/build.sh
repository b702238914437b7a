#!/usr/bin/env bash
# Configures and builds Falbrix into build/ (or the folder given as BUILD_DIR), with JOBS
# compilers at once (default: one per core).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$top/build}
cmake -S "$top" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build_dir" --parallel "${JOBS:-$(nproc)}"
