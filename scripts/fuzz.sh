#!/usr/bin/env bash
# Fuzzes the save loader and the amount's text and arithmetic with libFuzzer, each for a bounded
# time. Not part of CI's default run: it installs clang on first use and takes as long as asked.
# Usage: scripts/fuzz.sh [SECONDS_EACH] [TARGET...]   (default 60 s; targets fuzz_save_loader fuzz_amount)
# Findings are written to build-fuzz/findings/<target>/; the corpus grows in build-fuzz/corpus/<target>/.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build-fuzz"
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(fuzz_save_loader fuzz_amount)

packages=(clang libclang-rt-14-dev)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "fuzz: installing ${missing[*]}"
    sudo_cmd=()
    [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
# The rest of the project's packages, without building the default tree.
"$here/scripts/setup.sh" --packages-only

flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g -O1"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DMF_BUILD_FUZZ=ON -DMF_BUILD_BACKEND=OFF \
    -DMF_BUILD_TESTS=OFF -DMF_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"${MF_FUZZ_JOBS:-4}" --target "${targets[@]}" mergefarm

# The save loader starts from a real save (a first byte of 0 says "the rest is the file"), so the
# fuzzer mutates pages of a file the store accepts instead of guessing SQLite's header.
seeds="$build/corpus/fuzz_save_loader"
if [ ! -e "$seeds/real-save" ]; then
    mkdir -p "$seeds"
    scratch=$(mktemp -d)
    ASAN_OPTIONS=detect_leaks=0 "$build/mergefarm" --headless --seconds 30 --autoplay --seed 3 --save "$scratch/save.db" >/dev/null
    { printf '\0'; cat "$scratch/save.db"; } >"$seeds/real-save"
    rm -rf "$scratch"
fi

status=0
for target in "${targets[@]}"; do
    corpus="$build/corpus/$target"
    findings="$build/findings/$target"
    mkdir -p "$corpus" "$findings"
    echo "fuzz: $target for $seconds s"
    ASAN_OPTIONS=detect_leaks=1 "$build/fuzz/$target" "$corpus" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -artifact_prefix="$findings/" -print_final_stats=1 || status=1
done
exit $status
