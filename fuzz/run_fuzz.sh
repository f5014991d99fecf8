#!/usr/bin/env bash
# Runs one fuzz target from a fuzz build:
#   fuzz/run_fuzz.sh BUILD_DIR game_file|main_block|saved_game|compiler|record_KIND [SECONDS]
# where KIND is one of the record kinds (sprite, background, sound, path, font, time_line,
# object, room, trigger, included_file).
# The corpus grows in BUILD_DIR/fuzz/corpus/MODE; crashes, leaks, out-of-memory and slow inputs
# land in BUILD_DIR/fuzz/findings/MODE/ (crash-*, leak-*, oom-*, timeout-*, slow-unit-*).
# Runs in fork mode and keeps going after a finding, so one run reports as many as it meets.
set -euo pipefail

usage="usage: run_fuzz.sh BUILD_DIR game_file|main_block|saved_game|compiler|record_KIND [SECONDS]"
build=${1:?$usage}
mode=${2:?$usage}
seconds=${3:-600}
dir="$build/fuzz"

"$dir/fuzz_seeds" "$dir/seeds"
"$dir/fuzz_saved_game_seed" "$dir/seeds/saved_game"
"$dir/fuzz_compiler_seeds" "$(dirname "$0")/../tests/scripts" "$dir/seeds/compiler"
"$dir/fuzz_record_seeds" "$dir/seeds"
mkdir -p "$dir/corpus/$mode" "$dir/findings/$mode"
# Code texts may be up to 1 MB (and the kind byte); libFuzzer grows inputs towards it slowly.
max_len=16384
[ "$mode" = compiler ] && max_len=1048577
exec "$dir/fuzz_$mode" -fork=1 -ignore_crashes=1 -ignore_ooms=1 -ignore_timeouts=1 \
  -max_total_time="$seconds" -max_len="$max_len" -timeout=10 \
  -rss_limit_mb=2048 -malloc_limit_mb=2048 \
  -artifact_prefix="$dir/findings/$mode/" \
  "$dir/corpus/$mode" "$dir/seeds/$mode"
