#!/usr/bin/env bash
# Builds the libraries of the browser build once, with emcc, from Debian's source packages:
# SDL2, SDL2_image, SDL2_ttf, FreeType, SQLite, and GoogleTest for the tests that run under
# Node. Everything lands in a cache folder outside the source tree (TESSERA_WEB_CACHE, default
# ~/.cache/tessera-web): src/ the unpacked sources, prefix/ the headers, static libraries and
# the CMake and pkg-config files the web preset finds them by. A library already built is
# skipped until this script changes; delete its stamp under prefix/stamps (or the whole folder) to
# build it again.
#
# The compiler's own library ports would download sources while building; nothing here does:
# the sources come through apt-get source, the rest from installed packages.
set -euo pipefail

cache="${TESSERA_WEB_CACHE:-$HOME/.cache/tessera-web}"
jobs="${JOBS:-$(nproc)}"
src="$cache/src"
obj="$cache/obj"
prefix="$cache/prefix"
mkdir -p "$src" "$obj" "$prefix/include" "$prefix/lib/pkgconfig" "$prefix/stamps"
# The compiler's prebuilt system libraries stay where the package put them; its cache of
# generated files (none needed for these flags) must not be written into.
export EM_FROZEN_CACHE=1
# The compiler's JavaScript optimiser loads acorn from Debian's Node module folder, which a Node
# from elsewhere does not search.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

# Optimised for size: the page's download is mostly code, and none of these is a hot loop. The
# cache folder's path stays out of the objects (a source file's name in an assertion), so the
# page is the same whoever builds it.
cflags=(-Os "-ffile-prefix-map=$cache=/web-libs")

# Unpacks the newest available version of a Debian source package into $src; prints its folder.
fetch() {
  local package=$1 pattern=$2
  local found
  found=$(find "$src" -maxdepth 1 -type d -name "$pattern" | sort -V | tail -n 1)
  if [[ -z "$found" ]]; then
    local versions
    versions=$(apt-cache showsrc "$package" 2>/dev/null | sed -n 's/^Version: //p' | sort -uVr)
    [[ -n "$versions" ]] || {
      echo "web-libs: no source package $package (run: scripts/install-deps.sh web)" >&2
      exit 1
    }
    # Newest first: a version the binary archive lists may be missing from the source pool.
    local version
    for version in $versions; do
      (cd "$src" && apt-get source -qq "$package=$version" >/dev/null 2>&1) && break
    done
    found=$(find "$src" -maxdepth 1 -type d -name "$pattern" | sort -V | tail -n 1)
    [[ -n "$found" ]] || {
      echo "web-libs: could not fetch the source of $package" >&2
      exit 1
    }
  fi
  echo "$found"
}

