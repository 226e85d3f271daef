#!/usr/bin/env bash
# Checks that every tracked C++ source of ours follows .clang-format (clang-format --dry-run
# -Werror); prints the files that drift and fails when there is one. Run it from anywhere
# in the repository; `clang-format -i <file>` formats a file.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
mapfile -t files < <(git ls-files -- '*.cpp' '*.h' '*.hpp' '*.cc')
if [ ${#files[@]} -eq 0 ]; then
  exit 0
fi
if ! printf '%s\0' "${files[@]}" | xargs -0 -n 100 clang-format --dry-run -Werror --style=file; then
  echo "The files above drift from .clang-format: run clang-format -i on them." >&2
  exit 1
fi
