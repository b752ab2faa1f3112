#!/usr/bin/env bash
# The browser build's benchmark (bench/web_bench.mjs) in headless chromium, with the native binary for
# the simulation's ratio; builds what is missing first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/web.sh" "$root/build-web" >/dev/null
tests="$root/tests/web"
[ -d "$tests/node_modules/puppeteer-core" ] ||
  (cd "$tests" && PUPPETEER_SKIP_DOWNLOAD=1 npm install --no-audit --no-fund --loglevel=error)
exec node "$root/bench/web_bench.mjs" "$root/build-web/site" "$root/build-web/native/vantorel"
