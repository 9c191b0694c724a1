#!/usr/bin/env bash
# Windowed frame time while grinding, on the software renderer (no display needed): a save at
# level 3, a script that plays its palette, picks its two materials, breaks them and then drags
# the rod round the mortar; the frame statistics count only the grinding. 540x960 unless told.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="${OLFACTRA_BIN:-$root/build/${OLFACTRA_PRESET:-dev}/app/olfactra}"
size="${1:-540x960}"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
# A fresh save, moved on to level 3 (palette, materials, breaking, grinding, ...).
SDL_AUDIODRIVER=dummy "$bin" --headless --frames 5 --data-dir "$data" >/dev/null
python3 - "$data/olfactra.db" <<'PY'
import json, sqlite3, sys
db = sqlite3.connect(sys.argv[1])
save = json.loads(db.execute("SELECT value FROM prefs WHERE key = 'Data'").fetchone()[0])
save["PlayerData"]["level"] = 3
db.execute("UPDATE prefs SET value = ? WHERE key = 'Data'", (json.dumps(save),))
db.commit()
PY
drawer=MaterialStage/DrawerHolder/Drawer_03
script="$data/grind.txt"
{
  echo "wait 1.5"
  echo "tap Canvas/UIPanel/MainUI/Bottom/StartBtn"
  echo "wait 2.5"
  echo "send PaletteNext"
  echo "wait 1"
  echo "tap Canvas/UIPanel/GameUI/NextBtn"
  echo "wait 2.5"
  echo "tap $drawer/1/Lavender"
  echo "wait 1.3"
  echo "tap $drawer/3/Vanilla"
  echo "wait 1.3"
  echo "tap Canvas/UIPanel/GameUI/NextBtn"
  echo "wait 2.5"
  # Hammer over the plate (canvas units from the lower left) until the pieces are broken.
  echo "press 450 960"
  for i in $(seq 0 240); do
    echo "move $((450 + (i % 7) * 20 - 60)) $((960 + (i % 5) * 20 - 40))"
    echo "wait 0.05"
  done
  echo "release"
  echo "wait 5"
  # The rod round the mortar.
  echo "press 540 980"
  echo "measure"
  [ -n "${SHOT:-}" ] && echo "screenshot $SHOT"
  for i in $(seq 0 400); do
    a=$(( (i * 15) % 360 ))
    x=$(python3 -c "import math;print(round(540+160*math.cos(math.radians($a))))")
    y=$(python3 -c "import math;print(round(980+160*math.sin(math.radians($a))))")
    echo "move $x $y"
    echo "wait 0.0167"
  done
  echo "release"
  echo "quit"
} >"$script"
SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 SDL_AUDIODRIVER=dummy \
  "$bin" --window "$size" --stats --data-dir "$data" --script "$script"
