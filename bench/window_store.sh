#!/usr/bin/env bash
# Windowed frame time of the store's overview with every line of the shop at its top level, on
# the software renderer (no display needed): a fully upgraded save, a script that opens the
# store and waits for the camera's flight; the frame statistics count only the overview.
# 540x960 unless told; LP_NUM_THREADS=2 unless set (LP_NUM_THREADS= for the driver's default).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="${OLFACTRA_BIN:-$root/build/${OLFACTRA_PRESET:-dev}/app/olfactra}"
size="${1:-540x960}"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
SDL_AUDIODRIVER=dummy "$bin" --headless --frames 5 --data-dir "$data" >/dev/null
python3 - "$data/olfactra.db" "$root/assets/configs/Shop.json" <<'PY'
import json, sqlite3, sys
db = sqlite3.connect(sys.argv[1])
lines = json.load(open(sys.argv[2]))
save = json.loads(db.execute("SELECT value FROM prefs WHERE key = 'Data'").fetchone()[0])
for field, line in zip(("desk", "furniture", "decor"), lines):
    save["PlayerData"][field] = len(line["Cost"]) + 1
db.execute("UPDATE prefs SET value = ? WHERE key = 'Data'", (json.dumps(save),))
db.commit()
PY
script="$data/store.txt"
{
  echo "wait 1.5"
  echo "tap Canvas/UIPanel/MainUI/Bottom/ShopBtn"
  echo "wait 2.5"
  echo "measure"
  [ -n "${SHOT:-}" ] && echo "screenshot $SHOT"
  echo "wait ${SECONDS_MEASURED:-6}"
  echo "quit"
} >"$script"
threads="${LP_NUM_THREADS-2}"
SDL_VIDEODRIVER=offscreen LP_NUM_THREADS="$threads" SDL_AUDIODRIVER=dummy \
  "$bin" --window "$size" --stats --data-dir "$data" --script "$script"
