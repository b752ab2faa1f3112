#!/usr/bin/env bash
# Installs the Debian 12 packages the game needs to build, run and test, when any is missing, then builds
# the SQLite the game links from Debian's source package (scripts/fetch_sqlite.sh). python3-fonttools:
# the test that the browser build's font subsets hold every text.
set -euo pipefail
packages=(cmake g++ make pkg-config clang-format-16
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libfontconfig-dev fonts-noto-cjk
  libbox2d-dev zlib1g-dev nlohmann-json3-dev dpkg-dev tcl xz-utils strace
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool python3-fonttools)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
root=$(cd "$(dirname "$0")/.." && pwd)
if [ ${#missing[@]} -eq 0 ]; then
  exec "$root/scripts/fetch_sqlite.sh"
fi
if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages. Install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
exec "$root/scripts/fetch_sqlite.sh"
