#!/usr/bin/env bash
# The browser build (called by tools/setup.sh, which installs the packages).
#   tools/web.sh build   wasm libraries once into the cache, then build/web/
#   tools/web.sh test    build, then the browser tests in headless Chromium
# A current build says nothing.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
# Emscripten's optimiser needs acorn, which Debian keeps in its own node folder.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
OBJ="$ROOT/build/web-build"

build() {
  local prefix log
  prefix="$(bash tools/web_deps.sh)"
  log="$(mktemp)"
  if [ ! -f "$OBJ/build.ninja" ] || ! grep -qs "SMASHBELT_WASM_PREFIX:PATH=$prefix\$" "$OBJ/CMakeCache.txt"; then
    if ! emcmake cmake -S web -B "$OBJ" -G Ninja -DSMASHBELT_WASM_PREFIX="$prefix" \
      -DSMASHBELT_WEB_OUT="$ROOT/build/web" >"$log" 2>&1; then
      cat "$log" >&2
      rm -f "$log"
      exit 1
    fi
  fi
  if ! cmake --build "$OBJ" -j "${SMASHBELT_JOBS:-5}" >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    exit 1
  fi
  rm -f "$log"
}

case "${1:-build}" in
  build) build ;;
  test)
    build
    # Debian's python, where Debian's selenium is.
    exec /usr/bin/python3 tests/web/run.py
    ;;
  *)
    echo "usage: tools/web.sh build|test" >&2
    exit 2
    ;;
esac
