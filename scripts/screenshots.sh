#!/usr/bin/env bash
# Renders the game's main screens headless into docs/ (1280x720), each from a fresh progress store, by
# playing them as a player would: the home page, the level list, the settings, the editor with a frame.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh" "$root/build" -DVANTOREL_TESTS=OFF -DVANTOREL_BENCH=OFF
out="$root/docs"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shot NAME SCRIPT: plays SCRIPT on a fresh store and writes docs/NAME.png from its last frame.
shot() {
  printf '%b' "$2" >"$work/$1.txt"
  rm -rf "$work/data"
  "$root/build/vantorel" --headless --window 1280x720 --data-dir "$work/data" --script "$work/$1.txt" \
    --screenshot "$out/$1.png"
  echo "docs/$1.png"
}

shot home 'wait 2\n'
shot levels 'press 选择测试\nwait 2\n'
shot settings 'press 设置\nwait 2\n'
shot editor 'press 开始第一次装配   ▶\nwait 3\ndrag 420 420 780 420 10\nwait 2\ndrag 780 420 600 300 10\nwait 2\ndrag 600 300 420 420 10\nwait 4\n'
