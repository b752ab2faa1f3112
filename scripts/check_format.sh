#!/usr/bin/env bash
# Fails when a source file differs from the repository's .clang-format (clang-format 16: it also drops
# braces around single statements, the house style); lists the files to format.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files -co --exclude-standard -- 'src/*.cpp' 'src/*.hpp' 'tests/*.cpp' 'tests/*.hpp' \
  'bench/*.cpp' 'bench/*.hpp')
status=0
output=$(clang-format-16 --dry-run --Werror "${files[@]}" 2>&1) || status=$?
[ "$status" -eq 0 ] && exit 0
bad=$(grep -oE '^[^:]+\.(cpp|hpp):[0-9]+:[0-9]+: (error|warning)' <<<"$output" | cut -d: -f1 | sort -u | tr '\n' ' ' || true)
if [ -n "$bad" ]; then
  echo "These files are not formatted; run: clang-format-16 -i $bad" >&2
else
  echo "clang-format-16 could not check the sources:" >&2
  echo "$output" | head -20 >&2
fi
exit 1
