#!/usr/bin/env bash
# The browser build in headless Chromium: from the start of the page's load to the program's
# start and to the game's first frame (median of RUNS fresh loads), then the --stats figures of
# a 600-frame run. Needs build/web (scripts/web). Software WebGL (SwiftShader): the figures say
# how the page and the program start, not how a phone's GPU draws.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
[ -s "$root/build/web/olfactra.wasm" ] || { echo "web_start: no build/web; run scripts/web" >&2; exit 1; }
# shellcheck source=web/env.sh
source "$root/web/env.sh"
# shellcheck source=web/browser.sh
source "$root/web/browser.sh"
web_browser_setup "$root"
log="$(mktemp)"
web_serve "$root/build/web" "$log"
OLFACTRA_CHROMIUM="$chromium" NODE_PATH="$playwright_modules" \
  node "$root/bench/web_start.cjs" "$address" "${RUNS:-9}"
