#!/usr/bin/env bash
# Sets up mergefarm (packages, build) and runs every test.
# Usage: ./test.sh [--sanitize]   (--sanitize builds with address + undefined-behaviour sanitizers)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build="$here/build"
args=()
if [ "${1:-}" = "--sanitize" ]; then
    build="$here/build-sanitize"
    args=(-DMF_SANITIZE=ON)
    export MF_BUILD_TYPE=Debug
fi
"$here/scripts/setup.sh" "$build" "${args[@]}"
# The drawing tests want a display; without one they run on a virtual one when it can be had.
runner=()
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
    runner=(xvfb-run -a -s "-screen 0 1280x1024x24")
fi
"${runner[@]}" ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
