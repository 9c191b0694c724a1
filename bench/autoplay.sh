#!/usr/bin/env bash
# The built-in player, whole process: the wall time of nine perfect levels headless against the
# same levels at real speed (their game time), and the peak memory over ninety levels against
# nine. LEVELS and RUNS change the nine levels and the five timed runs.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="${1:-$root/build/${OLFACTRA_PRESET:-dev}/app/olfactra}"
levels="${LEVELS:-9}"
runs="${RUNS:-5}"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

# Plays from a fresh save; prints "status wall_seconds peak_kb frames". The frame count comes
# from --stats, which keeps every frame's time: the memory runs go without it.
play() {
  local n="$1" stats="${2:-}"
  rm -rf "$data/run"
  local status=0
  /usr/bin/time -f "%e %M" -o "$data/time" \
    "$bin" --headless --data-dir "$data/run" --autoplay "$n" --skill perfect $stats \
    >"$data/out" 2>/dev/null || status=$?
  local frames
  frames="$(sed -n 's/.*"frames": \([0-9]*\).*/\1/p' "$data/out")"
  echo "$status $(tail -n 1 "$data/time") ${frames:-0}"
}

walls=()
for _ in $(seq "$runs"); do
  read -r status wall peak frames < <(play "$levels" --stats)
  walls+=("$wall")
done
if [ "$status" != 0 ]; then
  echo "note: the run ended with status $status (a step did not end); the figures cover what was played:"
  grep '"stuck"' "$data/out" || true
fi
played="$(grep -c '"stars"' "$data/out" || true)"
median="$(printf '%s\n' "${walls[@]}" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }')"
real="$(awk -v f="$frames" 'BEGIN { printf "%.1f", f / 60 }')"
echo "$played levels headless: median $median s over $runs runs (${walls[*]})"
echo "the same at real speed: $real s of game time ($frames frames of 1/60 s)"
awk -v r="$real" -v m="$median" 'BEGIN { printf "speed-up: %.0fx\n", r / m }'

read -r status9 _ peak9 _ < <(play "$levels")
read -r status90 wall90 peak90 _ < <(play "$((levels * 10))")
echo "peak memory: $((peak9 / 1024)) MiB after $levels levels, $((peak90 / 1024)) MiB after $((levels * 10)) (status $status90, $wall90 s)"
awk -v a="$peak9" -v b="$peak90" 'BEGIN { printf "growth: %+.1f %%\n", (b - a) * 100 / a }'
