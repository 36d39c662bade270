#!/usr/bin/env bash
# Runs one libFuzzer target for a bounded time.
#   tools/fuzz.sh NAME SECONDS      NAME: content, driver, store or sdk
# Builds the fuzz preset (clang, AddressSanitizer + UBSan) when needed. New inputs go to a
# scratch corpus (build/fuzz/corpus/NAME) seeded from tests/fuzz/corpus/NAME; an input that
# crashes, hangs or trips a sanitizer is written to tests/fuzz/regressions/NAME/, where the
# test suite replays it from then on. Exit status: 0 clean, non-zero when an input failed.
set -euo pipefail

NAME="${1:?usage: tools/fuzz.sh NAME SECONDS}"
SECONDS_TO_RUN="${2:?usage: tools/fuzz.sh NAME SECONDS}"
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"

case "$NAME" in
  content|driver|store|sdk) ;;
  *) echo "fuzz: unknown target \"$NAME\" (content, driver, store, sdk)" >&2; exit 2 ;;
esac

if [ ! -f build/fuzz/build.ninja ]; then cmake --preset fuzz >/dev/null; fi
# A failed build prints its output; a current one says nothing.
if ! build_log="$(cmake --build --preset fuzz --target "fuzz_$NAME" 2>&1)"; then
  echo "$build_log" >&2
  exit 1
fi

WORK="build/fuzz/corpus/$NAME"
KEPT="tests/fuzz/regressions/$NAME"
mkdir -p "$WORK" "$KEPT"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# -timeout: one input running longer than this is a hang; -rss_limit_mb: a runaway allocation.
exec "build/fuzz/fuzz_$NAME" -max_total_time="$SECONDS_TO_RUN" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
  -print_final_stats=1 -artifact_prefix="$KEPT/" "$WORK" "tests/fuzz/corpus/$NAME"
