#!/usr/bin/env bash
# Windowed frame time and peak memory of the game on the software renderer (no display
# needed): the offscreen video driver, llvmpipe with two threads, 540x960 unless told.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="${OLFACTRA_BIN:-$root/build/${OLFACTRA_PRESET:-dev}/app/olfactra}"
frames="${FRAMES:-300}"
size="${1:-540x960}"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
shift || true
SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 SDL_AUDIODRIVER=dummy \
  "$bin" --window "$size" --frames "$frames" --stats --data-dir "$data" "$@"
