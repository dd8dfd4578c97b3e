#!/usr/bin/env bash
# Checks that every C++ source the repository tracks is formatted by its .clang-format, and names
# the files that are not. Only tracked files count, so build trees and generated sources never do.
# `clang-format -i FILE` formats a file.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null; then
    echo "check-format: clang-format is not installed (scripts/deps.sh lists it; ./test installs it)" >&2
    exit 1
fi
mapfile -t files < <(git ls-files -- '*.cpp' '*.h' '*.hpp' '*.cc')
if [ ${#files[@]} -eq 0 ]; then
    echo "check-format: no tracked C++ files found (is this a git checkout?)" >&2
    exit 1
fi
# One run over every file; each complaint starts with the file's name.
status=0
output=$(printf '%s\0' "${files[@]}" | xargs -0 clang-format --dry-run -Werror 2>&1 >/dev/null) || status=$?
mapfile -t unformatted < <(printf '%s\n' "$output" |
    sed -n 's/^\(.*\):[0-9][0-9]*:[0-9][0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)
if [ ${#unformatted[@]} -ne 0 ]; then
    echo "check-format: ${#unformatted[@]} file(s) not formatted by .clang-format (run clang-format -i on them):" >&2
    printf '  %s\n' "${unformatted[@]}" >&2
    exit 1
fi
if [ "$status" -ne 0 ]; then
    echo "check-format: clang-format failed:" >&2
    printf '%s\n' "$output" | head -20 >&2
    exit 1
fi
echo "check-format: ${#files[@]} files formatted"
