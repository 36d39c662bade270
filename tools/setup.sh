#!/usr/bin/env bash
# One-step set-up for a fresh Debian 12 machine (root or sudo).
#   tools/setup.sh play   install what is missing, build, play (window when a display is present)
#   tools/setup.sh test   install what is missing, build both configurations and the page, run every test,
#                         then each fuzz target for FUZZ_SECONDS (default 60)
#   tools/setup.sh web    install what is missing, build the browser build into build/web/ (tools/web.sh)
#   tools/setup.sh balance  also python3-matplotlib; build, play the balance report, draw docs/balance.png
# Idempotent: a second run installs nothing and rebuilds nothing that is current.
set -euo pipefail

MODE="${1:-play}"
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"

PACKAGES=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libbox2d-dev nlohmann-json3-dev libsqlite3-dev libcli11-dev libpng-dev
  googletest libgtest-dev libbenchmark-dev
  fonts-dejavu-core xvfb xauth
)
# The browser build: emscripten; apt's source fetching, make and tclsh for
# the wasm libraries; Debian's Chromium and selenium for its tests.
if [ "$MODE" = web ] || [ "$MODE" = test ]; then
  PACKAGES+=(emscripten dpkg-dev xz-utils make tcl chromium chromium-driver python3-selenium)
fi
# The fuzz targets: clang with its libFuzzer runtime.
if [ "$MODE" = test ]; then
  PACKAGES+=(clang libclang-rt-14-dev)
fi
# Only the balance report's picture needs a plotting library.
if [ "$MODE" = balance ]; then PACKAGES+=(python3-matplotlib); fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}" >&2
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq >/dev/null
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

build() {  # preset
  if [ ! -f "build/$1/build.ninja" ]; then
    cmake --preset "$1" >/dev/null
  fi
  # Only problems are printed; a current build says nothing.
  local log
  log="$(mktemp)"
  if ! cmake --build --preset "$1" >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    exit 1
  fi
  rm -f "$log"
}

case "$MODE" in
  play)
    build default
    if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
      exec ./build/default/smashbelt
    else
      echo "setup: no display found; playing the headless demo (autoplay)" >&2
      exec ./build/default/smashbelt --headless --autoplay --levels 3
    fi
    ;;
  test)
    build default
    build asan
    status=0
    ctest --preset default --output-on-failure || status=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    # The window tests load the X server's client and GL driver libraries,
    # which keep allocations until exit and unload before the leak check can
    # name them; those tests run with every check but the leak check.
    WINDOW_TESTS='WindowBackend|Screenshot'
    ASAN_OPTIONS=detect_leaks=0 ctest --preset asan --output-on-failure -R "$WINDOW_TESTS" || status=1
    ASAN_OPTIONS=detect_leaks=1 ctest --preset asan --output-on-failure -E "$WINDOW_TESTS" || status=1
    bash tools/web.sh test || status=1
    # Each fuzz target for a bounded time (FUZZ_SECONDS, default 60; 0 skips them).
    for target in content driver store sdk; do
      [ "${FUZZ_SECONDS:-60}" -gt 0 ] || break
      bash tools/fuzz.sh "$target" "${FUZZ_SECONDS:-60}" >"build/fuzz-$target.log" 2>&1 ||
        { echo "setup: fuzz target $target failed; see build/fuzz-$target.log" >&2; status=1; }
    done
    exit $status
    ;;
  web)
    exec bash tools/web.sh build
    ;;
  balance)
    build default
    ./build/default/smashbelt --balance --balance-csv build/balance.csv
    # Debian's own interpreter, the one python3-matplotlib installs for.
    exec /usr/bin/python3 tools/balance_plot.py build/balance.csv docs/balance.png --check
    ;;
  *)
    echo "usage: tools/setup.sh play|test|web|balance" >&2
    exit 2
    ;;
esac
