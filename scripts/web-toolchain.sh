#!/usr/bin/env bash
# Builds the WebAssembly toolchain prefix of the web build: SDL2, SDL2_image (PNG through its
# bundled stb), freetype, SDL2_ttf (freetype, no harfbuzz) and SDL2_mixer (Ogg through stb_vorbis),
# compiled with Debian's emscripten from Debian's own source packages.
#
#   web-toolchain.sh            builds the prefix when it is missing, prints its path
#   web-toolchain.sh --env      the same, then prints shell lines (for eval) that set the
#                               environment emcc needs and FLASHCARDS_WEB_PREFIX
#
# The prefix is cached outside the tree, in ~/.cache/flashcards-web/<key>, where the key names the
# emcc version and the source versions, so it is built once per machine and rebuilt when either
# changes. The machine's apt set-up is not touched: the source packages are found through a
# private copy of the sources list with deb-src added.
set -euo pipefail
# A step that fails says which one it was (a bare exit status tells a test log nothing).
set -E
trap 'echo "web-toolchain: stopped with status $? at line $LINENO: $BASH_COMMAND" >&2' ERR

here="$(cd "$(dirname "$0")" && pwd)"
cache_root="${FLASHCARDS_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/flashcards-web}"
jobs="${JOBS:-8}"
[ "$jobs" -gt 8 ] && jobs=8

log() { echo "web-toolchain: $*" >&2; }

"$here/setup.sh" --only emscripten cmake make xz-utils ca-certificates >&2

# sed reads all of emcc's output: with `head -1`, emcc could be cut off mid-write (SIGPIPE) and,
# under pipefail, end the script with no word said.
emcc_version="$(emcc --version 2>/dev/null | sed -n '1s/.* \([0-9][0-9.]*\) .*/\1/p' || true)"
[ -n "$emcc_version" ] || emcc_version="$(dpkg-query -W -f='${Version}' emscripten)"

mkdir -p "$cache_root"

# emcc's own cache, writable (Debian freezes the system one).
# Two builds at once (two checkouts, or a test beside `make web`) share the cache folder: the copy
# and the archive's lists are made under a lock, so neither sees the other's half-made files.
exec 8>"$cache_root/.setup.lock"
flock 8
em_cache="$cache_root/emcache-$emcc_version"
if [ ! -f "$em_cache/.copied" ]; then
  rm -rf "$em_cache"
  cp -a /usr/share/emscripten/cache "$em_cache"
  touch "$em_cache/.copied"
fi
export EM_CACHE="$em_cache" EM_FROZEN_CACHE="" NODE_PATH=/usr/share/nodejs

report() { # the prefix, or with --env the lines to eval
  if [ "$mode" = "--env" ]; then
    printf 'export EM_CACHE=%q EM_FROZEN_CACHE= NODE_PATH=/usr/share/nodejs FLASHCARDS_WEB_PREFIX=%q\n' \
      "$em_cache" "$1"
  else
    echo "$1"
  fi
}
mode="${1:-}"

# A private apt state with the archive's source lists.
apt_dir="$cache_root/apt"
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
for f in /etc/apt/sources.list.d/*.sources; do
  [ -e "$f" ] || continue
  sed 's/^Types: deb$/Types: deb deb-src/' "$f" > "$apt_dir/sources.list.d/$(basename "$f")"
done
if [ -f /etc/apt/sources.list ]; then
  sed -n 's/^deb \(.*\)$/deb \1\ndeb-src \1/p' /etc/apt/sources.list > "$apt_dir/sources.list.d/main.list"
fi
apt_opts=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
          -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache")
packages=(libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer freetype)

uris() { apt-get "${apt_opts[@]}" source --print-uris "${packages[@]}" 2>/dev/null | grep "^'" || true; }
listing="$(uris)"
if [ -z "$listing" ] || [ "$(find "$apt_dir/lists" -name '*Sources*' -mtime -7 | wc -l)" -eq 0 ]; then
  log "reading the archive's source lists"
  apt-get "${apt_opts[@]}" update -qq >&2
  listing="$(uris)"
fi
[ -n "$listing" ] || { log "no source packages found for ${packages[*]}"; exit 1; }
flock -u 8

# The key: emcc version, the .dsc files (name and version of every source) and the build lines
# of this script (its options), so a change of either gives a new prefix.
dscs="$(printf '%s\n' "$listing" | awk '{print $2}' | grep '\.dsc$' | sort)"
recipe="$(grep -E '^(build |  -D)' "$0")"
key="$(printf '%s\n%s\n%s\n' "$emcc_version" "$dscs" "$recipe" | sha256sum | cut -c1-12)"
versions="$(printf '%s\n' "$dscs" | sed 's/\.dsc$//' | tr '\n' ' ')"
prefix="$cache_root/emcc$emcc_version-$key"
if [ -f "$prefix/.complete" ]; then
  report "$prefix"
  exit 0
fi

exec 9>"$cache_root/.lock"
flock 9
if [ -f "$prefix/.complete" ]; then
  report "$prefix"
  exit 0
fi

log "building $prefix from: $versions"
work="$cache_root/work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work/src" "$prefix"
(cd "$work/src" && apt-get "${apt_opts[@]}" source --download-only "${packages[@]}" >&2)

# Unpack each package's upstream tarball (the Debian packaging is not needed to build it).
unpack() { # NAME-PREFIX -> prints the source folder
  local tarball
  tarball="$(ls "$work/src/$1"_*.orig.tar.* | grep -v '\.asc$' | sed -n 1p)"
  mkdir -p "$work/$1"
  tar -xf "$tarball" -C "$work/$1" --strip-components=1
  echo "$work/$1"
}

build() { # NAME SOURCE-DIR CMAKE-ARGS...
  local name="$1" src="$2"
  shift 2
  log "building $name"
  emcmake cmake -S "$src" -B "$work/build-$name" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DCMAKE_POLICY_DEFAULT_CMP0077=NEW "$@" >"$work/$name-configure.log" 2>&1 \
    || { tail -40 "$work/$name-configure.log" >&2; exit 1; }
  cmake --build "$work/build-$name" -j "$jobs" >"$work/$name-build.log" 2>&1 \
    || { tail -40 "$work/$name-build.log" >&2; exit 1; }
  cmake --install "$work/build-$name" >"$work/$name-install.log" 2>&1 \
    || { tail -40 "$work/$name-install.log" >&2; exit 1; }
}

# emcmake of this emcc leaves pkg-config looking at the machine's own .pc files.
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" PKG_CONFIG_PATH=""

build sdl2 "$(unpack libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON

build freetype "$(unpack freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

build sdl2_image "$(unpack libsdl2-image)" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON \
  -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF \
  -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF \
  -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF \
  -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2"

build sdl2_ttf "$(unpack libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
  -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" \
  -DSDL2_DIR="$prefix/lib/cmake/SDL2"

build sdl2_mixer "$(unpack libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF \
  -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_WAVE=ON \
  -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_GME=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2"

for lib in libSDL2.a libfreetype.a libSDL2_image.a libSDL2_ttf.a libSDL2_mixer.a; do
  [ -f "$prefix/lib/$lib" ] || { log "missing $prefix/lib/$lib after the build"; exit 1; }
done
printf '%s\n' "$versions" > "$prefix/versions"
touch "$prefix/.complete"
rm -rf "$work"
log "done: $prefix"
report "$prefix"
