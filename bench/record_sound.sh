#!/usr/bin/env bash
# Records what the game plays as a WAV file: the windowed game (software renderer, no display
# needed) run by a script, with SDL's disk audio driver taking the place of a sound card. The
# device is paced in real time, so the recording follows the script as a player would hear it.
#   bench/record_sound.sh SCRIPT OUT.wav [LEVEL]      (LEVEL: the save's level to start at)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="${OLFACTRA_BIN:-$root/build/${OLFACTRA_PRESET:-dev}/app/olfactra}"
[ $# -ge 2 ] || { echo "usage: $0 SCRIPT OUT.wav [LEVEL]" >&2; exit 2; }
script="$1"
out="$2"
level="${3:-}"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
if [ -n "$level" ]; then
  "$bin" --headless --frames 5 --data-dir "$data" >/dev/null
  python3 - "$data/olfactra.db" "$level" <<'PY'
import json, sqlite3, sys
db = sqlite3.connect(sys.argv[1])
save = json.loads(db.execute("SELECT value FROM prefs WHERE key = 'Data'").fetchone()[0])
save["PlayerData"]["level"] = int(sys.argv[2])
db.execute("UPDATE prefs SET value = ? WHERE key = 'Data'", (json.dumps(save),))
db.commit()
PY
fi
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$data/out.raw" \
  "$bin" --data-dir "$data" --script "$script" >/dev/null
# The game opens the device as 44.1 kHz 16-bit stereo; the raw stream gets a WAV header.
python3 - "$data/out.raw" "$out" <<'PY'
import sys, wave
raw = open(sys.argv[1], "rb").read()
with wave.open(sys.argv[2], "wb") as w:
    w.setnchannels(2)
    w.setsampwidth(2)
    w.setframerate(44100)
    w.writeframes(raw[: len(raw) // 4 * 4])
PY
echo "$out: $(( $(stat -c %s "$data/out.raw") / 176400 )) s"
