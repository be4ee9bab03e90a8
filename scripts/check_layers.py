#!/usr/bin/env python3
"""Rejects an include that runs against the layers of src/ and app/.

A file may include its own layer and the layers below it; the build enforces the same with one include root
per folder, and this check says it sooner, naming the file and the include.
Usage: scripts/check_layers.py [ROOT]
"""
import pathlib
import re
import sys

# Each folder with the folders it may include, its own layer first.
PLATFORM = {"platform"}
BASE = PLATFORM | {"math", "economy"}
GAME = BASE | {"animals", "land", "input", "presentation", "trees", "tutorial"}
FARM = GAME | {"farm"}
ALLOWED = {
    "platform": PLATFORM,
    "math": BASE,
    "economy": BASE,
    **{folder: GAME for folder in ("animals", "land", "input", "presentation", "trees", "tutorial")},
    "farm": FARM,
    "backend": PLATFORM | {"backend"},
    "app": FARM | {"backend", "app"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/[^"]+"')


def violations(root):
    for folder, allowed in ALLOWED.items():
        base = root / ("app" if folder == "app" else f"src/{folder}")
        for path in sorted(base.glob("*")) if base.is_dir() else []:
            if path.suffix not in (".h", ".cpp"):
                continue
            for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
                match = INCLUDE.match(line)
                if match and match.group(1) not in allowed:
                    header = line.split('"')[1]
                    may = ", ".join(sorted(allowed))
                    yield f'{path.relative_to(root)}:{number}: includes "{header}", but {folder}/ may include only {may}'


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    found = list(violations(root))
    for line in found:
        print(f"check_layers: {line}", file=sys.stderr)
    if found:
        print(f"check_layers: {len(found)} include(s) run against the layers", file=sys.stderr)
        return 1
    print("check_layers: every include follows the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
