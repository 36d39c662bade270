#!/usr/bin/env bash
# The browser build (called by tools/setup.sh, which installs the packages).
#   tools/web.sh build   wasm libraries once into the cache, then build/web/
#   tools/web.sh test    build, then the browser tests in headless Chromium
#   tools/web.sh hash    build, then the recorded state hash under node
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

# The recorded seeded run (tests/data/determinism.hash) played by the page's
# objects under node: this compiler, its maths library and wasm must give the
# hash the desktop builds give.
hash() {
  build
  if ! cmake --build "$OBJ" --target smashbelt_node -j "${SMASHBELT_JOBS:-5}" >/dev/null; then
    cmake --build "$OBJ" --target smashbelt_node -j 1 >&2 || true
    exit 1
  fi
  local recorded run got
  recorded="$(grep -v '^#' tests/data/determinism.hash | head -n 1)"
  # The node this emscripten was made for fetches no local file; its own file reading does.
  run="$(node --no-experimental-fetch "$OBJ/smashbelt_node.js" --headless --autoplay --levels 8 --seed 7 \
    --state-hash --content "$ROOT/content" --prefs "$OBJ/state-hash.db" 2>&1 >/dev/null)"
  got="$(printf '%s\n' "$run" | sed -n 's/^smashbelt: state hash \([0-9a-f]*\) .*/\1/p')"
  if [ "$got" != "$recorded" ]; then
    printf '%s\n' "$run" >&2
    echo "web: state hash ${got:-missing}, tests/data/determinism.hash keeps $recorded (docs/replay.md)" >&2
    exit 1
  fi
  echo "web: state hash $got as recorded"
}

case "${1:-build}" in
  build) build ;;
  test)
    build
    # Debian's python, where Debian's selenium is.
    exec /usr/bin/python3 tests/web/run.py
    ;;
  hash) hash ;;
  *)
    echo "usage: tools/web.sh build|test|hash" >&2
    exit 2
    ;;
esac
