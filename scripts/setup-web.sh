#!/usr/bin/env bash
# Installs what `make web` and its tests need, and builds the game's libraries for WebAssembly.
# Not part of scripts/setup.sh's default set. Safe to run again: it does nothing when all is there.
#
# - Debian's emscripten (emcc 3.1.6), Chromium (the browser tests drive it) and Tcl (SQLite's
#   amalgamation is made with it).
# - npm's playwright-core into the cache below (it drives /usr/bin/chromium; no browser is
#   downloaded).
# - The libraries, from Debian's source packages, built with emscripten into a sysroot in the
#   user's cache folder ($XDG_CACHE_HOME/bladeway-web, else ~/.cache/bladeway-web), outside the
#   checkout so that every clone reuses it: SDL2, Bullet, SQLite, libsndfile, GLU's tessellator and
#   googletest. Emscripten's own "ports" download their sources and are not used.
#
# Source packages need a deb-src entry. It goes into /etc/apt/sources.list.d/bladeway-deb-src.sources,
# a file of its own, made from the machine's own /etc/apt/sources.list.d/debian.sources (the same
# archive addresses, suites and keyring, with `Types: deb-src`); removing that file undoes it.
set -euo pipefail

cache=${BLADEWAY_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/bladeway-web}
# Bump when the way the libraries are built changes: a sysroot of another version is built anew.
version=3
sysroot="$cache/sysroot-$version"
jobs=${JOBS:-$(nproc)}

sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
as_root() {
  if [[ ${#sudo_cmd[@]} -gt 0 ]] && ! command -v sudo >/dev/null; then
    echo "setup-web: need root or sudo to run: $*" >&2
    exit 1
  fi
  "${sudo_cmd[@]}" "$@"
}
export DEBIAN_FRONTEND=noninteractive

packages=(emscripten chromium tcl dpkg-dev xz-utils gzip)
missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
updated=false
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "setup-web: installing ${missing[*]}"
  as_root apt-get update -qq
  updated=true
  as_root apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# npm's playwright-core (a driver only; it runs Debian's Chromium), at the version tried with
# Debian's Chromium 156.
playwright=1.66.1
export NODE_PATH=/usr/share/nodejs
if ! grep -qs "\"version\": \"$playwright\"" "$cache/node/node_modules/playwright-core/package.json"; then
  command -v npm >/dev/null || as_root apt-get install -y -qq --no-install-recommends npm >/dev/null
  mkdir -p "$cache/node"
  echo "setup-web: installing playwright-core from npm into $cache/node"
  (cd "$cache/node" && [[ -f package.json ]] || echo '{"private": true}' >"$cache/node/package.json")
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm install --prefix "$cache/node" --no-audit --no-fund --silent \
    "playwright-core@$playwright" >/dev/null
fi

if [[ -f "$sysroot/.complete" ]]; then
  echo "$sysroot" >"$cache/sysroot-path"
  exit 0
fi

# The deb-src entry, made from the machine's own source list.
list=/etc/apt/sources.list.d/debian.sources
own=/etc/apt/sources.list.d/bladeway-deb-src.sources
if [[ ! -f "$own" ]]; then
  [[ -f "$list" ]] || { echo "setup-web: no $list to take the archive's addresses from" >&2; exit 1; }
  echo "setup-web: adding source packages to apt ($own, from $list)"
  sed -E 's/^Types:.*/Types: deb-src/' "$list" | as_root tee "$own" >/dev/null
  updated=false
fi
$updated || as_root apt-get update -qq

# Sysroots of other versions are left from earlier set-ups: removed.
find "$cache" -maxdepth 1 -name 'sysroot-*' ! -name "sysroot-$version" -exec rm -rf {} +
work="$cache/work-$version"
mkdir -p "$work" "$sysroot/include" "$sysroot/lib"
cd "$work"
if [[ ! -f "$work/.fetched" ]]; then
  echo "setup-web: fetching Debian's sources of SDL2, Bullet, SQLite, libsndfile and GLU"
  apt-get source -qq libsdl2 bullet sqlite3 libsndfile libglu >/dev/null 2>&1 ||
    apt-get source libsdl2 bullet sqlite3 libsndfile libglu
  touch "$work/.fetched"
fi
src() { find "$work" -maxdepth 1 -mindepth 1 -type d -name "$1" | head -1; }
# Each library is built once: a step that finished leaves a mark in the sysroot.
done_step() { [[ -f "$sysroot/.done-$1" ]]; }
mark_step() { touch "$sysroot/.done-$1"; }

flags="-O2"
cmake_web() {
  local source=$1 build=$2
  shift 2
  emcmake cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$sysroot" \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DBUILD_SHARED_LIBS=OFF "$@" >/dev/null
  cmake --build "$build" -j "$jobs" >/dev/null
  cmake --install "$build" >/dev/null
}

if ! done_step sdl; then
  echo "setup-web: building SDL2"
  cmake_web "$(src 'libsdl2-*')" build-sdl -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
  mark_step sdl
fi

if ! done_step bullet; then
  echo "setup-web: building Bullet (single precision)"
  cmake_web "$(src 'bullet-*')" build-bullet -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET2_DEMOS=OFF \
    -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
    -DINSTALL_LIBS=ON -DBUILD_BULLET3=OFF -DUSE_GLUT=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF
  mark_step bullet
fi

if ! done_step sndfile; then
  echo "setup-web: building libsndfile (WAV and the built-in formats)"
  cmake_web "$(src 'libsndfile-*')" build-sndfile -DENABLE_EXTERNAL_LIBS=OFF -DENABLE_MPEG=OFF -DBUILD_PROGRAMS=OFF \
    -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF -DENABLE_CPACK=OFF -DINSTALL_MANPAGES=OFF -DBUILD_REGTEST=OFF
  mark_step sndfile
fi

if ! done_step sqlite; then
  echo "setup-web: building SQLite (amalgamation)"
  sqlite_src=$(src 'sqlite3-*')
  mkdir -p build-sqlite
  (cd build-sqlite && "$sqlite_src/configure" --disable-tcl >/dev/null && make -s sqlite3.c >/dev/null)
  emcc $flags -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c build-sqlite/sqlite3.c -o build-sqlite/sqlite3.o
  emar rcs "$sysroot/lib/libsqlite3.a" build-sqlite/sqlite3.o
  cp build-sqlite/sqlite3.h build-sqlite/sqlite3ext.h "$sysroot/include/"
  mark_step sqlite
fi

if ! done_step glu; then
  echo "setup-web: building GLU's tessellator"
  glu_src=$(src 'libglu-*')
  mkdir -p build-glu "$sysroot/include/GL"
  for c in "$glu_src"/src/libtess/*.c; do
    [[ "$c" == */priorityq-heap.c ]] && continue # included by priorityq.c
    emcc $flags -I"$glu_src/include" -I"$glu_src/src/include" -c "$c" -o "build-glu/$(basename "$c" .c).o"
  done
  emar rcs "$sysroot/lib/libGLU.a" build-glu/*.o
  cp "$glu_src/include/GL/glu.h" "$sysroot/include/GL/"
  mark_step glu
fi

if ! done_step gtest; then
  echo "setup-web: building googletest"
  # With exceptions, as the tests are built (emscripten leaves them out by default).
  flags="-O2 -fexceptions" cmake_web /usr/src/googletest build-gtest -Dgtest_disable_pthreads=ON -DINSTALL_GTEST=ON
  mark_step gtest
fi

# Header-only libraries come from the host's Debian packages (nlohmann json, glm, stb), copied so the
# WebAssembly build never searches /usr/include itself.
cp -r /usr/include/nlohmann /usr/include/glm /usr/include/stb "$sysroot/include/"
mkdir -p "$sysroot/share"
cp -r /usr/share/cmake/nlohmann_json "$sysroot/share/" 2>/dev/null || true

rm -rf "$work"
touch "$sysroot/.complete"
echo "$sysroot" >"$cache/sysroot-path"
echo "setup-web: libraries built into $sysroot"