# compile NAME FLAGS... -- SOURCES...: compiles the sources in parallel and archives them as
# prefix/lib/libNAME.a.
compile() {
  local name=$1
  shift
  local flags=()
  while [[ $1 != -- ]]; do
    flags+=("$1")
    shift
  done
  shift
  local out="$obj/$name"
  rm -rf "$out"
  mkdir -p "$out"
  # The flags go in a response file: xargs hands each compile only its source and object.
  printf '"%s"\n' "${flags[@]}" >"$out/flags.rsp"
  local i=0
  for source in "$@"; do
    i=$((i + 1))
    printf '%s\0%s\0' "$source" "$out/$i.o"
  done | xargs -0 -n 2 -P "$jobs" sh -c 'emcc "@$0" -c "$1" -o "$2"' "$out/flags.rsp"
  rm -f "$prefix/lib/lib$name.a"
  emar rcs "$prefix/lib/lib$name.a" "$out"/*.o
}

# A stamp holds the checksum of this script: a change to any recipe or flag builds again.
recipe=$(sha256sum "$0" | cut -d' ' -f1)
done_already() { [[ "$(cat "$prefix/stamps/$1" 2>/dev/null)" == "$recipe" ]]; }
stamp() { echo "$recipe" >"$prefix/stamps/$1"; }

pc() {
  local name=$1 version=$2 libs=$3 requires=${4:-}
  cat >"$prefix/lib/pkgconfig/$name.pc" <<EOF
prefix=$prefix
Name: $name
Description: $name for the browser build
Version: $version
Requires: $requires
Libs: -L\${prefix}/lib $libs
Cflags: -I\${prefix}/include/SDL2 -I\${prefix}/include -D_REENTRANT
EOF
}

start=$SECONDS

if ! done_already sdl2; then
  dir=$(fetch libsdl2 'libsdl2-2*')
  echo "web-libs: SDL2 from $(basename "$dir")"
  # SDL's own CMake spends minutes in configure checks under emcc; its hand-written
  # configuration for this target needs none. The drivers it leaves out compile to nothing.
  sources=()
  for d in . atomic audio audio/disk audio/dummy audio/emscripten cpuinfo dynapi events file \
    filesystem/emscripten haptic haptic/dummy joystick joystick/emscripten joystick/virtual libm \
    loadso/dlopen locale locale/emscripten misc misc/emscripten power power/emscripten render \
    render/opengles2 render/software sensor sensor/dummy stdlib thread thread/generic timer \
    timer/unix video video/emscripten video/yuv2rgb; do
    sources+=("$dir"/src/$d/*.c)
  done
  compile SDL2 "${cflags[@]}" -I"$dir/include" -- "${sources[@]}"
  mkdir -p "$prefix/include/SDL2"
  cp "$dir"/include/*.h "$prefix/include/SDL2/"
  pc sdl2 2.26.5 "-lSDL2"
  stamp sdl2
fi

if ! done_already freetype; then
  dir=$(fetch freetype 'freetype-2*')
  echo "web-libs: FreeType from $(basename "$dir")"
  # Only what the labels' TrueType fonts need: fewer modules, a smaller page.
  mkdir -p "$obj/freetype-config"
  cat >"$obj/freetype-config/ftmodule_web.h" <<'EOF'
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
EOF
  sources=()
  for f in base/ftsystem.c base/ftinit.c base/ftdebug.c base/ftbase.c base/ftbbox.c base/ftbitmap.c \
    base/ftglyph.c base/ftstroke.c base/ftsynth.c base/ftmm.c base/ftfstype.c base/ftgasp.c \
    autofit/autofit.c truetype/truetype.c sfnt/sfnt.c smooth/smooth.c psnames/psnames.c gzip/ftgzip.c; do
    sources+=("$dir/src/$f")
  done
  compile freetype "${cflags[@]}" -DFT2_BUILD_LIBRARY -I"$obj/freetype-config" -I"$dir/include" \
    '-DFT_CONFIG_MODULES_H=<ftmodule_web.h>' -- "${sources[@]}"
  rm -rf "$prefix/include/freetype2"
  mkdir -p "$prefix/include/freetype2"
  cp -r "$dir/include/freetype" "$dir/include/ft2build.h" "$prefix/include/freetype2/"
  stamp freetype
fi

if ! done_already sdl2_ttf; then
  dir=$(fetch libsdl2-ttf 'libsdl2-ttf-2*')
  echo "web-libs: SDL2_ttf from $(basename "$dir")"
  compile SDL2_ttf "${cflags[@]}" -I"$prefix/include/SDL2" -I"$prefix/include/freetype2" -DTTF_USE_HARFBUZZ=0 \
    -- "$dir/SDL_ttf.c"
  cp "$dir/SDL_ttf.h" "$prefix/include/SDL2/"
  pc SDL2_ttf 2.20.1 "-lSDL2_ttf -lfreetype" sdl2
  stamp sdl2_ttf
fi

if ! done_already sdl2_image; then
  dir=$(fetch libsdl2-image 'libsdl2-image-2*')
  echo "web-libs: SDL2_image from $(basename "$dir")"
  # PNG only: read with its bundled decoder, written with its bundled compressor.
  # The other formats' files compile to stubs that say the format is not supported.
  compile SDL2_image "${cflags[@]}" -I"$prefix/include/SDL2" -I"$dir" -DLOAD_PNG -DUSE_STBIMAGE \
    -DSDL_IMAGE_SAVE_PNG=1 -- "$dir"/IMG*.c
  cp "$dir/SDL_image.h" "$prefix/include/SDL2/"
  pc SDL2_image 2.6.3 "-lSDL2_image" sdl2
  stamp sdl2_image
fi

if ! done_already sqlite3; then
  dir=$(fetch sqlite3 'sqlite3-3*')
  echo "web-libs: SQLite from $(basename "$dir")"
  # The source package has no one-file amalgamation: its own makefile writes it (with tclsh).
  if [[ ! -f "$dir/bld/sqlite3.c" ]]; then
    mkdir -p "$dir/bld"
    (cd "$dir/bld" && ../configure --quiet >/dev/null && make -s -j "$jobs" sqlite3.c >/dev/null)
  fi
  # One thread, no extensions to load, and none of the parts the one-table store never uses
  # (only options that the one-file form supports); the journal mode is the store's choice.
  compile sqlite3 "${cflags[@]}" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 \
    -DSQLITE_DQS=0 -DSQLITE_OMIT_DEPRECATED -DSQLITE_OMIT_JSON -DSQLITE_OMIT_PROGRESS_CALLBACK \
    -DSQLITE_OMIT_SHARED_CACHE -DSQLITE_OMIT_DECLTYPE -DSQLITE_OMIT_UTF16 -DSQLITE_OMIT_COMPLETE \
    -DSQLITE_OMIT_GET_TABLE -DSQLITE_OMIT_TCL_VARIABLE -DSQLITE_OMIT_TRACE -- "$dir/bld/sqlite3.c"
  cp "$dir/bld/sqlite3.h" "$prefix/include/"
  stamp sqlite3
fi

if ! done_already gtest; then
  gtest=/usr/src/googletest
  [[ -d $gtest ]] || {
    echo "web-libs: GoogleTest sources missing (install libgtest-dev)" >&2
    exit 1
  }
  echo "web-libs: GoogleTest from $gtest"
  flags=(-O1 -std=c++17 -DGTEST_HAS_PTHREAD=0 "-ffile-prefix-map=$cache=/web-libs" -I"$gtest/googletest/include" -I"$gtest/googletest"
    -I"$gtest/googlemock/include" -I"$gtest/googlemock")
  compile gtest "${flags[@]}" -- "$gtest/googletest/src/gtest-all.cc"
  compile gtest_main "${flags[@]}" -- "$gtest/googletest/src/gtest_main.cc"
  compile gmock "${flags[@]}" -- "$gtest/googlemock/src/gmock-all.cc"
  cp -r "$gtest/googletest/include/gtest" "$gtest/googlemock/include/gmock" "$prefix/include/"
  stamp gtest
fi

if ! done_already nlohmann_json; then
  # Header-only: the installed headers and CMake package, copied so the web build's include
  # path holds nothing of the host's.
  rm -rf "$prefix/include/nlohmann" "$prefix/share/cmake/nlohmann_json"
  cp -r /usr/include/nlohmann "$prefix/include/"
  mkdir -p "$prefix/share/cmake"
  cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
  stamp nlohmann_json
fi

# The browser tests' driver from the npm registry, exactly the versions (and checksums) of the
# lock file, with no install scripts run.
lock="$(cd "$(dirname "$0")/.." && pwd)/web/test/package-lock.json"
if ! cmp -s "$lock" "$cache/node/package-lock.json"; then
  echo "web-libs: puppeteer-core from the npm registry"
  rm -rf "$cache/node"
  mkdir -p "$cache/node"
  cp "$lock" "$(dirname "$lock")/package.json" "$cache/node/"
  (cd "$cache/node" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error >/dev/null)
fi

echo "web-libs: libraries ready in $prefix ($((SECONDS - start)) s)"
