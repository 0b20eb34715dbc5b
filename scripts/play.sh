#!/usr/bin/env bash
# Starts the game in a window. Without a display it says so and shows how to run headless.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && " $* " != *" --headless "* ]]; then
  echo "play: no display here; the built-in player can play headless: build/release/tessera --headless --autoplay 3 --screenshot shots"
  exit 1
fi
exec build/release/tessera "$@"
