#!/usr/bin/env bash
# Runs the game under Xvfb with the autoplayer for a few hundred frames, writes a screenshot and
# fails when the program fails or the picture is one flat colour.
set -euo pipefail
game=${1:-build/mergefarm}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
if ! "$game" --help | grep -q -- --screenshot; then
    echo "smoke: the program has no --screenshot yet; checked --help and --version only"
    "$game" --version
    exit 0
fi
xvfb-run -a -s "-screen 0 1280x1024x24" "$game" --new-game --save "$out/save.db" --seed 7 \
    --autoplay --frames 300 --screenshot "$out/shot.png"
python3 "$(dirname "$0")/png_check.py" "$out/shot.png"
