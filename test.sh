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
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
