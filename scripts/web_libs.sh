#!/usr/bin/env bash
# Builds the libraries the browser build links (zlib, SQLite, FreeType, SDL2, SDL2_ttf, Box2D) with
# emscripten from Debian's source packages, into a cache folder keyed by the package versions and the
# compiler version, so a second run only finds them there. Prints the install prefix as its last line.
set -euo pipefail
export NODE_PATH=/usr/share/nodejs
cache=${VANTOREL_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vantorel-web}
jobs=$(nproc)
[ "$jobs" -gt 6 ] && jobs=6
packages=(zlib sqlite3 freetype libsdl2 libsdl2-ttf box2d)

version_of() { apt-cache showsrc "$1" | awk '/^Version:/{print $2; exit}'; }
emcc_version=$(emcc --version | awk 'NR==1{print $NF=="()" ? $(NF-1) : $NF}')
key="emcc-$emcc_version"
declare -A versions
for p in "${packages[@]}"; do
  versions[$p]=$(version_of "$p")
  if [ -z "${versions[$p]}" ]; then
    echo "web_libs: no source package $p (is the deb-src entry there and apt-get update run?)" >&2
    exit 1
  fi
  key+=" $p=${versions[$p]}"
done
prefix="$cache/prefix-$(printf '%s' "$key" | sha256sum | cut -c1-16)"
sources="$cache/sources"
mkdir -p "$prefix" "$sources"
printf '%s\n' "$key" >"$prefix/KEY"
log="$cache/build.log"
trap 'echo "web_libs: a library failed to build; the end of $log:" >&2; tail -30 "$log" >&2' ERR

# One folder per source package and version; apt-get source unpacks it with Debian's patches.
unpack() {
  local p=$1 dir="$sources/$1_${versions[$1]//:/_}"
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir" && mkdir -p "$dir"
    (cd "$dir" && apt-get source -qq "$p=${versions[$p]}" >>"$log" 2>&1)
    touch "$dir/.unpacked"
  fi
  find "$dir" -mindepth 1 -maxdepth 1 -type d | head -1
}

done_stamp() { [ -f "$prefix/.built-$1" ]; }
mark_done() { touch "$prefix/.built-$1"; }

cmake_lib() {
  local src=$1 build=$2; shift 2
  emcmake cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >>"$log" 2>&1
  cmake --build "$build" -j "$jobs" >>"$log" 2>&1
  cmake --install "$build" >>"$log" 2>&1
}

step() { echo "web_libs: $1" >&2; }

if ! done_stamp zlib; then
  step "zlib ${versions[zlib]}"
  src=$(unpack zlib)
  # Its CMake wants a Windows resource file the Debian tarball leaves out; its configure script works.
  (cd "$src" && make distclean >/dev/null 2>&1 || true
   CFLAGS="-Oz" emconfigure ./configure --static --prefix="$prefix" >>"$log" 2>&1
   emmake make -j "$jobs" libz.a >>"$log" 2>&1
   mkdir -p "$prefix/lib" "$prefix/include"
   cp libz.a "$prefix/lib/" && cp zlib.h zconf.h "$prefix/include/")
  mark_done zlib
fi

if ! done_stamp sqlite3; then
  step "sqlite3 ${versions[sqlite3]}"
  src=$(unpack sqlite3)
  # The amalgamation is made natively (it needs tclsh), then compiled once with emcc.
  (mkdir -p "$src/build-native" && cd "$src/build-native"
   [ -f sqlite3.c ] || { ../configure --disable-tcl >>"$log" 2>&1 && make -j "$jobs" sqlite3.c >>"$log" 2>&1; }
   emcc -Oz -c sqlite3.c -o sqlite3.o -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
     -DSQLITE_DEFAULT_MEMSTATUS=0 >>"$log" 2>&1
   emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o
   mkdir -p "$prefix/include" && cp sqlite3.h sqlite3ext.h "$prefix/include/")
  mark_done sqlite3
fi

if ! done_stamp freetype; then
  step "freetype ${versions[freetype]}"
  src=$(unpack freetype)
  CFLAGS="-Oz" cmake_lib "$src" "$src/build-web" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON -DCMAKE_C_FLAGS_RELEASE=-Oz
  mark_done freetype
fi

if ! done_stamp libsdl2; then
  step "libsdl2 ${versions[libsdl2]}"
  src=$(unpack libsdl2)
  # SDL's configure runs ~160 checks, each a full emcc link; their results are kept beside the
  # sources (they depend only on the compiler and SDL's version) and handed to the next configure.
  checks="$cache/sdl2-checks-$(printf '%s' "emcc-$emcc_version ${versions[libsdl2]}" | sha256sum | cut -c1-16).cmake"
  preload=()
  [ -f "$checks" ] && preload=(-C "$checks")
  rm -rf "$src/build-web"
  emcmake cmake "${preload[@]}" -S "$src" -B "$src/build-web" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_C_FLAGS_RELEASE=-Oz -DSDL_SHARED=OFF -DSDL_STATIC=ON \
    -DSDL_TEST=OFF >>"$log" 2>&1
  if [ ! -f "$checks" ]; then
    grep -E '^(HAVE_|COMPILER_SUPPORTS_|LIBC_|HAS_)[A-Za-z0-9_]*:INTERNAL=' "$src/build-web/CMakeCache.txt" |
      sed -E 's/^([^:]*):INTERNAL=(.*)$/set(\1 "\2" CACHE INTERNAL "")/' >"$checks.tmp"
    mv "$checks.tmp" "$checks"
  fi
  cmake --build "$src/build-web" -j "$jobs" >>"$log" 2>&1
  cmake --install "$src/build-web" >>"$log" 2>&1
  mark_done libsdl2
fi

if ! done_stamp libsdl2-ttf; then
  step "libsdl2-ttf ${versions[libsdl2-ttf]}"
  src=$(unpack libsdl2-ttf)
  cmake_lib "$src" "$src/build-web" -DCMAKE_C_FLAGS_RELEASE=-Oz -DSDL2TTF_VENDORED=OFF \
    -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
  mark_done libsdl2-ttf
fi

if ! done_stamp box2d; then
  step "box2d ${versions[box2d]}"
  src=$(unpack box2d)
  cmake_lib "$src" "$src/build-web" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
    -DBOX2D_BUILD_DOCS=OFF -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG"
  mark_done box2d
fi

echo "$prefix"
