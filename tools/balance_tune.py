#!/usr/bin/env python3
"""Tunes the level list towards a smooth difficulty curve.

For each level in turn it searches the belt speed (ObjectSpeed), and where
speed alone cannot get there the obstacle cap (ObstacleCount), until the
typical player's win rate over the balance seeds is near the level's aim;
both stay between the neighbouring records' values, so the list keeps
rising steadily. The aim falls evenly from the first level to level 35,
then the last ten records (replayed once the list is done) are the hardest
stretch. Level 1 is aimed at the slow player instead, who must nearly
always win it. The result is written back into content/scenes/menu.json;
only those two values change, and the balance report checks the outcome
(tools/balance_plot.py --check).

    python3 tools/balance_tune.py [--binary build/default/smashbelt] [--levels 1-45]
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCENE = os.path.join("scenes", "menu.json")


def aim(level, count):
    """Win rate, in percent, the level is tuned to (typical player; level 1: slow)."""
    if level == 1:
        return "slow", 97.5
    head = count - 10
    if level <= head:
        return "typical", 96.0 - (96.0 - 53.0) * (level - 2) / (head - 2)
    return "typical", 48.0 - 6.0 * (level - head - 1) / 9.0


def record_spans(text):
    """(start, end) of every level record in the list, in order."""
    starts = [m.start() for m in re.finditer(r'\{\s*"Name": "Level \d+"', text)]
    ends = starts[1:] + [text.index("]", text.rindex('"isFlipCardGameAvailable"'))]
    return list(zip(starts, ends))


def get_field(text, span, field):
    m = re.search(r'"%s": ([0-9.]+)' % field, text[span[0]:span[1]])
    return float(m.group(1))


def set_field(text, span, field, value):
    part = text[span[0]:span[1]]
    part = re.sub(r'("%s": )[0-9.]+' % field, lambda m: m.group(1) + value, part, count=1)
    return text[:span[0]] + part + text[span[1]:]


def win_rate(args, content, level, model):
    out = subprocess.run(
        [args.binary, "--balance", "--content", content, "--balance-levels", str(level), "--balance-models", model,
         "--balance-seeds", str(args.seeds), "--workers", str(args.workers), "--balance-csv",
         os.path.join(content, "tune.csv")], check=True, capture_output=True, text=True).stdout
    for line in out.splitlines()[1:]:
        cells = line.split()
        if cells and cells[1] == model:
            return float(cells[3])
    raise RuntimeError("no summary row in: " + out)


def tune_level(args, content, text, spans, level):
    model, target = aim(level, len(spans))
    span = lambda: record_spans(text)[level - 1]
    obstacles = int(get_field(text, span(), "ObstacleCount"))
    spans_now = record_spans(text)
    before = spans_now[level - 2] if level > 1 else None
    after = spans_now[level] if level < len(spans_now) else None
    least_speed = get_field(text, before, "ObjectSpeed") if before else args.min_speed
    most_speed = get_field(text, after, "ObjectSpeed") if after else args.max_speed
    least_obstacles = int(get_field(text, before, "ObstacleCount")) if before else 0
    most_obstacles = int(get_field(text, after, "ObstacleCount")) if after else obstacles + 3
    path = os.path.join(content, SCENE)

    def rate_at(speed, count):
        nonlocal text
        text = set_field(text, span(), "ObjectSpeed", "%.2f" % speed)
        text = set_field(text, span(), "ObstacleCount", str(count))
        with open(path, "w") as f:
            f.write(text)
        return win_rate(args, content, level, model)

    eased = False
    for _ in range(6):
        lo, hi = least_speed, most_speed
        if rate_at(lo, obstacles) < target - 2 and obstacles > least_obstacles:
            obstacles -= 1
            eased = True
            continue
        if rate_at(hi, obstacles) > target + 2:
            if eased:  # one obstacle fewer is already easier than the aim at any speed: keep it so
                r = rate_at(lo, obstacles)
                print("level %d: %s %.1f%% (aim %.1f) at speed %.2f, %d obstacles" %
                      (level, model, r, target, lo, obstacles), flush=True)
                return text
            if obstacles >= most_obstacles:
                break
            obstacles += 1
            continue
        best = None
        for _ in range(8):
            mid = (lo + hi) / 2
            r = rate_at(mid, obstacles)
            if best is None or abs(r - target) < abs(best[1] - target):
                best = (mid, r)
            if abs(r - target) <= 1.0:
                break
            if r > target:
                lo = mid
            else:
                hi = mid
        rate_at(best[0], obstacles)
        print("level %d: %s %.1f%% (aim %.1f) at speed %.2f, %d obstacles" %
              (level, model, best[1], target, best[0], obstacles), flush=True)
        return text
    print("level %d: no setting between its neighbours' reaches %.1f%%" % (level, target), flush=True)
    return text


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--binary", default=os.path.join(ROOT, "build", "default", "smashbelt"))
    p.add_argument("--seeds", type=int, default=200)
    p.add_argument("--workers", type=int, default=8)
    p.add_argument("--levels", default="", help="'A-B' (from 1); default all")
    p.add_argument("--min-speed", type=float, default=2.2, help="for the first record")
    p.add_argument("--max-speed", type=float, default=9.0, help="for the last record")
    args = p.parse_args()
    work = tempfile.mkdtemp(prefix="smashbelt-tune-")
    content = os.path.join(work, "content")
    shutil.copytree(os.path.join(ROOT, "content"), content)
    with open(os.path.join(content, SCENE)) as f:
        text = f.read()
    spans = record_spans(text)
    first, last = 1, len(spans)
    if args.levels:
        a, _, b = args.levels.partition("-")
        first, last = int(a), int(b or a)
    try:
        for level in range(first, last + 1):
            text = tune_level(args, content, text, spans, level)
            with open(os.path.join(ROOT, "content", SCENE), "w") as f:
                f.write(text)
    finally:
        shutil.rmtree(work)
    return 0


if __name__ == "__main__":
    sys.exit(main())
