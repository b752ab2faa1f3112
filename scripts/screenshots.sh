#!/usr/bin/env bash
# Renders the game's main screens headless into docs/ (1280x720), each from a fresh progress store, by
# playing them as a player would: the home page, the level list, the settings, the editor with a car built
# with its tools, that car's run and the result card; and a run on a phone in landscape with a notch.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh" "$root/build" -DVANTOREL_TESTS=OFF -DVANTOREL_BENCH=OFF
out="$root/docs"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shot NAME SCRIPT [WINDOW [SAFE-AREA]]: plays SCRIPT on a fresh store and writes docs/NAME.png from its
# last frame.
shot() {
  printf '%b' "$2" >"$work/$1.txt"
  rm -rf "$work/data"
  "$root/build/vantorel" --headless --window "${3:-1280x720}" --safe-area "${4:-0,0,0,0}" \
    --data-dir "$work/data" --script "$work/$1.txt" --screenshot "$out/$1.png"
  echo "docs/$1.png"
}

shot home 'wait 2\n'
shot levels 'press 选择测试\nwait 2\n'
shot settings 'press 设置\nwait 2\n'
# In the editor of level 1 at 1280x720 a metre is 65.6 px and the world origin sits at (442.2, 503.4);
# a mouse drag puts a part right at the pointer.
car='press 开始第一次装配   ▶\nwait 3\npress 开始自由绘制\nwait 2\n'
car+='drag 360.2 405.0 524.2 405.0 12\nwait 2\ndrag 360.2 405.0 442.2 355.8 12\nwait 2\n'
car+='drag 442.2 355.8 524.2 405.0 12\nwait 2\npress 小型轮组\nwait 1\n'
car+='drag 200 300 376.6 405.0 8\nwait 2\ndrag 200 300 507.8 405.0 8\nwait 2\n'
car+='press 动力模块\nwait 1\ndrag 200 300 442.2 405.0 8\nwait 30\n'
shot editor "$car"
shot run "${car}press 发车测试  ▶\nwait 150\n"
shot result "${car}press 发车测试  ▶\nwait 600\nexpect 测试通过\n"
# A 2400x1080 phone with a 132 px notch on the left: the course runs under the notch, the GUI keeps clear.
shot phone-notch 'press 开始第一次装配   ▶\nwait 3\npress 载入示例车\nwait 2\npress 发车测试  ▶\nwait 200\n' \
  2400x1080 132,0,0,0
