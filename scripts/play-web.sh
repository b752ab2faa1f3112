#!/usr/bin/env bash
# Builds the browser version when it is missing and serves it: scripts/play-web.sh [--address ADDR] [--port N]
# Serves on 127.0.0.1:8080 unless told otherwise; --address 0.0.0.0 lets a phone on the same network open it
# (the player's choice: everyone on that network can then reach the game's files).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
address=127.0.0.1
port=8080
while [ $# -gt 0 ]; do
  case $1 in
    --address) address=$2; shift 2 ;;
    --port) port=$2; shift 2 ;;
    *) echo "usage: scripts/play-web.sh [--address ADDR] [--port N]" >&2; exit 2 ;;
  esac
done
[ -f "$root/build-web/site/vantorel.wasm" ] || "$root/scripts/web.sh" "$root/build-web"
echo "Open http://$address:$port/ in a browser (Ctrl+C stops the server)."
[ "$address" = 0.0.0.0 ] && echo "On a phone on the same network: http://<this computer's address>:$port/"
exec node "$root/tests/web/serve.mjs" "$root/build-web/site" "$port" "$address"
