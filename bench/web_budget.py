"""The browser build's budgets, measured in headless Chromium on this machine:
the download (gzip), page load to the first drawn frame, and a level played
while holding, with the frame rate and the main thread's time per frame.
    /usr/bin/python3 bench/web_budget.py [--screens DIR]
(after `bash tools/setup.sh web`). --screens also writes the menu and a
level in play as PNGs, taken in the browser."""
import argparse
import gzip
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from page import PHONE, WEB, Browser, Server  # noqa: E402


def download():
    total = 0
    for name in sorted(os.listdir(WEB)):
        with open(os.path.join(WEB, name), "rb") as f:
            data = f.read()
        packed = len(gzip.compress(data, compresslevel=9))
        total += packed
        print("download: %-12s %9d bytes, %9d gzip" % (name, len(data), packed))
    print("download: total %.2f MB gzip (budget 4 MB)" % (total / 1e6))


def first_frames(server, runs=5):
    times = []
    for _ in range(runs):
        b = Browser()
        try:
            times.append(b.open(server.url))
        finally:
            b.close()
    print("first frame: median %.0f ms after navigation (runs: %s; budget 2000 ms)"
          % (statistics.median(times), ", ".join("%.0f" % t for t in times)))


def level(server, screens, seconds=10):
    b = Browser()
    try:
        b.start_level(server.url)
        b.driver.execute_script("smashbelt.frameTimes(true)")
        b.touch("touchStart", {"x": PHONE["width"] / 2, "y": PHONE["height"] * 0.6})
        time.sleep(2.5)
        if screens:  # mid-level, before holding on runs into an obstacle
            with open(os.path.join(screens, "web_play.png"), "wb") as f:
                f.write(b.screenshot_png())
        time.sleep(seconds - 2.5)
        times = b.driver.execute_script("return smashbelt.frameTimes(true)")
        b.touch("touchEnd")
        score = b.request(op="get", component="UIManager", field="Score")["value"]
        print("level: %d frames in %d s held, %.1f fps, main thread %.2f ms per frame (slowest %.1f ms), score %s"
              % (times["frames"], seconds, times["fps"], times["mainThreadMsPerFrame"], times["slowestMs"], score))
    finally:
        b.close()


def menu_screen(server, screens):
    b = Browser()
    try:
        b.open(server.url)
        b.wait_scene("menu")
        time.sleep(1)
        with open(os.path.join(screens, "web_menu.png"), "wb") as f:
            f.write(b.screenshot_png())
    finally:
        b.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--screens", help="folder for web_menu.png and web_play.png")
    args = parser.parse_args()
    server = Server()
    try:
        download()
        first_frames(server)
        level(server, args.screens)
        if args.screens:
            menu_screen(server, args.screens)
    finally:
        server.close()


if __name__ == "__main__":
    main()
