#!/usr/bin/env bash
# Regenerates the pictures in docs/screens/ from the real binary in a virtual
# window (xvfb-run). Each run starts from a fresh store, so the pictures show
# what a first-time player sees.
#   tools/make_screens.sh [BUILD_DIR]     (default: build/default)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BIN="$ROOT/${1:-build/default}/smashbelt"
OUT="$ROOT/docs/screens"
[ -x "$BIN" ] || { echo "make_screens: build first ($BIN is missing)" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "make_screens: xvfb-run is needed (apt-get install xvfb)" >&2; exit 2; }
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
export SDL_AUDIODRIVER=dummy  # silent, and no complaints about a missing sound card

shot() {  # name frames [args...]
  local name="$1" frames="$2"
  shift 2
  xvfb-run -a "$BIN" --prefs "$TMP/$name.db" --screenshot "$OUT/$name.png" --frames "$frames" "$@" 2>/dev/null
  echo "make_screens: $name.png" >&2
}

shot boot 60
shot loading 200
shot shapes 40 --content "$ROOT/tools/showcase"

# The play scene, idle and mid-level, through the driver.
{
  echo '{"op":"setpref","key":"Terms","int":1}'  # past the first-launch terms page
  echo '{"op":"step","seconds":7}'
  echo "{\"op\":\"screenshot\",\"file\":\"$OUT/menu.png\"}"
  echo '{"op":"call","component":"UIManager","method":"StartGame"}'
  echo '{"op":"step","seconds":2.5}'
  echo '{"op":"pointer","held":true}'
  echo '{"op":"step","seconds":1.2}'
  echo "{\"op\":\"screenshot\",\"file\":\"$OUT/play.png\"}"
  echo '{"op":"step","seconds":0.25}'
  echo '{"op":"pointer","held":false}'
  echo '{"op":"step","seconds":0.3}'
  echo "{\"op\":\"screenshot\",\"file\":\"$OUT/play_smash.png\"}"
  echo '{"op":"quit"}'
} | xvfb-run -a "$BIN" --driver --window --prefs "$TMP/play.db" 2>/dev/null | grep -v '"ok":true' >&2 || true
echo "make_screens: menu.png play.png play_smash.png" >&2

# The level end's pages as they stack: the missions page over the shop that
# the "Bolo" reload opens, and the card puzzle opening only once the bronze
# page has closed.
{
  echo '{"op":"setpref","key":"Terms","int":1}'
  echo '{"op":"setpref","key":"Bolo","int":1}'
  echo '{"op":"setpref","key":"CurrentLevel","int":5}'
  echo '{"op":"step","seconds":7}'
  echo "{\"op\":\"screenshot\",\"file\":\"$OUT/flow_missions_over_shop.png\"}"
  echo '{"op":"quit"}'
} | xvfb-run -a "$BIN" --driver --window --prefs "$TMP/stack1.db" 2>/dev/null | grep -v '"ok":true' >&2 || true
{
  echo '{"op":"setpref","key":"Terms","int":1}'
  echo '{"op":"setpref","key":"CurrentLevel","int":1}'
  echo '{"op":"setpref","key":"Bronze","int":2}'
  echo '{"op":"step","seconds":7}'
  echo '{"op":"call","component":"UIManager","method":"StartGame"}'
  echo '{"op":"step","frames":1}'
  echo '{"op":"call","component":"UIManager","method":"LevelCompleted"}'
  echo '{"op":"step","seconds":6.7}'
  echo "{\"op\":\"screenshot\",\"file\":\"$OUT/flow_bronze_first.png\"}"
  for k in 1 2 3; do
    echo "{\"op\":\"click\",\"path\":\"BronzeCanvas/PuzzleGame/Mystery$k\"}"
    echo '{"op":"step","seconds":1.1}'
  done
  echo '{"op":"click","path":"BronzeCanvas/PuzzleGame/BronzeClaim"}'
  echo '{"op":"step","seconds":2}'
  echo "{\"op\":\"screenshot\",\"file\":\"$OUT/flow_puzzle_after_bronze.png\"}"
  echo '{"op":"quit"}'
} | xvfb-run -a "$BIN" --driver --window --prefs "$TMP/stack2.db" 2>/dev/null | grep -v '"ok":true' >&2 || true
echo "make_screens: flow_missions_over_shop.png flow_bronze_first.png flow_puzzle_after_bronze.png" >&2

