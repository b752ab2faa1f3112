#!/usr/bin/env bash
# Builds the browser version and plays it in headless chromium on a phone-sized touch screen; the last
# line says "N passed, M failed". Writes the phone screenshot to docs/web-phone.png.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/web.sh" "$root/build-web"
tests="$root/tests/web"
if [ ! -d "$tests/node_modules/puppeteer-core" ]; then
  (cd "$tests" && PUPPETEER_SKIP_DOWNLOAD=1 npm install --no-audit --no-fund --loglevel=error)
fi
node "$tests/web_test.mjs" "$root/build-web/site" --screenshot "$root/docs/web-phone.png"
