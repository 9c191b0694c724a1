#!/usr/bin/env bash
# Windowed frame time and peak memory of the game on the software renderer (no display
# needed): the offscreen video driver, 540x960 unless told. Each run is made with the
# driver's own choice of rasteriser threads and again with LP_NUM_THREADS=2; THREADS picks
# others ("default" is the driver's choice), RUNS repeats each.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="${OLFACTRA_BIN:-$root/build/${OLFACTRA_PRESET:-dev}/app/olfactra}"
frames="${FRAMES:-300}"
size="${1:-540x960}"
shift || true
source "$root/bench/window_threads.sh"
each_thread_setting "$bin" --window "$size" --frames "$frames" --stats "$@"
