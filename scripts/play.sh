#!/usr/bin/env bash
# Starts the game. Until the window exists, shows a freshly generated board with the board tool.
set -euo pipefail
cd "$(dirname "$0")/.."
exec build/release/tools/board_tool --generate "$@"
