#!/usr/bin/env bash
# Installs the Debian packages Tessera builds, tests and runs with, when any is missing.
# Quiet and quick when everything is already there: one line, no network.
# The native build compiles SDL2 from Debian's source package (scripts/native-libs.sh): dpkg-dev
# unpacks it, and source entries are added beside the configured binary ones.
# `install-deps.sh web` adds what the browser build needs: the WebAssembly compiler, Chromium and
# Node for the browser tests.
set -euo pipefail

packages=(
  g++ cmake make ninja-build pkg-config clang clang-format clang-tidy dpkg-dev
  libsdl2-dev libsdl2-ttf-dev libpng-dev
  libsqlite3-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-comfortaa fonts-noto-color-emoji
  xvfb xauth
)
if [[ "${1:-}" == "web" ]]; then
  # tcl: SQLite's source package makes its one-file amalgamation with tclsh. node-acorn: the
  # compiler's JavaScript optimiser.
  # opus-tools, fonttools and zopfli make the page's bundle small (web/stage-assets.mjs).
  packages+=(emscripten node-acorn tcl chromium opus-tools fonttools zopfli)
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
# The browser tests' driver comes from the npm registry; a Node that brings its own npm is fine.
if [[ "${1:-}" == "web" ]] && ! command -v npm >/dev/null; then missing+=(npm); fi

# SDL2 and the browser build's libraries are compiled from Debian's source packages: source
# entries beside every configured binary entry.
need_sources=false
if ! grep -rqs '^\(Types:.*deb-src\|deb-src \)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  need_sources=true
fi

if [[ ${#missing[@]} -eq 0 && $need_sources == false ]]; then
  echo "install-deps: all ${#packages[@]} packages present"
  exit 0
fi

sudo=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "install-deps: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo=(sudo)
fi

export DEBIAN_FRONTEND=noninteractive
if [[ $need_sources == true ]]; then
  echo "install-deps: adding source entries for the configured Debian archives"
  for f in /etc/apt/sources.list.d/*.sources; do
    [[ -f "$f" && "$(basename "$f")" != tessera-src-* ]] || continue
    grep -q '^Types:.*\bdeb\b' "$f" || continue
    sed 's/^Types:.*/Types: deb-src/' "$f" | "${sudo[@]}" tee "/etc/apt/sources.list.d/tessera-src-$(basename "$f")" >/dev/null
  done
  if [[ -f /etc/apt/sources.list ]] && grep -q '^deb ' /etc/apt/sources.list; then
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | "${sudo[@]}" tee /etc/apt/sources.list.d/tessera-src.list >/dev/null
  fi
fi
"${sudo[@]}" apt-get update -qq
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "install-deps: installing ${missing[*]}"
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
echo "install-deps: done"
