#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds the game, its tests and benchmarks with
# warnings as errors, and runs every test:
# once in an optimised build, once in a debug build (assertions on) under AddressSanitizer and
# UndefinedBehaviorSanitizer; then the browser build in headless chromium.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/check_format.sh"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
jobs=$(nproc)
"$root/scripts/build.sh" "$root/build-test" -DVANTOREL_WERROR=ON
(cd "$root/build-test" && ctest --output-on-failure -j "$jobs" --timeout 600)
"$root/scripts/build.sh" "$root/build-asan" -DVANTOREL_SANITIZE=ON -DVANTOREL_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug \
  -DVANTOREL_WERROR=ON
(cd "$root/build-asan" && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$root/tests/lsan.supp" ctest --output-on-failure -j "$jobs" --timeout 900)
# The browser build, played in Debian's chromium (headless, a phone's touch screen) through the DevTools
# protocol with puppeteer-core from npm (it downloads no browser).
VANTOREL_NATIVE_BINARY="$root/build-test/vantorel" "$root/scripts/test-web.sh"
