#!/usr/bin/env python3
"""Takes the pictures of docs/screens/ that need the game's answers on the way:
matching the card puzzle's pairs, the bronze page's reveals, the chest, the
missions claim and the settings tabs. tools/make_screens.sh runs it.

    tools/screens_driver.py BINARY OUT_DIR

Each session starts the binary in a virtual window (xvfb-run) on a fresh
store and speaks the driver protocol (docs/driver.md), one reply per line.
"""
import json
import os
import subprocess
import sys
import tempfile

PUZZLE = "FlipCardGame"
BRONZE = "BronzeCanvas/PuzzleGame/"
SETTINGS = "SettingsCanvas/PageSetting/Panel"


class Session:
    def __init__(self, binary, store):
        env = dict(os.environ, SDL_AUDIODRIVER="dummy")
        self.proc = subprocess.Popen(
            ["xvfb-run", "-a", binary, "--driver", "--window", "--prefs", store],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
            env=env, text=True)

    def send(self, **request):
        self.proc.stdin.write(json.dumps(request) + "\n")
        self.proc.stdin.flush()
        line = self.proc.stdout.readline()
        if not line:
            raise RuntimeError("the game closed its driver after %s" % json.dumps(request))
        reply = json.loads(line)
        if not reply.get("ok", False):
            raise RuntimeError("%s -> %s" % (json.dumps(request), line.strip()))
        return reply

    def step(self, seconds):
        self.send(op="step", seconds=seconds)

    def shot(self, out, name):
        self.send(op="screenshot", file=os.path.join(out, name + ".png"))
        print("make_screens: %s.png" % name, file=sys.stderr)

    def to_menu(self, **prefs):
        self.send(op="setpref", key="Terms", int=1)
        for key, value in prefs.items():
            self.send(op="setpref", key=key, int=value)
        self.step(7)

    def close(self):
        try:
            self.send(op="quit")
        finally:
            self.proc.wait(timeout=30)


def cards_by_picture(s):
    refs = s.send(op="get", path=PUZZLE, component="_CardGameManager", field="cards")["value"]
    groups = {}
    for ref in refs:
        path = ref["ref"]
        picture = s.send(op="get", path=path, component="_Card", field="spriteID")["value"]
        groups.setdefault(picture, []).append(path)
    return [paths for paths in groups.values()]


def open_puzzle(s, side):
    s.send(op="activate", path=PUZZLE, active=True)  # as a flagged level's end does
    s.send(op="step", frames=1)
    # As a drag of the grid slider would, before the deal 0.5 s after opening:
    # its value-changed event sets the size.
    slider = s.send(op="get", path=PUZZLE, component="_CardGameManager", field="sizeSlider")["value"]["ref"]
    s.send(op="set", path=slider, component="Slider", field="value", value=side)
    s.step(0.55)


def puzzle_pages(binary, out, store):
    s = Session(binary, store)
    s.to_menu(Coins=240)
    open_puzzle(s, 5)
    s.step(0.1)  # the opening shows every face for a moment
    s.shot(out, "puzzle_faces_5x5")
    s.send(op="call", path=PUZZLE, component="_CardGameManager", method="GiveUp")
    s.step(1)
    s.close()

    s = Session(binary, store + "2")
    s.to_menu(Coins=240)
    open_puzzle(s, 3)
    s.step(1.0)  # faces down again
    groups = cards_by_picture(s)
    first, second = groups[0], groups[1]
    s.send(op="click", path=first[0])
    s.send(op="click", path=first[1])
    s.step(0.6)
    s.send(op="click", path=second[0])
    s.step(0.12)  # mid-turn
    s.shot(out, "puzzle_play")
    s.send(op="click", path=second[1])
    s.step(0.6)
    for paths in groups[2:]:
        for i in range(0, len(paths) - 1, 2):
            s.send(op="click", path=paths[i])
            s.send(op="click", path=paths[i + 1])
            s.step(0.6)
    s.step(0.5)
    s.shot(out, "puzzle_claim")
    s.close()


def economy_pages(binary, out, store):
    s = Session(binary, store)
    s.to_menu(Bronze=3, Coins=0)
    s.send(op="activate", path="BronzeCanvas/PuzzleGame", active=True)  # as the completion does
    s.step(1)
    for k in (1, 2, 3):
        s.send(op="click", path=BRONZE + "Mystery%d" % k)
        s.step(1.05)
    s.shot(out, "economy_bronze_reveal")
    s.close()

    s = Session(binary, store + "2")
    s.to_menu(Coins=150)
    s.send(op="click", path="MenuCanvas/Menu/Chest")
    s.send(op="clock", advance=3725)  # an hour and two minutes into the wait
    s.step(1)
    s.shot(out, "economy_chest_countdown")
    s.close()

    s = Session(binary, store + "3")
    s.to_menu(CurrentLevel=3, Coins=120)  # three levels done: the missions page opens on a claim
    s.step(0.5)
    s.shot(out, "economy_missions_claim")
    s.close()


def settings_pages(binary, out, store):
    s = Session(binary, store)
    s.to_menu()
    s.send(op="click", name="Settings")
    s.step(1)
    s.send(op="click", path=SETTINGS + "/Pages/SwitchesPage/SoundRow/volume")
    s.step(0.5)
    s.shot(out, "settings_muted")
    s.send(op="click", path=SETTINGS + "/Tabs/AboutTab")
    s.step(0.5)
    s.shot(out, "settings_about")
    s.close()


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    binary, out = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as tmp:
        puzzle_pages(binary, out, os.path.join(tmp, "puzzle.db"))
        economy_pages(binary, out, os.path.join(tmp, "economy.db"))
        settings_pages(binary, out, os.path.join(tmp, "settings.db"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
