#!/usr/bin/env bash
# Builds the SDL2 the native game links, once, from Debian's source package of the installed
# libsdl2-dev (the same version, so Debian's static SDL2_ttf fits it), into a cache folder outside
# the source tree (TESSERA_NATIVE_CACHE, default ~/.cache/tessera-native): prefix/ holds the
# headers and the static libSDL2.a and libSDL2_ttf.a that CMake picks up.
#
# Why: Debian's shared SDL2 is linked against every window system and sound server it supports,
# so each start loaded some fifty libraries (PulseAudio's file decoders, systemd's, Wayland's)
# that a game in an X window without a sound server never calls: about ten milliseconds before
# main and three MiB resident. Built with SDL's own defaults it opens X11, Wayland, PulseAudio
# and ALSA when it starts on them; without D-Bus (the game reads no typed text, which is what
# SDL's input-method support needs it for) it no longer spawns a session bus where none runs.
#
# Quiet and quick when the build is there. Without the source package (no network, no source
# entries) it says so on one line and the build uses the system's shared SDL2, as before.
set -euo pipefail

cache="${TESSERA_NATIVE_CACHE:-$HOME/.cache/tessera-native}"
jobs="${JOBS:-$(nproc)}"
prefix="$cache/prefix"

version=$(dpkg-query -W -f='${Version}' libsdl2-dev 2>/dev/null || true)
ttf_version=$(dpkg-query -W -f='${Version}' libsdl2-ttf-dev 2>/dev/null || true)
ttf_archive=$(dpkg -L libsdl2-ttf-dev 2>/dev/null | grep '/libSDL2_ttf\.a$' | head -n 1 || true)
if [[ -z "$version" || -z "$ttf_archive" ]]; then
  echo "native-libs: libsdl2-dev or libsdl2-ttf-dev missing; the build uses the system's SDL2" >&2
  exit 0
fi
# Rebuilt when this script or either package changes.
recipe="$(sha256sum "$0" | cut -d' ' -f1) $version $ttf_version"
if [[ "$(cat "$prefix/stamp" 2>/dev/null)" == "$recipe" ]]; then
  echo "native-libs: SDL2 $version already built in $prefix"
  exit 0
fi

give_up() {
  echo "native-libs: $1; the build uses the system's shared SDL2" >&2
  rm -rf "$prefix" "$cache/src" "$cache/obj"
  exit 0
}
command -v dpkg-source >/dev/null || give_up "dpkg-dev is needed to unpack the source (run scripts/install-deps.sh)"

src="$cache/src"
rm -rf "$src" "$cache/obj" "$prefix"
mkdir -p "$src"
(cd "$src" && apt-get source -qq "libsdl2=$version" >/dev/null 2>&1) || give_up "no source package libsdl2=$version"
dir=$(find "$src" -maxdepth 1 -type d -name 'libsdl2-*' | head -n 1)
[[ -n "$dir" ]] || give_up "the source package of libsdl2 did not unpack"

echo "native-libs: building SDL2 $version (static, window and sound systems opened when used)"
start=$SECONDS
cmake -S "$dir" -B "$cache/obj" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_STATIC_PIC=ON -DSDL_TEST=OFF -DSDL_DBUS=OFF -DSDL_IBUS=OFF \
  >"$cache/configure.log" 2>&1 || give_up "SDL2's configure failed (see $cache/configure.log)"
cmake --build "$cache/obj" -j "$jobs" >"$cache/build.log" 2>&1 || give_up "SDL2's build failed (see $cache/build.log)"
cmake --install "$cache/obj" >/dev/null || give_up "SDL2's install failed"
# Debian's static SDL2_ttf is built on the same SDL2 version's headers: it goes beside ours, so
# one folder holds everything the game includes and links.
cp "$ttf_archive" "$prefix/lib/"
cp /usr/include/SDL2/SDL_ttf.h "$prefix/include/SDL2/"
rm -rf "$src" "$cache/obj"
echo "$recipe" >"$prefix/stamp"
echo "native-libs: SDL2 built in $((SECONDS - start)) s into $prefix"
