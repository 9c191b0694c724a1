# Shared by scripts/test-web and bench/web_start.sh (sourced after web/env.sh): Debian's
# headless Chromium driven by playwright-core, and the site served on 127.0.0.1.

# Sets $chromium (a setting, else the one on PATH, else Debian's, installed) and makes sure
# playwright-core is in the cache at the version and checksum web/test/package-lock.json names;
# sets $playwright_modules.
web_browser_setup() {
  local root=$1
  chromium="${OLFACTRA_CHROMIUM:-$(command -v chromium || command -v chromium-browser || true)}"
  if [ -z "$chromium" ]; then
    "$root/scripts/install-deps" chromium || { echo "web: installing Debian's chromium failed" >&2; return 1; }
    chromium=$(command -v chromium) || { echo "web: no chromium after installing it" >&2; return 1; }
  fi
  if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    "$root/scripts/install-deps" nodejs npm || { echo "web: installing node and npm failed" >&2; return 1; }
  fi
  local npm_dir="$OLFACTRA_WEB_CACHE/npm"
  mkdir -p "$npm_dir"
  if ! cmp -s "$root/web/test/package-lock.json" "$npm_dir/package-lock.json" ||
    [ ! -d "$npm_dir/node_modules/playwright-core" ]; then
    echo "web: installing playwright-core from the npm registry"
    cp "$root/web/test/package.json" "$root/web/test/package-lock.json" "$npm_dir/"
    if ! (cd "$npm_dir" && npm ci --no-audit --no-fund --ignore-scripts >npm.log 2>&1); then
      tail -n 20 "$npm_dir/npm.log" >&2
      echo "web: npm ci failed in $npm_dir (whole log: $npm_dir/npm.log)" >&2
      rm -f "$npm_dir/package-lock.json"
      return 1
    fi
  fi
  playwright_modules="$npm_dir/node_modules"
}

# Serves folder $1 on a free port of 127.0.0.1 until the calling script exits, logging to $2;
# sets $address.
web_serve() {
  local root folder=$1 log=$2
  root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  python3 "$root/web/serve.py" "$folder" --port 0 >"$log" 2>&1 &
  web_server=$!
  trap 'kill "$web_server" 2>/dev/null || true' EXIT
  address=""
  for _ in $(seq 100); do
    address=$(grep -o 'http://127.0.0.1:[0-9]*/' "$log" || true)
    [ -n "$address" ] && return 0
    kill -0 "$web_server" 2>/dev/null || break
    sleep 0.1
  done
  echo "web: the server did not start: $(cat "$log")" >&2
  return 1
}