# Pages whose pictures are drawn by content: the themes page's previews, the
# shop's showroom, the failure page, the unlock popup and the new-friends popup.
{
  echo '{"op":"setpref","key":"Terms","int":1}'
  echo '{"op":"setpref","key":"Coins","int":250}'
  echo '{"op":"step","seconds":7}'
  echo '{"op":"click","name":"Themes"}'
  echo '{"op":"step","seconds":1}'
  echo "{\"op\":\"screenshot\",\"file\":\"$OUT/flow_themes.png\"}"
  echo '{"op":"click","name":"ThemeBack"}'
  echo '{"op":"call","name":"Shop","component":"Shop","method":"ShowShop"}'
  echo '{"op":"step","seconds":2}'
  echo '{"op":"call","name":"Shop","component":"Shop","method":"NextButton"}'
  echo '{"op":"step","seconds":1}'
  echo "{\"op\":\"screenshot\",\"file\":\"$OUT/economy_shop_locked.png\"}"
  echo '{"op":"quit"}'
} | xvfb-run -a "$BIN" --driver --window --prefs "$TMP/pages1.db" 2>/dev/null | grep -v '"ok":true' >&2 || true
{
  echo '{"op":"setpref","key":"Terms","int":1}'
  echo '{"op":"setpref","key":"CurrentLevel","int":13}'
  echo '{"op":"step","seconds":7}'
  echo '{"op":"call","component":"UIManager","method":"StartGame"}'
  echo '{"op":"step","seconds":1}'
  echo '{"op":"call","component":"UIManager","method":"CheckUnlock"}'
  echo '{"op":"step","seconds":1}'
  echo "{\"op\":\"screenshot\",\"file\":\"$OUT/flow_unlock.png\"}"
  echo '{"op":"quit"}'
} | xvfb-run -a "$BIN" --driver --window --prefs "$TMP/pages2.db" 2>/dev/null | grep -v '"ok":true' >&2 || true
{
  echo '{"op":"setpref","key":"Terms","int":1}'
  echo '{"op":"step","seconds":7}'
  echo '{"op":"call","component":"UIManager","method":"StartGame"}'
  echo '{"op":"step","seconds":1}'
  echo '{"op":"call","component":"UIManager","method":"showGameOverPopup"}'
  echo '{"op":"step","seconds":1}'
  echo "{\"op\":\"screenshot\",\"file\":\"$OUT/flow_gameover.png\"}"
  echo '{"op":"activate","name":"CharacterPopup","active":true}'
  echo '{"op":"step","seconds":1}'
  echo "{\"op\":\"screenshot\",\"file\":\"$OUT/flow_character.png\"}"
  echo '{"op":"quit"}'
} | xvfb-run -a "$BIN" --driver --window --prefs "$TMP/pages3.db" 2>/dev/null | grep -v '"ok":true' >&2 || true
echo "make_screens: flow_themes.png economy_shop_locked.png flow_unlock.png flow_gameover.png flow_character.png" >&2

# The level's own pages and the settings page, from a fresh store each.
{
  echo '{"op":"step","seconds":7}'
  echo "{\"op\":\"screenshot\",\"file\":\"$OUT/flow_terms.png\"}"
  echo '{"op":"quit"}'
} | xvfb-run -a "$BIN" --driver --window --prefs "$TMP/pages4.db" 2>/dev/null | grep -v '"ok":true' >&2 || true
{
  echo '{"op":"setpref","key":"Terms","int":1}'
  echo '{"op":"setpref","key":"Coins","int":1000}'
  echo '{"op":"step","seconds":7}'
  echo "{\"op\":\"screenshot\",\"file\":\"$OUT/flow_menu.png\"}"
  echo '{"op":"click","name":"Themes"}'
  echo '{"op":"step","seconds":1}'
  echo '{"op":"click","name":"Theme2"}'
  echo '{"op":"click","name":"Theme2"}'
  echo '{"op":"step","seconds":0.6}'
  echo "{\"op\":\"screenshot\",\"file\":\"$OUT/flow_theme_buy.png\"}"
  echo '{"op":"call","component":"UIManager","method":"ThemeBuyBtn","args":[0]}'
  echo '{"op":"step","seconds":0.4}'
  echo "{\"op\":\"screenshot\",\"file\":\"$OUT/flow_theme_bought.png\"}"
  echo '{"op":"click","name":"ThemeBack"}'
  echo '{"op":"call","component":"UIManager","method":"Settings"}'
  echo '{"op":"step","seconds":1}'
  echo "{\"op\":\"screenshot\",\"file\":\"$OUT/settings_unmuted.png\"}"
  echo '{"op":"quit"}'
} | xvfb-run -a "$BIN" --driver --window --prefs "$TMP/pages5.db" 2>/dev/null | grep -v '"ok":true' >&2 || true
{
  echo '{"op":"setpref","key":"Terms","int":1}'
  echo '{"op":"step","seconds":7}'
  echo '{"op":"call","component":"UIManager","method":"StartGame"}'
  echo '{"op":"step","seconds":2.5}'
  echo '{"op":"pointer","held":true}'
  echo '{"op":"step","seconds":3}'
  echo "{\"op\":\"screenshot\",\"file\":\"$OUT/flow_hud.png\"}"
  echo '{"op":"pointer","held":false}'
  echo '{"op":"call","component":"UIManager","method":"LevelFailed"}'
  echo '{"op":"step","seconds":1}'
  echo "{\"op\":\"screenshot\",\"file\":\"$OUT/flow_continue.png\"}"
  echo '{"op":"quit"}'
} | xvfb-run -a "$BIN" --driver --window --prefs "$TMP/pages6.db" 2>/dev/null | grep -v '"ok":true' >&2 || true
{
  echo '{"op":"setpref","key":"Terms","int":1}'
  echo '{"op":"step","seconds":7}'
  echo '{"op":"call","component":"UIManager","method":"StartGame"}'
  echo '{"op":"step","seconds":1}'
  echo '{"op":"call","component":"UIManager","method":"LevelCompleted"}'
  echo '{"op":"step","seconds":2}'
  echo "{\"op\":\"screenshot\",\"file\":\"$OUT/flow_showcase.png\"}"
  echo '{"op":"step","seconds":5}'
  echo "{\"op\":\"screenshot\",\"file\":\"$OUT/flow_complete.png\"}"
  echo '{"op":"quit"}'
} | xvfb-run -a "$BIN" --driver --window --prefs "$TMP/pages7.db" 2>/dev/null | grep -v '"ok":true' >&2 || true
echo "make_screens: flow_terms.png flow_menu.png flow_theme_buy.png flow_theme_bought.png settings_unmuted.png flow_hud.png flow_continue.png flow_showcase.png flow_complete.png" >&2

# The pages that need the game's answers on the way (the puzzle's pairs, the
# bronze reveals, the chest, the missions claim, the settings tabs).
python3 "$ROOT/tools/screens_driver.py" "$BIN" "$OUT"
