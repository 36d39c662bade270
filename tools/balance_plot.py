#!/usr/bin/env python3
"""Draws the balance report's CSV (smashbelt --balance) as a picture and checks the curve.

    python3 tools/balance_plot.py balance.csv docs/balance.png [--check] [--markdown]

The picture: win rate per level for each player model, and the typical
time of a won level per level. --check prints whether the list meets the
difficulty rules (and exits 1 when it does not): level 1 won by the slow
player at least 95 % of the time; the typical player's win rate, averaged
over 5 consecutive levels, never rising by more than 3 points; never below
35 % on any one level; every level 20 to 60 s for the typical player; the
last ten levels the hardest. --markdown prints the summary as a table.
"""
import argparse
import csv
import statistics
import sys
from collections import defaultdict

MODELS = ["quick", "typical", "slow"]


def load(path):
    runs = defaultdict(list)  # (level, model) -> rows
    with open(path, newline="") as f:
        for row in csv.DictReader(f):
            runs[(int(row["level"]), row["model"])].append(row)
    return runs


def summary(runs):
    table = {}
    for key, rows in runs.items():
        won = [float(r["seconds"]) for r in rows if r["outcome"] == "won"]
        table[key] = {
            "runs": len(rows),
            "win": 100.0 * len(won) / len(rows),
            "mean": statistics.fmean(won) if won else 0.0,
            "p90": sorted(won)[max(0, -(-9 * len(won) // 10) - 1)] if won else 0.0,
            "coins": statistics.fmean(int(r["coins"]) for r in rows),
        }
    return table


def check(table):
    levels = sorted({level for level, _ in table})
    typical = [table[(level, "typical")]["win"] for level in levels if (level, "typical") in table]
    problems = []
    slow1 = table.get((1, "slow"))
    if slow1 is None or slow1["win"] < 95:
        problems.append("level 1: slow wins %s%% (needs 95)" % (slow1 and "%.1f" % slow1["win"]))
    if len(typical) != len(levels):
        problems.append("the typical player did not play every level")
        return problems
    smooth = [statistics.fmean(typical[i:i + 5]) for i in range(len(typical) - 4)]
    for i in range(1, len(smooth)):
        if smooth[i] - smooth[i - 1] > 3:
            problems.append("levels %d-%d: the smoothed typical rate rises %.1f points" %
                            (levels[i], levels[i] + 4, smooth[i] - smooth[i - 1]))
    for level, rate in zip(levels, typical):
        if rate < 35:
            problems.append("level %d: typical wins %.1f%% (needs 35)" % (level, rate))
        t = table[(level, "typical")]["mean"]
        if not 20 <= t <= 60:
            problems.append("level %d: a typical win takes %.1f s (needs 20-60)" % (level, t))
    if len(typical) > 10 and max(typical[-10:]) >= min(typical[:-10]):
        problems.append("the last ten levels are not the hardest (%.1f%% among them, %.1f%% before)" %
                        (max(typical[-10:]), min(typical[:-10])))
    return problems


def plot(table, out):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    levels = sorted({level for level, _ in table})
    fig, (top, bottom) = plt.subplots(2, 1, figsize=(10, 7), sharex=True)
    for model in MODELS:
        have = [level for level in levels if (level, model) in table]
        if not have:
            continue
        top.plot(have, [table[(lv, model)]["win"] for lv in have], marker="o", markersize=3, label=model)
        bottom.plot(have, [table[(lv, model)]["mean"] for lv in have], marker="o", markersize=3, label=model)
    top.set_ylabel("win rate (%)")
    top.set_ylim(0, 102)
    top.axhline(35, color="grey", linewidth=0.8, linestyle="--")
    top.legend(title="player")
    top.grid(alpha=0.3)
    top.set_title("Level balance: %d runs per level and player" % max(v["runs"] for v in table.values()))
    bottom.set_ylabel("mean time of a won level (s)")
    bottom.set_xlabel("level")
    bottom.axhspan(20, 60, color="green", alpha=0.06)
    bottom.grid(alpha=0.3)
    fig.tight_layout()
    # No timestamps in the file, so the same CSV draws the same bytes.
    fig.savefig(out, dpi=100, metadata={"Software": None})


def markdown(table):
    """One row per level: each model's win rate, then each model's mean and p90 time and coins."""
    levels = sorted({level for level, _ in table})
    models = [m for m in MODELS if any((lv, m) in table for lv in levels)]
    head = ["level"] + ["%s win %%" % m for m in models] + ["%s mean / p90 s" % m for m in models] + \
        ["%s coins" % m for m in models]
    lines = ["| " + " | ".join(head) + " |", "|" + "---:|" * len(head)]
    for level in levels:
        cells = [str(level)]
        get = lambda m: table.get((level, m))
        cells += ["%.1f" % get(m)["win"] if get(m) else "" for m in models]
        cells += ["%.1f / %.1f" % (get(m)["mean"], get(m)["p90"]) if get(m) else "" for m in models]
        cells += ["%.1f" % get(m)["coins"] if get(m) else "" for m in models]
        lines.append("| " + " | ".join(cells) + " |")
    return "\n".join(lines)


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("csv")
    p.add_argument("png", nargs="?")
    p.add_argument("--check", action="store_true")
    p.add_argument("--markdown", action="store_true")
    args = p.parse_args()
    table = summary(load(args.csv))
    if args.png:
        plot(table, args.png)
    if args.markdown:
        print(markdown(table))
    if args.check:
        problems = check(table)
        for line in problems:
            print("balance: " + line)
        print("balance: the level list %s the difficulty rules" % ("breaks" if problems else "meets"))
        return 1 if problems else 0
    return 0


if __name__ == "__main__":
    sys.exit(main())
