#!/usr/bin/env bash
# Fails on a C++ file that .clang-format would change, naming it.
set -euo pipefail
cd "$(dirname "$0")/.."
bad=()
while IFS= read -r f; do
    clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done < <(git ls-files --cached --others --exclude-standard '*.h' '*.cpp')
if [ ${#bad[@]} -gt 0 ]; then
    printf 'check_format: not formatted (run clang-format -i on it): %s\n' "${bad[@]}" >&2
    exit 1
fi
echo "check_format: every C++ file is formatted"
