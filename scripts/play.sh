#!/usr/bin/env bash
# Sets up, builds, packs the demo game and plays it: in a window when there is a display;
# otherwise it replays a recorded minute of play headless and writes screenshots.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)" --target vrun vpack

game="$PWD/build/demo.vgame"
./build/tools/vpack/vpack build examples/demo -o "$game"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/src/vrun "$game"
fi

# Headless: the game runs in a folder of its own, where its screenshots and saved game go.
shots="$PWD/build/demo-screenshots"
rm -rf "$shots"
mkdir -p "$shots"
echo "No display: replaying a recorded minute of play (examples/demo-input.txt) headless."
(
  cd "$shots"
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$OLDPWD/build/src/vrun" --headless \
    --seed 1 --frames 740 --input "$OLDPWD/examples/demo-input.txt" \
    --screenshot 25:title.png --screenshot 205:shooting.png --screenshot 330:loaded.png \
    --screenshot 640:hurt.png --screenshot 740:last.png "$game"
)
echo "The demo ran headless and ended normally. Screenshots of the run are in $shots:"
for shot in title shooting loaded hurt last; do echo "  $shots/$shot.png"; done
