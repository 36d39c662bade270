#!/usr/bin/env bash
# The engine facade stays free of the platform and the game: no SDL (or its
# mixer and font libraries) and no header from outside src/engine/ may show up
# in src/engine/. Prints each offending line and exits 1; silent and 0 when clean.
#   tools/check_engine_isolation.sh [SOURCE_ROOT]
set -euo pipefail
ROOT="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
ENGINE="$ROOT/src/engine"
[ -d "$ENGINE" ] || { echo "check_engine_isolation: no $ENGINE" >&2; exit 2; }

status=0
# Platform libraries, by header or by symbol.
if grep -nE '#[[:space:]]*include[[:space:]]*[<"](SDL|SDL2/)|\b(SDL|Mix|TTF|IMG)_[A-Za-z]+' \
     "$ENGINE"/*.h "$ENGINE"/*.cpp; then
  echo "check_engine_isolation: src/engine/ must not use SDL; put it in src/platform/sdl/" >&2
  status=1
fi
# Project headers from outside the engine (the game, the platform, the app).
if grep -nE '#[[:space:]]*include[[:space:]]*"[^"]*"' "$ENGINE"/*.h "$ENGINE"/*.cpp | grep -vE '#[[:space:]]*include[[:space:]]*"engine/'; then
  echo "check_engine_isolation: src/engine/ includes only \"engine/...\" headers (the arrow points game -> engine)" >&2
  status=1
fi
exit $status
