# Sourced by the windowed benchmarks: runs the game once per rasteriser thread setting of
# THREADS (default "default 2"; "default" leaves the count to the driver) and RUNS times
# each, every run in a fresh data folder (a copy of SEED_DATA when set), and labels each
# statistics line with its setting.
each_thread_setting() {
  local bin="$1"
  shift
  local threads run data line
  local -a count
  for threads in ${THREADS:-default 2}; do
    count=(-u LP_NUM_THREADS)
    [ "$threads" != default ] && count=(LP_NUM_THREADS="$threads")
    for run in $(seq "${RUNS:-1}"); do
      data="$(mktemp -d)"
      [ -n "${SEED_DATA:-}" ] && cp -r "$SEED_DATA/." "$data"
      line=$(env "${count[@]}" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
        "$bin" --data-dir "$data" "$@" | tail -n 1)
      rm -rf "$data"
      echo "threads=$threads $line"
    done
  done
}
