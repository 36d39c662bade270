#!/usr/bin/python3
"""Runs the belt workload through the headless binary at 13 to 100,000 live
items, three runs each, and writes docs/scaling.png (log-log, microseconds
per frame against live items, with the 16.67 ms line) and the table between
the scaling markers of docs/performance.md.

    python3 tools/plot_scaling.py [--binary build/default/smashbelt] [--runs 3]

Needs python3-matplotlib (Debian). Per frame is wall_s / frames of --stats
(scene-load frames left out); the slowest frame is max_us; memory is the
run's peak resident set.
"""
import argparse
import os
import statistics
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SECONDS_ON_BELT = 6.53  # mean_life_frames 392 at 60 frames a second
# live items -> frames: long enough for the belt to fill (about 720 frames
# from the start of the run) and stay full for most of the run.
COUNTS = [(13, 36000), (126, 36000), (1000, 36000), (4000, 10000), (16000, 3000), (64000, 2000), (100000, 2000)]
FRAME_BUDGET_US = 1e6 / 60
BEGIN = "<!-- scaling table: written by tools/plot_scaling.py -->"
END = "<!-- end of scaling table -->"


def workload(interval):
    at = "LevelManager/LevelManager.Levels[*]."
    sets = ["ObstacleCount=0", "VibrationObstacleCount=0", "CollectableCount=0", "TotalObjects=100000000",
            "Min=%s" % interval, "Max=%s" % interval]
    args = []
    for s in sets:
        args += ["--set", at + s]
    return args


def command(binary, live, frames):
    interval = "%.9g" % (SECONDS_ON_BELT / live)
    return [binary, "--headless", "--autoplay", "--frames", str(frames), "--stats"] + workload(interval)


# GNU time reports the binary's own peak: a child's rusage would also count
# the pages it shared with this script before the exec.
TIME = "/usr/bin/time"


def run_once(cmd):
    timed = [TIME, "-f", "maxrss_kb=%M"] + cmd if os.access(TIME, os.X_OK) else cmd
    proc = subprocess.Popen(timed, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    err = proc.stderr.read()
    _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = status
    peak_kb = usage.ru_maxrss
    for l in err.splitlines():
        if l.startswith("maxrss_kb="):
            peak_kb = int(l.split("=", 1)[1])
    line = next((l for l in err.splitlines() if l.startswith("frames=")), None)
    if line is None:
        sys.exit("no --stats line from: %s\n%s" % (" ".join(cmd), err))
    stats = dict(kv.split("=", 1) for kv in line.split())
    frames = int(stats["frames"])
    return {
        "us_per_frame": float(stats["wall_s"]) * 1e6 / frames,
        "p50_us": float(stats["p50_us"]),
        "p99_us": float(stats["p99_us"]),
        "max_us": float(stats["max_us"]),
        "alive": int(stats["peak_active"]),
        "rss_mb": peak_kb / 1024.0,
    }


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", default=os.path.join(ROOT, "build/default/smashbelt"))
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--only", type=int, nargs="*", help="live item counts to run (default: all)")
    args = parser.parse_args()

    rows = measure_rows(args.binary, args.runs, args.only)
    write_table(rows)
    plot(rows)


def measure_rows(binary, runs, only=None):
    """Every row of COUNTS (or those in `only`): (live, frames, medians)."""
    rows = []
    for live, frames in COUNTS:
        if only and live not in only:
            continue
        cmd = command(binary, live, frames)
        got = [run_once(cmd) for _ in range(runs)]
        med = {k: statistics.median(r[k] for r in got) for k in got[0]}
        med["spread"] = (min(r["us_per_frame"] for r in got), max(r["us_per_frame"] for r in got))
        rows.append((live, frames, med))
        print("%6d live: %.2f us/frame (%.2f-%.2f), p99 %.0f us, max %.0f us, %.0f MB" %
              (live, med["us_per_frame"], *med["spread"], med["p99_us"], med["max_us"], med["rss_mb"]), flush=True)
    return rows


def write_block(begin, end, lines):
    """Puts `lines` between the markers `begin` and `end` of docs/performance.md
    (at its end the first time)."""
    path = os.path.join(ROOT, "docs/performance.md")
    text = open(path).read()
    block = "\n".join([begin] + lines + [end])
    if begin in text and end in text:
        text = text[:text.index(begin)] + block + text[text.index(end) + len(end):]
    else:
        text = text.rstrip("\n") + "\n\n" + block + "\n"
    open(path, "w").write(text)


def write_table(rows):
    lines = ["",
             "| live items (peak) | frames | per frame, median of 3 (range) | p99 frame | slowest frame | resident memory |",
             "|---|---|---|---|---|---|"]
    for live, frames, m in rows:
        lines.append("| %s (%s) | %s | %.2f µs (%.2f-%.2f) | %.0f µs | %.0f µs | %.0f MB |" %
                     (f"{live:,}", f"{int(m['alive']):,}", f"{frames:,}", m["us_per_frame"], *m["spread"],
                      m["p99_us"], m["max_us"], m["rss_mb"]))
    lines += ["", "Each row: `smashbelt --headless --autoplay --frames F --stats $W` with the belt workload's "
              "`$W` (docs/gameplay.md), `TotalObjects=100000000` and `Min` = `Max` = 6.53 s / live items.", ""]
    write_block(BEGIN, END, lines)


def plot(rows):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    live = [m["alive"] for _, _, m in rows]
    fig, ax = plt.subplots(figsize=(7, 4.5), dpi=110)
    ax.loglog(live, [m["us_per_frame"] for _, _, m in rows], "o-", label="mean per frame")
    ax.loglog(live, [m["max_us"] for _, _, m in rows], "s--", label="slowest frame", alpha=0.7)
    ax.axhline(FRAME_BUDGET_US, color="red", linestyle=":", label="16.67 ms (60 frames a second)")
    ax.set_xlabel("live items on the belt")
    ax.set_ylabel("µs per frame (headless, one thread)")
    ax.set_title("smashbelt belt workload: cost per frame against live items")
    ax.grid(True, which="both", alpha=0.3)
    ax.legend()
    fig.tight_layout()
    fig.savefig(os.path.join(ROOT, "docs/scaling.png"))


if __name__ == "__main__":
    main()
