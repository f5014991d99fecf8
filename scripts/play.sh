#!/usr/bin/env bash
# Sets up, builds, packs the demo game and plays it: in a window when there is a display,
# otherwise headless for a fixed number of steps.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)" --target vrun vpack

game=build/demo.vgame
./build/tools/vpack/vpack build examples/demo -o "$game"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/src/vrun "$game"
else
  echo "No display: running the demo headless for 300 steps."
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ./build/src/vrun --headless --frames 300 "$game"
  echo "The demo ran headless and ended normally."
fi
