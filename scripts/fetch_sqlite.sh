#!/usr/bin/env bash
# Builds the SQLite the game links, from Debian's own sqlite3 source package: the amalgamation
# (sqlite3.c, sqlite3.h) and the recover extension beside it (ext/recover), which the progress store uses
# to salvage a damaged file. Debian's library lacks the page reader that recover needs, so the game compiles
# this source itself. Usage: scripts/fetch_sqlite.sh [DEST] (default: .deps/sqlite in the repository).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dest=${1:-"$root/.deps/sqlite"}
wanted=(sqlite3.c sqlite3.h sqlite3recover.c sqlite3recover.h dbdata.c VERSION)
have_all=1
for f in "${wanted[@]}"; do [ -f "$dest/$f" ] || have_all=0; done
[ "$have_all" -eq 1 ] && exit 0

# apt-get source needs a deb-src entry for the Debian mirror the machine already uses.
if ! grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "No deb-src entry in the apt sources; as root run scripts/deps.sh (it adds one)." >&2
    exit 1
  fi
  mirror=$(grep -hs '^URIs:' /etc/apt/sources.list.d/debian.sources | head -n1 | awk '{print $2}')
  mirror=${mirror:-http://deb.debian.org/debian}
  cat >/etc/apt/sources.list.d/src.sources <<SOURCES
Types: deb-src
URIs: $mirror
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
  apt-get -o DPkg::Lock::Timeout=600 update -qq
fi

for tool in dpkg-source tclsh make cc; do
  command -v "$tool" >/dev/null || { echo "fetch_sqlite: $tool is missing (scripts/deps.sh installs it)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(
  cd "$work"
  # apt checks the .dsc and the tarballs against the archive's signed source index; dpkg-source checks
  # the tarballs against the .dsc again while unpacking and applies Debian's patches.
  apt-get source --download-only sqlite3 >/dev/null 2>&1
  dsc=$(ls sqlite3_*.dsc | head -n1)
  dpkg-source -x "$dsc" src >/dev/null 2>&1
  mkdir src/bld
  cd src/bld
  ../configure --disable-tcl >/dev/null
  make sqlite3.c >/dev/null
)
mkdir -p "$dest.tmp"
cp "$work/src/bld/sqlite3.c" "$work/src/bld/sqlite3.h" "$work/src/ext/recover/sqlite3recover.c" \
  "$work/src/ext/recover/sqlite3recover.h" "$work/src/ext/recover/dbdata.c" "$work/src/VERSION" \
  "$work/src/LICENSE.md" "$dest.tmp/"
(cd "$work" && ls sqlite3_*.dsc) >"$dest.tmp/SOURCE"
rm -rf "$dest"
mv "$dest.tmp" "$dest"
echo "fetch_sqlite: SQLite $(cat "$dest/VERSION") from $(cat "$dest/SOURCE") in $dest"
