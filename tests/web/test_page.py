"""The game in the browser, as a person on a phone meets it: it loads cleanly,
the menu is drawn portrait, a tap starts a level, holding smashes, and
progress survives a reload, a closed tab and a killed browser."""
import json
import random
import time
import unittest

from page import PHONE, Browser, Server, decode_png


def setUpModule():
    global SERVER
    SERVER = Server()


def tearDownModule():
    SERVER.close()


class PageTest(unittest.TestCase):
    def setUp(self):
        self.browser = Browser()

    def tearDown(self):
        self.browser.close()

    def start_level(self):
        return self.browser.start_level(SERVER.url)

    def test_menu_loads_portrait_without_console_errors(self):
        b = self.browser
        first_frame_ms = b.open(SERVER.url)
        self.assertLess(first_frame_ms, 10000)
        b.wait_scene("menu")
        time.sleep(1)  # the menu's own animations settle
        width, height, rows = decode_png(b.screenshot_png())
        self.assertEqual((width, height), (PHONE["width"], PHONE["height"]))
        # The 9:16 picture fills the phone's width; what is drawn is the menu, not one flat colour.
        middle = rows[height // 2]
        colours = {px for row in rows[::8] for px in row[::8]}
        self.assertGreater(len(colours), 40, "the screenshot is (nearly) blank")
        self.assertNotEqual(middle[2], (0, 0, 0))
        self.assertEqual(b.console_errors(), [])

    def test_tap_on_start_starts_a_level_and_holding_smashes(self):
        self.assertTrue(self.start_level())
        b = self.browser
        score = lambda: b.request(op="get", component="UIManager", field="Score")["value"]
        before = score()
        centre = {"x": PHONE["width"] / 2, "y": PHONE["height"] * 0.6}
        b.touch("touchStart", centre)
        try:
            b.wait_for("return JSON.parse(smashbelt.request(JSON.stringify({op: 'get', component: 'UIManager',"
                       " field: 'Score'}))).value > %d" % before, timeout=20)
        finally:
            b.touch("touchEnd")
        self.assertGreater(score(), before)
        self.assertEqual(b.console_errors(), [])

    def test_escape_is_the_back_key(self):
        b = self.browser
        b.open(SERVER.url)
        b.wait_scene("menu")
        popup = b.request(op="get", path="AdInitializer", component="AdInitializer", field="ExitPopup")["value"]
        self.assertIsNotNone(popup, "the services bridge has no exit popup")
        self.assertFalse(b.request(op="find", path=popup["ref"])["activeInScene"])
        key = {"key": "Escape", "code": "Escape", "windowsVirtualKeyCode": 27, "nativeVirtualKeyCode": 27}
        b.driver.execute_cdp_cmd("Input.dispatchKeyEvent", dict(key, type="keyDown"))
        b.driver.execute_cdp_cmd("Input.dispatchKeyEvent", dict(key, type="keyUp"))
        b.wait_for("return JSON.parse(smashbelt.request(JSON.stringify({op: 'find', path: %s})))"
                   ".activeInScene" % json.dumps(popup["ref"]), timeout=5)

    def test_sound_starts_after_the_first_tap(self):
        b = self.browser
        b.open(SERVER.url)
        b.wait_scene("menu")
        state = "return Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state"
        # Headless Chromium lets pages play at once; a phone's browser holds the
        # sound until a tap, as the page is put here.
        b.driver.execute_async_script("Module.SDL2.audioContext.suspend().then(arguments[arguments.length - 1])")
        self.assertEqual(b.driver.execute_script(state), "suspended")
        b.tap({"x": PHONE["width"] / 2, "y": 10})
        self.assertEqual(b.wait_for(state + " === 'running' && 'running'", timeout=5), "running")

    def test_links_open_in_a_new_tab(self):
        b = self.browser
        b.menu(SERVER.url, before_load="window.__opened = []; window.open = function (url, target, features) {"
                                       " __opened.push([url, target, features]); return null; };")
        b.tap(b.screen_point(name="Rate"))
        url, target, features = b.wait_for("return __opened[0]", timeout=5)
        self.assertTrue(url.startswith("market://details?id="), url)
        self.assertEqual(target, "_blank")
        self.assertIn("noopener", features)

    def test_other_phone_shapes_fill_the_screen_and_take_taps(self):
        # 9:16 and 9:20 beside the default 9:19.5 fill the screen (the pages
        # anchor to its real top and bottom), a landscape window keeps bars at
        # the sides, and a tap lands on what is drawn under the finger.
        for viewport, bars in (({"width": 405, "height": 720}, None), ({"width": 360, "height": 800}, None),
                               ({"width": 800, "height": 450}, "sides")):
            with self.subTest(viewport=viewport):
                b = Browser(viewport=viewport)
                try:
                    self.assertTrue(b.start_level(SERVER.url))
                    width, height, rows = decode_png(b.screenshot_png())
                    self.assertEqual((width, height), (viewport["width"], viewport["height"]))
                    top, left = rows[1], [row[1] for row in rows]
                    if bars == "sides":
                        self.assertGreater(_bar_share(left), 0.95)
                    else:
                        self.assertLess(_bar_share(top), 0.5, "bars above a phone-shaped picture")
                        self.assertLess(_bar_share(rows[-2]), 0.5, "bars below a phone-shaped picture")
                finally:
                    b.close()

    def test_coins_earned_survive_a_reload(self):
        self.assertTrue(self.start_level())
        b = self.browser
        coins = b.request(op="prefs")["ints"].get("Coins", 0)
        # The level is won as the checker box would win it; the completion sequence pays the coins.
        self.assertTrue(b.request(op="call", component="UIManager", method="LevelCompleted")["ok"])
        b.request(op="step", seconds=8)
        earned = b.request(op="prefs")["ints"].get("Coins", 0)
        self.assertGreater(earned, coins)
        self.assertTrue(b.flushed())
        b.driver.refresh()
        b.wait_for("return window.smashbelt && smashbelt.firstFrameMs")
        self.assertEqual(b.request(op="prefs")["ints"].get("Coins"), earned)

    def test_a_write_acknowledged_before_the_tab_closes_is_kept(self):
        b = self.browser
        b.open(SERVER.url)
        value = random.randrange(1, 1 << 30)
        self.assertTrue(b.request(op="setpref", key="web.ack", int=value)["ok"])
        self.assertTrue(b.flushed())
        b.new_tab()
        b.open(SERVER.url)
        self.assertEqual(b.request(op="prefs")["ints"].get("web.ack"), value)

    def test_a_write_acknowledged_before_the_browser_is_killed_is_kept(self):
        b = self.browser
        b.open(SERVER.url)
        value = random.randrange(1, 1 << 30)
        self.assertTrue(b.request(op="setpref", key="web.kill", int=value)["ok"])
        self.assertTrue(b.flushed())
        b.kill()
        again = Browser(profile=b.profile)
        try:
            again.open(SERVER.url)
            self.assertEqual(again.request(op="prefs")["ints"].get("web.kill"), value)
        finally:
            again.close()

    def test_without_storage_the_game_plays_and_says_progress_is_not_kept(self):
        b = self.browser
        b.open(SERVER.url, before_load="Object.defineProperty(window, 'indexedDB', {value: undefined});")
        notice = b.driver.execute_script(
            "var n = document.getElementById('notice'); return n.hidden ? '' : n.textContent")
        self.assertIn("will not be kept", notice)
        # The game goes on, on a store in memory.
        self.assertTrue(b.request(op="setpref", key="web.memory", int=3)["ok"])
        self.assertEqual(b.request(op="prefs")["ints"].get("web.memory"), 3)
        b.wait_scene("menu")
        self.assertEqual(b.console_errors(), [])


def _bar_share(pixels):
    """How much of a line of pixels is the page's bar colour (#0b0c17)."""
    bar = sum(1 for p in pixels if abs(p[0] - 11) + abs(p[1] - 12) + abs(p[2] - 23) <= 6)
    return bar / max(1, len(pixels))


if __name__ == "__main__":
    unittest.main()
