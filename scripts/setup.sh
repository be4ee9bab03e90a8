#!/usr/bin/env bash
# Installs the Debian packages mergefarm needs (only those missing), then configures and builds.
# Usage: scripts/setup.sh [BUILD_DIR] [extra cmake arguments...]   (or --packages-only: install, build nothing)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$here/build"}
shift || true

packages=(build-essential cmake pkg-config libsqlite3-dev librecast-dev libstb-dev libsdl2-dev
          libgles-dev libegl-dev libgl1-mesa-dri libgtest-dev libbenchmark-dev fonts-dejavu-core
          xvfb xauth python3 clang-format)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "setup: installing ${missing[*]}"
    sudo_cmd=()
    [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi

[ "$build" = "--packages-only" ] && exit 0

echo "setup: configuring $build"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE="${MF_BUILD_TYPE:-Release}" -DMF_WERROR="${MF_WERROR:-OFF}" "$@" >/dev/null
echo "setup: building"
cmake --build "$build" -j"$(nproc)"
