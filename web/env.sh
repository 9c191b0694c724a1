# The environment of the browser build, sourced by scripts/web, scripts/test-web and web/libs.sh.
# Everything it builds or unpacks lives in a cache outside the clone, so a second run reuses it.
OLFACTRA_WEB_CACHE="${OLFACTRA_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/olfactra-web}"
OLFACTRA_WEB_PREFIX="$OLFACTRA_WEB_CACHE/prefix"
export OLFACTRA_WEB_CACHE OLFACTRA_WEB_PREFIX
# emcc needs acorn from Debian's node folder, which a node from elsewhere does not search.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
# Debian's emscripten cache is read-only and frozen: a writable copy lets emcc build the
# system libraries (with exceptions) on the first link. Empty means not frozen; "0" would not.
export EM_CACHE="$OLFACTRA_WEB_CACHE/emcache"
export EM_FROZEN_CACHE=""
export EMCC_CORES="${OLFACTRA_JOBS:-$(nproc)}"
if [ ! -d "$EM_CACHE" ] && [ -d /usr/share/emscripten/cache ]; then
  mkdir -p "$OLFACTRA_WEB_CACHE"
  cp -a /usr/share/emscripten/cache "$EM_CACHE.tmp" && mv "$EM_CACHE.tmp" "$EM_CACHE"
fi
