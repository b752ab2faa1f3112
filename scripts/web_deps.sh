#!/usr/bin/env bash
# Installs what the browser build and its tests need when missing: Debian's emscripten, tcl (SQLite's
# amalgamation), python3-fonttools (the font subsets), dpkg-dev (apt-get source), chromium (the tests),
# and the deb-src entry that apt-get source reads.
set -euo pipefail
packages=(emscripten tcl python3-fonttools dpkg-dev chromium nodejs npm fonts-noto-cjk cmake make g++)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# nodejs from another source may bring npm itself.
if [[ " ${missing[*]} " == *" npm "* ]] && command -v npm >/dev/null; then
  missing=("${missing[@]/npm/}")
fi
if [[ " ${missing[*]} " == *" nodejs "* ]] && command -v node >/dev/null; then
  missing=("${missing[@]/nodejs/}")
fi
read -r -a missing <<<"${missing[*]}"
has_sources() {
  grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/
}
if [ ${#missing[@]} -eq 0 ] && has_sources; then
  exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
  has_sources || echo "Add a deb-src entry for Debian's main component (see scripts/web_deps.sh)." >&2
  [ ${#missing[@]} -gt 0 ] && echo "Missing packages. Install them with:
  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
if ! has_sources; then
  # The same mirror as the binary packages.
  mirror=$(grep -rhsE '^URIs:' /etc/apt/sources.list.d/*.sources | awk '{print $2}' | grep -m1 debian || true)
  [ -n "$mirror" ] || mirror=$(awk '/^deb /{print $2; exit}' /etc/apt/sources.list 2>/dev/null || true)
  [ -n "$mirror" ] || mirror=http://deb.debian.org/debian
  cat >/etc/apt/sources.list.d/vantorel-src.sources <<SOURCES
Types: deb-src
URIs: $mirror
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
fi
export DEBIAN_FRONTEND=noninteractive
apt-get -o DPkg::Lock::Timeout=600 update -qq
if [ ${#missing[@]} -gt 0 ]; then
  apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
fi
