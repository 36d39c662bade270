#!/usr/bin/env bash
# The folders of src/ form one order, top to bottom; a file may include
# headers of its own folder and of the folders below it, never above or
# beside it. Every folder under src/ (at any depth) must be listed. The
# platform libraries (SDL, its mixer and font libraries) stay out of the
# engine. Prints each offending line and exits 1; silent and 0 when clean.
#   tools/check_folder_order.sh [SOURCE_ROOT]
set -euo pipefail
ROOT="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
SRC="$ROOT/src"
[ -d "$SRC" ] || { echo "check_folder_order: no $SRC" >&2; exit 2; }

# Top to bottom; folders on one line are side by side (neither includes the other).
# A folder's internal/ subfolder belongs to it (src/engine/internal is the engine).
# Keep in step with docs/architecture.md ("Layers").
ORDER='
platform/web
app
platform/sdl platform/headless
frontend
flow
missions
shop
puzzle
gameplay
motion audio
state services
services/sdk
engine
'

status=0
cd "$SRC"

# Every folder holding sources has a place in the order.
unlisted=$(find . -mindepth 1 -type d -printf '%P\n' | sort | while read -r dir; do
  compgen -G "$dir/*.h" >/dev/null || compgen -G "$dir/*.cpp" >/dev/null || continue
  grep -qwF -- "${dir%/internal}" <<<"$ORDER" || echo "$dir"
done)
if [ -n "$unlisted" ]; then
  while read -r dir; do echo "src/$dir/: not in the folder order"; done <<<"$unlisted"
  echo "check_folder_order: add each folder to the order in tools/check_folder_order.sh (and docs/architecture.md)" >&2
  status=1
fi

# Quoted includes of a listed folder, against the includer's level.
offences=$(find . -type f \( -name '*.h' -o -name '*.cpp' \) -printf '%P\n' | sort |
  xargs -r grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+/[^"]+"' /dev/null |
  awk -v order="$ORDER" '
    BEGIN {
      n = split(order, lines, "\n"); level = 0
      for (i = 1; i <= n; i++) {
        if (lines[i] == "") continue
        level++; k = split(lines[i], names, " ")
        for (j = 1; j <= k; j++) rank[names[j]] = level
      }
    }
    {
      file = $0; sub(/:.*/, "", file)
      rest = substr($0, length(file) + 2); lineNo = rest; sub(/:.*/, "", lineNo)
      text = substr(rest, length(lineNo) + 2)
      target = text; sub(/^[^"]*"/, "", target); sub(/".*/, "", target)
      from = file; sub(/\/[^\/]*$/, "", from); if (from == file) from = ""
      to = target; sub(/\/[^\/]*$/, "", to)
      sub(/\/internal$/, "", from); sub(/\/internal$/, "", to)
      if (target ~ /^engine\/internal\// && from != "engine") {
        printf "src/%s:%s: %s (only the engine uses its internal headers)\n", file, lineNo, text
        next
      }
      if (!(to in rank) || to == from) next
      if (!(from in rank)) next  # reported above
      if (rank[to] <= rank[from])
        printf "src/%s:%s: %s (%s may include only folders below it)\n", file, lineNo, text, from
    }')
if [ -n "$offences" ]; then
  echo "$offences"
  echo "check_folder_order: an include points up or sideways in the folder order; see docs/architecture.md" >&2
  status=1
fi

# Platform libraries, by header or by symbol, in the engine.
if [ -d engine ] && grep -nE '#[[:space:]]*include[[:space:]]*[<"](SDL|SDL2/)|\b(SDL|Mix|TTF|IMG)_[A-Za-z]+' \
     -r --include='*.h' --include='*.cpp' engine | sed 's|^|src/|'; then
  echo "check_folder_order: src/engine/ must not use SDL; put it in src/platform/sdl/" >&2
  status=1
fi
exit $status
