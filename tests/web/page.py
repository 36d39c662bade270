"""The page under test: build/web/ served on 127.0.0.1, opened in Debian's
headless Chromium with a phone-sized viewport and touch, and reached through
the page's own driver function (the desktop driver's protocol)."""
import functools
import http.server
import json
import os
import shutil
import signal
import struct
import tempfile
import threading
import time
import zlib

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
WEB = os.path.join(ROOT, "build", "web")
PHONE = {"width": 390, "height": 844}  # CSS pixels of a 9:19.5 phone


class _Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class Server:
    """A static file server on a free port of 127.0.0.1, as any static host would serve the page."""

    def __init__(self):
        handler = functools.partial(_Quiet, directory=WEB)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = "http://127.0.0.1:%d/index.html" % self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class Browser:
    """Headless Chromium with its own fresh profile; kept across restarts when asked."""

    def __init__(self, profile=None, viewport=PHONE):
        self.owns_profile = profile is None
        self.profile = profile or tempfile.mkdtemp(prefix="smashbelt-web-")
        self.viewport = viewport
        opts = webdriver.ChromeOptions()
        opts.binary_location = "/usr/bin/chromium"
        flags = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--user-data-dir=" + self.profile,
                 # WebGL on the software rasteriser, for this trusted local page.
                 "--enable-unsafe-swiftshader"]
        if os.geteuid() == 0:
            flags.append("--no-sandbox")  # Chromium refuses to start as root with its sandbox
        for f in flags:
            opts.add_argument(f)
        opts.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        self.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=opts)
        self.driver.set_script_timeout(30)
        self._phone()

    def _phone(self):
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", dict(
            self.viewport, deviceScaleFactor=1, mobile=True))
        self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def open(self, url, before_load=None):
        """Loads the page and waits for its first drawn frame; returns that time in ms since navigation."""
        if before_load:
            self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": before_load})
        self.driver.get(url)
        return self.wait_for("return window.smashbelt && smashbelt.firstFrameMs", timeout=30)

    def new_tab(self):
        """Closes the current tab and continues in a fresh one of the same browser."""
        old = self.driver.current_window_handle
        self.driver.switch_to.new_window("tab")
        new = self.driver.current_window_handle
        self.driver.switch_to.window(old)
        self.driver.close()
        self.driver.switch_to.window(new)
        self._phone()

    def wait_for(self, script, timeout=20, interval=0.1):
        end = time.time() + timeout
        while True:
            value = self.driver.execute_script(script)
            if value:
                return value
            if time.time() > end:
                raise AssertionError("timed out waiting for: " + script)
            time.sleep(interval)

    def request(self, **req):
        """One driver request through the page's function; the reply as a dict."""
        line = json.dumps(req)
        return json.loads(self.driver.execute_script("return smashbelt.request(arguments[0])", line))

    def flushed(self):
        return self.driver.execute_async_script("smashbelt.flushed().then(arguments[arguments.length - 1])")

    def scene(self):
        return self.request(op="step", frames=0)["scene"]

    def wait_scene(self, name, timeout=30):
        end = time.time() + timeout
        while self.scene() != name:
            if time.time() > end:
                raise AssertionError("scene %r never came (at %r)" % (name, self.scene()))
            time.sleep(0.2)

    def touch(self, kind, point=None):
        points = [] if point is None else [{"x": point["x"], "y": point["y"], "id": 1}]
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    def tap(self, point):
        self.touch("touchStart", point)
        time.sleep(0.1)
        self.touch("touchEnd")

    def menu(self, url, before_load=None):
        """Opens the page and taps through to the menu, as a person would."""
        self.open(url, before_load)
        self.wait_scene("menu")
        time.sleep(0.5)  # the menu's panels open
        # A first visit asks for the terms first; the tap on Accept is a real one too.
        if self.request(op="find", path="MenuCanvas/Terms")["activeInScene"]:
            self.tap(self.screen_point(path="MenuCanvas/Terms/TermsPanel/TermsAccept"))
            self.wait_for("return !JSON.parse(smashbelt.request(JSON.stringify({op: 'find',"
                          " path: 'MenuCanvas/Terms'}))).activeInScene", timeout=5)

    def start_level(self, url):
        """The menu, then a tap on Start; true once the level runs."""
        self.menu(url)
        start = self.screen_point(name="Start")
        assert start is not None, "the menu has no Start button"
        self.tap(start)
        return self.wait_for(
            "return JSON.parse(smashbelt.request(JSON.stringify({op: 'get', component: 'GamePlayManager',"
            " field: 'gamestarted'}))).value", timeout=10)

    def screen_point(self, **selector):
        return self.driver.execute_script("return smashbelt.screenPoint(arguments[0])", selector)

    def console_errors(self):
        return [e for e in self.driver.get_log("browser") if e["level"] == "SEVERE"]

    def screenshot_png(self):
        return self.driver.get_screenshot_as_png()

    def kill(self):
        """Ends the browser as a crash would: no chance to write anything more."""
        pid = self.driver.service.process.pid
        for child in _children(pid):
            try:
                os.kill(child, signal.SIGKILL)
            except ProcessLookupError:
                pass
        self.driver.service.stop()

    def close(self):
        try:
            self.driver.quit()
        except Exception:  # already killed
            pass
        if self.owns_profile:
            shutil.rmtree(self.profile, ignore_errors=True)


def _children(pid):
    """The processes started by pid, all the way down."""
    parents = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/stat" % entry) as f:
                    parents[int(entry)] = int(f.read().rsplit(")", 1)[1].split()[1])
            except (OSError, IndexError, ValueError):
                pass
    found, todo = [], [pid]
    while todo:
        p = todo.pop()
        kids = [c for c, parent in parents.items() if parent == p]
        found += kids
        todo += kids
    return found


def decode_png(data):
    """(width, height, rows of (r, g, b) tuples) of an 8-bit RGB or RGBA PNG."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, color = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and color in (2, 6), "unexpected PNG format"
            channels = 3 if color == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        prev = line
    return width, height, rows
