#!/usr/bin/env bash
# Windowed frame time while grinding, on the software renderer (no display needed): a save at
# level 3, a script that plays its palette, picks its two materials, breaks them and then drags
# the rod round the mortar; the frame statistics count only the grinding. 540x960 unless told.
# Runs with the driver's own choice of rasteriser threads and with LP_NUM_THREADS=2 (THREADS
# and RUNS as for window_frame.sh); SHOT=file.png takes a picture as the grinding starts.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="${OLFACTRA_BIN:-$root/build/${OLFACTRA_PRESET:-dev}/app/olfactra}"
size="${1:-540x960}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# A fresh save, moved on to level 3 (palette, materials, breaking, grinding, ...).
SDL_AUDIODRIVER=dummy "$bin" --headless --frames 5 --data-dir "$work/save" >/dev/null
python3 - "$work/save/olfactra.db" "$work/grind.txt" "${SHOT:-}" <<'PY'
import json, math, sqlite3, sys
db = sqlite3.connect(sys.argv[1])
save = json.loads(db.execute("SELECT value FROM prefs WHERE key = 'Data'").fetchone()[0])
save["PlayerData"]["level"] = 3
db.execute("UPDATE prefs SET value = ? WHERE key = 'Data'", (json.dumps(save),))
db.commit()

drawer = "MaterialStage/DrawerHolder/Drawer_03"
lines = ["wait 1.5", "tap Canvas/UIPanel/MainUI/Bottom/StartBtn", "wait 2.5",
         "send PaletteNext", "wait 1", "tap Canvas/UIPanel/GameUI/NextBtn", "wait 2.5",
         f"tap {drawer}/1/Lavender", "wait 1.3", f"tap {drawer}/3/Vanilla", "wait 1.3",
         "tap Canvas/UIPanel/GameUI/NextBtn", "wait 2.5"]
# Hammer over the plate (canvas units from the lower left) until the pieces are broken.
lines.append("press 450 960")
for i in range(241):
    lines += [f"move {450 + (i % 7) * 20 - 60} {960 + (i % 5) * 20 - 40}", "wait 0.05"]
lines += ["release", "wait 5"]
# The rod round the mortar.
lines += ["press 540 980", "measure"]
if sys.argv[3]:
    lines.append(f"screenshot {sys.argv[3]}")
for i in range(401):
    a = math.radians((i * 15) % 360)
    lines += [f"move {round(540 + 160 * math.cos(a))} {round(980 + 160 * math.sin(a))}",
              "wait 0.0167"]
lines += ["release", "quit"]
open(sys.argv[2], "w").write("\n".join(lines) + "\n")
PY
source "$root/bench/window_threads.sh"
SEED_DATA="$work/save" each_thread_setting "$bin" --window "$size" --stats --script "$work/grind.txt"
