#!/usr/bin/env bash
# Builds the browser version into one folder of static files: scripts/web.sh [BUILD_DIR]
# (default build-web; the site is BUILD_DIR/site). Installs what is missing, builds the libraries from
# Debian's source packages once (kept in ~/.cache/vantorel-web), paints the icons with a native build of
# the game, then builds the game with emscripten through the same CMake project.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build-web}
[ $# -gt 0 ] && shift
jobs=$(nproc)
[ "$jobs" -gt 6 ] && jobs=6
export NODE_PATH=/usr/share/nodejs
"$root/scripts/web_deps.sh"
prefix=$("$root/scripts/web_libs.sh" | tail -1)

# The icons come from the game's own painter, run natively (a native build's binary given in
# VANTOREL_NATIVE_BINARY is used as it is).
native_binary=${VANTOREL_NATIVE_BINARY:-}
if [ -z "$native_binary" ]; then
  "$root/scripts/deps.sh"
  cmake -S "$root" -B "$out/native" -DCMAKE_BUILD_TYPE=Release -DVANTOREL_TESTS=OFF -DVANTOREL_BENCH=OFF >/dev/null
  cmake --build "$out/native" -j "$jobs" --target vantorel >/dev/null
  native_binary="$out/native/vantorel"
fi
mkdir -p "$out/site"
for size in 192 512; do
  "$native_binary" icon "$out/site/icon-$size.png" --size "$size"
done

emcmake cmake -S "$root" -B "$out/wasm" -DCMAKE_BUILD_TYPE=Release -DVANTOREL_WEB_PREFIX="$prefix" \
  -DCMAKE_FIND_ROOT_PATH="$prefix" -DVANTOREL_SITE_DIR="$out/site" "$@" >/dev/null
cmake --build "$out/wasm" -j "$jobs"
echo "web: the site is in $out/site"
