#!/usr/bin/env bash
# Sets up mergefarm (packages, build) and starts the game. Extra arguments go to the game.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/setup.sh" "$here/build"
exec "$here/build/mergefarm" "$@"
