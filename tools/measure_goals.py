#!/usr/bin/python3
"""Measures the performance goals in one sitting and writes them as the goals
table of docs/performance.md (between the goals markers):

- the belt workload at 0.5 s and 0.05 s spawn intervals through the headless
  binary (about 13 and 130 live items), µs per frame, median of --runs;
- the growth exponent from 126 to 16,000 live items, the most live items with
  every frame within 16.67 ms, and the resident memory at 100,000 items, read
  from the scaling rows (tools/plot_scaling.py, which it runs too, so the
  table, the plot and these figures come from the same runs);
- under Xvfb, the main thread's CPU per rendered frame with 60 items and the
  time from process start to the first presented frame (smashbelt_bench,
  medians of --runs repetitions).

    python3 tools/measure_goals.py [--build build/default] [--runs 7]

Needs xvfb-run and python3-matplotlib (Debian).
"""
import argparse
import json
import math
import os
import statistics
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import plot_scaling  # noqa: E402

ROOT = plot_scaling.ROOT
BEGIN = "<!-- goals table: written by tools/measure_goals.py -->"
END = "<!-- end of goals table -->"


def belt(binary, interval, runs):
    cmd = [binary, "--headless", "--autoplay", "--frames", "36000", "--stats"] + plot_scaling.workload(interval)
    got = [plot_scaling.run_once(cmd) for _ in range(runs)]
    per = sorted(r["us_per_frame"] for r in got)
    return statistics.median(per), per[0], per[-1], statistics.median(r["alive"] for r in got)


def window(bench, runs):
    out = subprocess.run(
        ["xvfb-run", "-a", bench, "--benchmark_filter=BM_RenderFrame/60$|BM_StartToFirstFrame",
         "--benchmark_repetitions=%d" % runs, "--benchmark_report_aggregates_only=false", "--benchmark_format=json"],
        check=True, capture_output=True, text=True, env=dict(os.environ, SDL_AUDIODRIVER="dummy")).stdout
    runs_by_name = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("run_type") != "iteration":
            continue
        # The drawing thread's own CPU time for a frame; wall time from start to the first frame.
        value = b["cpu_time"] if b["run_name"].startswith("BM_RenderFrame") else b["real_time"]
        runs_by_name.setdefault(b["run_name"].split("/")[0], []).append(value)
    return {k: (statistics.median(v), min(v), max(v)) for k, v in runs_by_name.items()}


def narrow(binary, fits, rows):
    """Between the largest row whose slowest frame fits and the next row up,
    halves the gap (in log steps) three times; a count fits when the slowest
    frame of every one of three runs stays within 16.67 ms."""
    above = next((live for live, _, _ in rows if live > fits), None)
    if not fits or above is None:
        return fits
    for _ in range(3):
        mid = int(round(math.sqrt(fits * above), -2))
        if mid in (fits, above):
            break
        cmd = plot_scaling.command(binary, mid, 3000)
        worst = max(plot_scaling.run_once(cmd)["max_us"] for _ in range(3))
        print("%6d live: slowest frame %.0f us" % (mid, worst), flush=True)
        if worst <= plot_scaling.FRAME_BUDGET_US:
            fits = mid
        else:
            above = mid
    return fits


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build/default")
    parser.add_argument("--runs", type=int, default=7)
    args = parser.parse_args()
    build = os.path.join(ROOT, args.build)
    binary = os.path.join(build, "smashbelt")

    base = belt(binary, "0.5", args.runs)
    print("base: %.2f us/frame (%.2f-%.2f)" % base[:3], flush=True)
    dense = belt(binary, "0.05", args.runs)
    print("10x: %.2f us/frame (%.2f-%.2f)" % dense[:3], flush=True)

    rows = plot_scaling.measure_rows(binary, 3)
    plot_scaling.write_table(rows)
    plot_scaling.plot(rows)

    by_live = {live: m for live, _, m in rows}
    exponent = math.log(by_live[16000]["us_per_frame"] / by_live[126]["us_per_frame"]) / math.log(
        by_live[16000]["alive"] / by_live[126]["alive"])
    fitting = [live for live, _, m in rows if m["max_us"] <= plot_scaling.FRAME_BUDGET_US]
    most = max(fitting) if fitting else 0
    most = narrow(binary, most, rows)

    win = window(os.path.join(build, "smashbelt_bench"), 5)
    frame_ms, start_ms = win["BM_RenderFrame"], win["BM_StartToFirstFrame"]
    print("window: %.2f ms per frame, %.0f ms to the first frame" % (frame_ms[0], start_ms[0]), flush=True)

    table = [
        "",
        "| measure | goal | measured | command |",
        "|---|---|---|---|",
        "| base belt workload (0.5 s interval, %d live items), per frame, median of %d | ≤ 0.9 µs | %.2f µs (%.2f-%.2f) | "
        "`smashbelt --headless --autoplay --frames 36000 --stats $W` with `Min` = `Max` = 0.5 |"
        % (base[3], args.runs, base[0], base[1], base[2]),
        "| 10x belt workload (0.05 s interval, %d live items), median of %d | ≤ 5 µs | %.2f µs (%.2f-%.2f) | "
        "the same with 0.05 |" % (dense[3], args.runs, dense[0], dense[1], dense[2]),
        "| growth exponent, 126 → 16,000 live items | ≤ 1.1 | %.2f | the scaling rows below |" % exponent,
        "| most live items with every frame ≤ 16.67 ms (the slowest of three runs), headless | ≥ 100,000 | %s "
        "(slowest frame at 100,000: %.1f ms) | the scaling rows, then halving the gap to the next row three times "
        "(3,000 frames) |"
        % (f"{most:,}" if most else "none", by_live[100000]["max_us"] / 1000),
        "| resident memory at 100,000 live items | ≤ 200 MB | %.0f MB | the scaling rows below |"
        % by_live[100000]["rss_mb"],
        "| window: main-thread CPU per rendered frame, 60 items, Xvfb, median of 5 | ≤ 2 ms | %.2f ms (%.2f-%.2f) | "
        "`xvfb-run -a smashbelt_bench --benchmark_filter='BM_RenderFrame/60$' --benchmark_repetitions=5` |" % frame_ms,
        "| window: process start to first presented frame, Xvfb, median of 5 | ≤ 150 ms | %.0f ms (%.0f-%.0f) | "
        "`xvfb-run -a smashbelt_bench --benchmark_filter=BM_StartToFirstFrame --benchmark_repetitions=5` |" % start_ms,
        "", "Written by `python3 tools/measure_goals.py` (all of it in one sitting, in this order).", ""]
    plot_scaling.write_block(BEGIN, END, table)


if __name__ == "__main__":
    main()
