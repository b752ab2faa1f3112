#!/usr/bin/env bash
# Fails when a source file differs from the repository's .clang-format; lists the files to format.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files -co --exclude-standard -- 'src/*.cpp' 'src/*.hpp' 'tests/*.cpp' 'tests/*.hpp' \
  'bench/*.cpp' 'bench/*.hpp')
bad=$(clang-format --dry-run "${files[@]}" 2>&1 | grep -oE '^[^:]+\.(cpp|hpp):[0-9]+:[0-9]+: (error|warning)' |
  cut -d: -f1 | sort -u | tr '\n' ' ' || true)
if [ -n "$bad" ]; then
  echo "These files are not formatted; run: clang-format -i $bad" >&2
  exit 1
fi
