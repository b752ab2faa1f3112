#!/usr/bin/env bash
# Installs what is missing, builds the game and opens it. Extra arguments go to the game.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh" "$root/build" -DVANTOREL_TESTS=OFF -DVANTOREL_BENCH=OFF
exec "$root/build/vantorel" "$@"
