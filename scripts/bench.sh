#!/usr/bin/env bash
# Builds the benchmarks and runs each; every benchmark reports its own baseline from the same run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
"$root/scripts/build.sh" "$root/build-bench" -DVANTOREL_TESTS=OFF
for b in "$root"/build-bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.2 "$@"
done
