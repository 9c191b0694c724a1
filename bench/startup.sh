#!/usr/bin/env bash
# Whole-process headless start-up to the first frame, on an existing save and on a first run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="${1:-$root/build/${OLFACTRA_PRESET:-dev}/app/olfactra}"
runs="${RUNS:-30}"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

"$bin" --headless --frames 1 --data-dir "$data/warm" >/dev/null
if command -v hyperfine >/dev/null 2>&1; then
  hyperfine -N --warmup 3 --runs "$runs" \
    "$bin --headless --frames 1 --data-dir $data/warm" \
    --prepare "rm -rf $data/cold" "$bin --headless --frames 1 --data-dir $data/cold"
  exit 0
fi
measure() {
  local label="$1"; shift
  local times=()
  for _ in $(seq "$runs"); do
    [ "$label" = first-run ] && rm -rf "$data/cold"
    local t0 t1
    t0=$(date +%s%N)
    "$@" >/dev/null
    t1=$(date +%s%N)
    times+=($(( (t1 - t0) / 1000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk -v l="$label" '
    { a[NR] = $1 } END { printf "%-10s median %.2f ms  min %.2f ms  max %.2f ms  (%d runs)\n",
      l, a[int((NR + 1) / 2)] / 1000, a[1] / 1000, a[NR] / 1000, NR }'
}
measure existing "$bin" --headless --frames 1 --data-dir "$data/warm"
measure first-run "$bin" --headless --frames 1 --data-dir "$data/cold"
