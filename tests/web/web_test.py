#!/usr/bin/env python3
"""End-to-end test of the browser build: serves the site from this machine and drives headless
Chromium over its DevTools protocol, in real time, as a phone would use the page (a 360x740
screen at twice the pixel density, touch input).

    web_test.py SITE [--figures FILE]

Checks: the home screen shows its ten tiles (in the page's dump and in a screenshot), at the
device's pixel density, without the exit button; a tap on a tile opens its grid; a preference
set in one visit, and the grade of a quiz answer, are there after a reload; a write the browser refuses (its quota) is kept in memory
with one line and stored once it can be; two tabs' changes are all kept; with no IndexedDB, or one
that never answers, the app starts with its preferences in memory; the service worker is not
installed with, and never serves, a page of HTML in place of a file of the site; the share sheet's Copy text says Copied! only once the
browser has taken the text, and says it could not copy when the browser refuses; a panel grows
into place, and fades in where it rests when the browser asks for less motion; the browser's
back gesture closes a panel, and with nothing to close stays on the page; with the server gone
the page opens again from the service worker; a new release of the site replaces the stored
one; and a mouse click with no movement before it acts where it is. For screen readers: the
browser's accessibility tree has the tiles as named buttons over a hidden canvas, the page's
focus follows the ring, activating an element taps its object, and the quiz's feedback is said
in a polite live region. Prints the figures of the run (bytes of the first load, time to the
first home frame, tap to grid)."""
import argparse
import functools
import http.server
import importlib.util
import io
import json
import os
import shutil
import socket
import re
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import cdp  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]
WIDTH, HEIGHT, DENSITY = 360, 740, 2
TILES = "FlashcardMenu"
STORAGE_LINE = "prefs: the browser"  # how the page's storage begins each line it logs
PORTAL_PAGE = b"<!doctype html><title>Sign in</title><p>Sign in to use this network.</p>\n"


def load_serve():
    spec = importlib.util.spec_from_file_location("serve", ROOT / "web" / "serve.py")
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


class Server:
    """The site on a free local port, counting the bytes it sends. The addresses in `portal` are
    answered with a page of HTML, as a network that wants a sign-in first answers everything."""

    def __init__(self, site, port=0):
        serve = load_serve()
        counter = self

        class Counting(serve.Handler):
            def log_message(self, format, *args):
                pass

            def setup(self):
                super().setup()
                counter.connections.add(self.connection)

            def finish(self):
                counter.connections.discard(self.connection)
                super().finish()

            def send_head(self):
                if self.path.split("?", 1)[0] in counter.portal:
                    self.send_response(200)
                    self.send_header("Content-Type", "text/html; charset=utf-8")
                    self.send_header("Content-Length", str(len(PORTAL_PAGE)))
                    self.end_headers()
                    return io.BytesIO(PORTAL_PAGE)
                return super().send_head()

            def copyfile(self, source, output):
                data = source.read()
                counter.sent += len(data)
                output.write(data)

        self.sent = 0
        self.connections = set()
        self.portal = set()
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(Counting, directory=site))
        self.url = "http://127.0.0.1:%d/" % self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()
        # The browser's open connections too: their handlers would go on serving this site.
        for connection in list(self.connections):
            try:
                connection.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass


def png_pixels(data):
    """(width, height, rows of RGB bytes) of an 8-bit RGB or RGBA PNG."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), "unexpected PNG format"
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b, c = previous[i], previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        previous = line
        rows.append(bytes(line[j] for j in range(stride) if j % channels < 3))
    return width, height, rows


def colours_in(rows, rect):
    """How many distinct colours the rectangle (x, y, w, h) of the picture holds."""
    x, y, w, h = (int(v) for v in rect)
    seen = set()
    for row in rows[max(0, y):y + h]:
        for i in range(max(0, x), min(len(row) // 3, x + w), 2):
            seen.add(row[3 * i:3 * i + 3])
    return len(seen)


def walk(objects):
    for o in objects:
        yield o
        yield from walk(o.get("children", []))


# Follows an object frame by frame from a command on: the object's rectangle in each frame, for
# SECONDS of app time. Each dump is answered between two frames and each 'frames 1' lets one
# frame run; the page takes the lines of a batch in order, so no frame passes unseen, however
# slowly the page runs.
FOLLOW = """(async function(command, path, seconds) {
  function find(objects) {
    for (const o of objects) {
      if (o.path == path) return o;
      const inside = find(o.children || []);
      if (inside) return inside;
    }
    return null;
  }
  const looks = [];
  let lines = [command, 'frames 0'], start = null, now = null;
  for (let batch = 0; batch < 100 && (start === null || now - start < seconds); batch++) {
    lines.push('dump');
    for (let i = 0; i < 10; i++) lines.push('frames 1', 'dump');
    const replies = await Promise.all(lines.map(line => flashcards.command(line)));
    replies.forEach((reply, i) => {
      if (!reply.ok) throw new Error(lines[i] + ': ' + JSON.stringify(reply));
      if ('time' in reply) {
        now = reply.time;
        if (start === null) start = now;
      }
      const found = reply.objects && find(reply.objects);
      if (found) looks.push(found.rect);
    });
    lines = [];
  }
  return looks;
})(%s, %s, %s)"""


def panel_motion(page):
    """Opens the credits with a tap and follows its panel until it rests: (the panel's rectangles
    as the dumps saw it in each frame from the tap on, its resting rectangle). The panel is closed
    again after."""
    seen = page.browser.evaluate(FOLLOW % (json.dumps("tap Canvas/ButtonBar/BtnCredits"),
                                           json.dumps("UICredits/Panel"), 0.6), timeout=60)
    page.command("wait 0.3")
    rest = [o for o in page.objects()[1] if o["path"] == "UICredits/Panel"][0]["rect"]
    page.command("key escape")
    deadline = time.monotonic() + 5
    while page.objects("UICredits")[1] and time.monotonic() < deadline:
        time.sleep(0.05)
    return seen, rest


def resting(seen, rest):
    return bool(seen) and all(max(abs(a - b) for a, b in zip(r, rest)) < 0.5 for r in seen)


def new_version(site, into):
    """A copy of the site as the next release would be: the page changed (it carries a marker),
    and the service worker with the new version and list that make_site.py gives it. Returns
    the new version."""
    web = Path(into) / "web"
    shutil.copytree(ROOT / "web", web)
    (Path(into) / "data").symlink_to(ROOT / "data")
    page = web / "index.html"
    page.write_text(page.read_text().replace("<title>", '<meta name="flashcards-release" content="next">\n<title>', 1))
    copy = Path(into) / "site"
    shutil.copytree(site, copy, ignore=shutil.ignore_patterns("*.gz"))
    subprocess.run([sys.executable, str(web / "make_site.py"), str(web), str(copy)], check=True)
    return str(copy), worker_version(copy)


def worker_version(site):
    return re.search(r"const VERSION = '([0-9a-f]+)'", (Path(site) / "sw.js").read_text()).group(1)


class Page:
    def __init__(self, browser):
        self.browser = browser

    def setup(self, context=None, before_page=None):
        """Opens the tab; BEFORE_PAGE is a script run in each document before the page's own."""
        self.session = self.browser.open_page(context)
        if before_page:
            self.browser.call("Page.addScriptToEvaluateOnNewDocument", {"source": before_page})
        self.browser.call("Emulation.setDeviceMetricsOverride",
                          {"width": WIDTH, "height": HEIGHT, "deviceScaleFactor": DENSITY, "mobile": True})
        self.browser.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 1})

    def select(self):
        """Makes the browser's calls go to this tab."""
        self.browser.select(self.session)
        self.browser.call("Page.bringToFront")

    def storage_lines(self):
        """The lines the page's storage has logged so far (each a fault, or its end)."""
        return [line for line in self.browser.console(self.session) if line.startswith(STORAGE_LINE)]

    def wait_ready(self, timeout=60):
        return self.browser.wait_for("!window.leaving && window.flashcards && window.flashcards.firstFrameMs",
                                     timeout=timeout, what="the app's first frame")

    def reload(self, timeout=60):
        """Reloads the page and waits for the new visit's first frame."""
        self.browser.evaluate("window.leaving = true")
        self.browser.reload()
        return self.wait_ready(timeout)

    def command(self, line):
        reply = self.browser.evaluate("flashcards.command(%s)" % json.dumps(line))
        if not reply.get("ok"):
            raise AssertionError("command %r failed: %s" % (line, reply))
        return reply

    def objects(self, name=None):
        dump = self.command("dump")
        found = [o for o in walk(dump["objects"]) if name is None or o["name"] == name]
        return dump["scene"], found

    def wait_scene(self, scene, timeout=10):
        deadline = time.monotonic() + timeout
        while True:
            current, _ = self.objects()
            if current == scene:
                return
            if time.monotonic() > deadline:
                raise AssertionError("the page shows %r, not %r" % (current, scene))
            time.sleep(0.02)

    def wait_object(self, name, timeout=10):
        deadline = time.monotonic() + timeout
        while True:
            _, found = self.objects(name)
            if found:
                return found[0]
            if time.monotonic() > deadline:
                raise AssertionError("no %s appeared" % name)
            time.sleep(0.05)

    def tap(self, obj):
        """A finger tap at the centre of a dumped object (its rectangle is in canvas pixels)."""
        x, y, w, h = obj["rect"]
        self.browser.touch_tap((x + w / 2) / DENSITY, (y + h / 2) / DENSITY)

    def prefs(self):
        return self.command("prefs")["prefs"]


class Checks:
    def __init__(self):
        self.failures = []

    def check(self, ok, what):
        print(("ok    " if ok else "FAIL  ") + what, flush=True)
        if not ok:
            self.failures.append(what)


def storage_refused(page, url, checks):
    """The browser refuses every write (the site's quota at one byte): the values stay in memory,
    the fault is one line, and once the quota is back the next change stores them all. (Chromium
    takes a site's quota when its storage is first opened, so the tab is one of a browser context
    of its own, with the quota set before the site is opened.)"""
    browser = page.browser
    origin = url.rstrip("/")
    context = browser.new_context()
    tab = Page(browser)
    tab.setup(context)
    try:
        browser.call("Storage.overrideQuotaForOrigin", {"origin": origin, "quotaSize": 1})
        browser.navigate(url)
        tab.wait_ready()
        values = tab.prefs()
        count, sound = values.get("KEY_RATE_US_COUNT", 0), values.get("KEY_SOUND_EFFECT", 1)
        refused = []
        for value in (count + 1, count + 2):
            tab.command("set-pref KEY_RATE_US_COUNT %d" % value)
            refused.append(browser.evaluate("flashcards.synced()", timeout=20))
        in_memory = tab.prefs().get("KEY_RATE_US_COUNT")
        browser.call("Storage.overrideQuotaForOrigin", {"origin": origin})
        said = tab.storage_lines()
        tab.command("set-pref KEY_SOUND_EFFECT %d" % (1 - sound))
        stored = browser.evaluate("flashcards.synced()", timeout=20)
        tab.reload()
        kept = tab.prefs()
    except cdp.CdpError as e:
        checks.check(False, "with the quota at one byte the page keeps storing its preferences (%s)" % e)
        return
    finally:
        browser.close_page(tab.session)
        browser.close_context(context)
        page.select()
    checks.check(refused == [False, False] and in_memory == count + 2 and len(said) == 1 and "did not store" in said[0]
                 and stored is True and kept.get("KEY_RATE_US_COUNT") == count + 2
                 and kept.get("KEY_SOUND_EFFECT") == 1 - sound,
                 "with the quota at one byte the preferences are kept in memory with one line, and stored with "
                 "the next change once it is back (%s, %s, %s; count %s, sounds %s)"
                 % (refused, said, stored, kept.get("KEY_RATE_US_COUNT"), kept.get("KEY_SOUND_EFFECT")))


# A preference file put in the browser's storage as earlier versions of the page stored it: a
# record of {timestamp, mode, contents} under its path, beside one for each folder.
EARLIER_RECORD = """new Promise((resolve, reject) => {
  const q = indexedDB.open('/data', 21);
  q.onsuccess = () => {
    const t = q.result.transaction(['FILE_DATA'], 'readwrite'), store = t.objectStore('FILE_DATA');
    store.put({timestamp: new Date(), mode: 16877}, '/data/flashcards');
    store.put({timestamp: new Date(), mode: 33188, contents: new TextEncoder().encode(%s)}, '/data/flashcards/prefs.json');
    t.oncomplete = () => { q.result.close(); resolve(true); };
    t.onabort = () => { q.result.close(); reject(t.error); };
  };
  q.onerror = () => reject(q.error);
})"""


def earlier_visit(page, checks):
    """What an earlier version of the page stored is read as the preferences."""
    values = dict(page.prefs(), KEY_RATE_US_COUNT=41)
    page.browser.evaluate(EARLIER_RECORD % json.dumps(json.dumps(values, indent=2, sort_keys=True) + "\n"))
    page.reload()
    kept = page.prefs()
    checks.check(kept.get("KEY_RATE_US_COUNT") == 41,
                 "the preferences an earlier version of the page stored are read (count %s)"
                 % kept.get("KEY_RATE_US_COUNT"))


def open_tab(browser, url, before_page=None, timeout=60):
    tab = Page(browser)
    tab.setup(before_page=before_page)
    browser.navigate(url)
    return tab, tab.wait_ready(timeout)


def two_tabs(page, url, checks):
    """Two tabs change the preferences in turn, each knowing only what was stored when it opened:
    a tab opened after sees every change either made."""
    browser = page.browser
    start = {"KEY_BG_MUSIC": 1, "KEY_SOUND_EFFECT": 1, "KEY_RATE_US_COUNT": 0}
    for key, value in start.items():
        page.command("set-pref %s %d" % (key, value))
    browser.evaluate("flashcards.synced()", timeout=20)
    a, _ = open_tab(browser, url)
    b, _ = open_tab(browser, url)
    stored = []
    for tab, key, value in ((a, "KEY_BG_MUSIC", 0), (b, "KEY_SOUND_EFFECT", 0), (a, "KEY_RATE_US_COUNT", 12)):
        tab.select()
        tab.command("set-pref %s %d" % (key, value))
        stored.append(browser.evaluate("flashcards.synced()", timeout=20))
    c, _ = open_tab(browser, url)
    seen = {key: c.prefs().get(key) for key in start}
    for tab in (a, b, c):
        browser.close_page(tab.session)
    page.select()
    checks.check(stored == [True] * 3 and seen == {"KEY_BG_MUSIC": 0, "KEY_SOUND_EFFECT": 0, "KEY_RATE_US_COUNT": 12},
                 "two tabs' changes are all there in a third (%s, %s)" % (stored, seen))


# The browser's storage opening only after the page has given up on it (4 s): each request to
# open it answers once the page has run for 7 s.
SLOW_STORAGE = """(function() {
  var open = IDBFactory.prototype.open;
  IDBFactory.prototype.open = function() {
    var request = open.apply(this, arguments), handlers = {};
    ['onsuccess', 'onerror', 'onupgradeneeded'].forEach(function(name) {
      Object.defineProperty(request, name, {configurable: true, get: function() { return handlers[name]; },
                                            set: function(f) { handlers[name] = f; }});
      request.addEventListener(name.slice(2), function(e) {
        var later = name == 'onupgradeneeded' ? 0 : Math.max(0, 7000 - performance.now());
        var handle = function() { if (handlers[name]) handlers[name].call(request, e); };
        if (later) setTimeout(handle, later); else handle();
      });
    });
    return request;
  };
})();"""


def storage_late(page, url, checks):
    """A visit whose storage opens after the app has started without it: only the key changed in
    that visit is stored, and every other stored value is still there at the next visit."""
    browser = page.browser
    start = {"KEY_BG_MUSIC": 1, "KEY_SOUND_EFFECT": 0, "KEY_RATE_US_COUNT": 41, "KEY_READ_ALOUD": 1}
    before = page.prefs()
    for key, value in start.items():
        page.command("set-pref %s %d" % (key, value))
    first = browser.evaluate("flashcards.synced()", timeout=20)
    try:
        tab, _ = open_tab(browser, url, before_page=SLOW_STORAGE, timeout=30)
        said = tab.storage_lines()
        tab.command("set-pref KEY_BG_MUSIC 0")
        stored = browser.evaluate("flashcards.synced()", timeout=40)
        browser.close_page(tab.session)
    except cdp.CdpError as e:
        page.select()
        checks.check(False, "a visit whose storage opens late starts and stores its change (%s)" % e)
        return
    page.select()
    page.reload()
    kept = {key: page.prefs().get(key) for key in start}
    checks.check(first is True and len(said) == 1 and "could not be read" in said[0] and stored is True
                 and kept == dict(start, KEY_BG_MUSIC=0),
                 "a visit whose storage opens late stores only its own change, and keeps every other stored "
                 "value (%s, %s, %s)" % (said, stored, kept))
    for key in start:
        page.command("set-pref %s %d" % (key, before.get(key, 0)))
    browser.evaluate("flashcards.synced()", timeout=20)


# The browser's storage as some browsers give it: none at all, or one whose opening never answers.
NO_STORAGE = [
    ("no IndexedDB", "delete window.indexedDB;"),
    ("an IndexedDB that never answers", "IDBFactory.prototype.open = function() { return {}; };"),
]


def storage_unavailable(page, url, checks, figures):
    """Without the browser's storage the app starts all the same, with one line, and keeps the
    preferences in memory."""
    browser = page.browser
    for what, script in NO_STORAGE:
        try:
            tab, ready_ms = open_tab(browser, url, before_page=script, timeout=30)
        except cdp.CdpError as e:
            checks.check(False, "with %s the app starts (%s)" % (what, e))
            continue
        figures["first_home_frame_ms_with_" + "_".join(what.split()[-2:]).lower()] = round(ready_ms)
        before = tab.prefs().get("KEY_BG_MUSIC", 1)
        tab.tap(tab.objects("BtnMusic")[1][0])
        deadline = time.monotonic() + 5
        while tab.prefs().get("KEY_BG_MUSIC", 1) == before and time.monotonic() < deadline:
            time.sleep(0.02)
        changed = tab.prefs().get("KEY_BG_MUSIC", 1) != before
        stored = browser.evaluate("flashcards.synced()", timeout=20)
        said = tab.storage_lines()
        browser.close_page(tab.session)
        checks.check(changed and stored is False and len(said) == 1,
                     "with %s the app starts, keeps a change in memory and says so once (%s)" % (what, said))
    page.select()


# Holds the page's registration of its service worker until the test lets it go, and records the
# states the worker goes through.
HOLD_WORKER = """(function() {
  var register = ServiceWorkerContainer.prototype.register, go;
  var allowed = new Promise(function(resolve) { go = resolve; });
  window.allowWorker = function() { go(); return 1; };
  window.workerStates = [];
  ServiceWorkerContainer.prototype.register = function() {
    var container = this, args = arguments;
    return allowed.then(function() { return register.apply(container, args); }).then(function(registration) {
      var worker = registration.installing || registration.waiting || registration.active;
      if (worker) {
        workerStates.push(worker.state);
        worker.addEventListener('statechange', function() { workerStates.push(worker.state); });
      }
      return registration;
    });
  };
})();"""
WORKER_SETTLED = "workerStates.some(s => s == 'activated' || s == 'redundant') && workerStates.join(' ')"
STORED_SIZE = ("caches.keys().then(n => n.find(x => x.startsWith('flashcards-'))).then(n => n ? caches.open(n)"
               ".then(s => s.match('%s')).then(r => r ? r.arrayBuffer().then(b => b.byteLength) : -1) : -2)")


def worker_refuses_portal(page, server, site, checks):
    """A network that answers the program's resources with a page of HTML while the service worker
    installs: the worker is not installed with it; and an installed worker missing the file never
    serves the page in its place."""
    browser = page.browser
    context = browser.new_context()
    tab = Page(browser)
    tab.setup(context, before_page=HOLD_WORKER)
    data = "flashcards.data"
    size = Path(site, data).stat().st_size
    try:
        browser.navigate(server.url)
        tab.wait_ready()
        server.portal.add("/" + data)
        browser.evaluate("allowWorker()")
        states = browser.wait_for(WORKER_SETTLED, timeout=30, what="the service worker's install")
        stores = browser.evaluate("caches.keys().then(n => n.filter(x => x.startsWith('flashcards-')))")
        controlled = browser.evaluate("!!navigator.serviceWorker.controller")
        checks.check(states.endswith("redundant") and "activated" not in states and not stores and not controlled,
                     "with a page of HTML in place of %s the service worker is not installed (%s; stores %s)"
                     % (data, states, stores))

        server.portal.clear()
        tab.reload()
        browser.evaluate("allowWorker()")
        states = browser.wait_for(WORKER_SETTLED, timeout=30, what="the service worker's install")
        kept = browser.evaluate(STORED_SIZE % data)
        checks.check(states.endswith("activated") and kept == size,
                     "with the right file the next visit installs the worker (%s; %s of %d bytes stored)"
                     % (states, kept, size))

        # The file gone from the store, and the network answering with the page again.
        browser.evaluate("caches.keys().then(n => caches.open(n.find(x => x.startsWith('flashcards-'))))"
                         ".then(s => s.delete('%s'))" % data)
        browser.wait_for("navigator.serviceWorker.controller && 1", timeout=10, what="the worker in charge")
        server.portal.add("/" + data)
        fetched = "fetch('%s').then(r => r.arrayBuffer().then(b => [r.status, b.byteLength]))" % data
        refused = browser.evaluate(fetched)
        after = browser.evaluate(STORED_SIZE % data)
        server.portal.clear()
        served = browser.evaluate(fetched)
        again = browser.wait_for("(%s).then(n => n == %d && n)" % (STORED_SIZE % data, size), timeout=10,
                                 what="the file stored again")
        checks.check(refused[0] != 200 and after == -1 and served == [200, size] and again == size,
                     "the worker never serves the page in place of %s, nor keeps it; the right file is served "
                     "and kept (%s, %s, %s)" % (data, refused, served, after))
    finally:
        server.portal.clear()
        browser.close_page(tab.session)
        browser.close_context(context)
        page.select()


def ax_nodes(browser):
    """The page's accessibility tree as the browser gives it to a screen reader: (role, name,
    ignored, node) for each node."""
    browser.call("Accessibility.enable")
    out = []
    for node in browser.call("Accessibility.getFullAXTree")["nodes"]:
        role = node.get("role", {}).get("value", "")
        name = node.get("name", {}).get("value", "")
        out.append((role, name, node.get("ignored", False), node))
    return out


def mirror_click(browser, path):
    """What a screen reader's activation does to a page element: a click on it."""
    return browser.evaluate("(function(p) { var e = Array.from(document.querySelectorAll('#screen-reader button'))"
                            ".find(b => b.dataset.path == p); if (e) e.click(); return !!e; })(%s)" % json.dumps(path))


def screen_reader(page, browser, checks):
    """The screen as the browser's screen reader finds it: named buttons over a hidden canvas,
    focus that follows the ring, activations that tap, and the quiz's feedback said politely."""
    page.reload()
    _, tiles = page.objects(TILES)
    captions = [[o.get("text") for o in walk([t]) if o.get("text")][0] for t in tiles]
    browser.wait_for("document.querySelectorAll('#screen-reader button').length >= 10", timeout=5,
                     what="the screen reader's elements")
    nodes = ax_nodes(browser)
    buttons = [name for role, name, ignored, _ in nodes if role == "button" and not ignored]
    checks.check(all(buttons.count(c) == 1 for c in captions) and len(captions) == 10,
                 "the accessibility tree has the ten tiles as buttons by name (%s)" % [c for c in captions if c not in buttons])
    tile = [n for role, name, ignored, n in nodes if role == "button" and name == captions[0]]
    described = tile and tile[0].get("description", {}).get("value", "")
    checks.check(bool(described) and described.startswith("Category, "),
                 "a tile tells its card count (%r)" % described)
    switches = [n for role, name, ignored, n in nodes if name == "Music" and not ignored]
    pressed = [p["value"]["value"] for n in switches for p in n.get("properties", []) if p["name"] == "pressed"]
    checks.check(len(pressed) == 1 and pressed[0] in ("true", "false"), "the music switch tells its state (%s)" % pressed)
    hidden = browser.evaluate("canvas.getAttribute('aria-hidden')")
    canvases = [n for role, name, ignored, n in nodes if role == "canvas" and not ignored]
    checks.check(hidden == "true" and not canvases, "the canvas is hidden from screen readers")
    # The page's focus follows the ring.
    page.command("key tab")
    page.command("frames 2")
    ring = page.command("dump")["focus"]
    focused = browser.wait_for("document.activeElement && document.activeElement.dataset.path == %s && "
                               "document.activeElement.dataset.path" % json.dumps(ring), timeout=3,
                               what="the page's focus on the ring's object")
    checks.check(focused == ring, "the page's focus follows the ring (%s)" % ring)
    # An activation of a tile's element opens its category.
    clicked = mirror_click(browser, tiles[6]["path"])
    page.wait_scene("Flashcards")
    checks.check(clicked, "activating a tile's element opens its category")
    browser.wait_for("Array.from(document.querySelectorAll('#screen-reader button')).some(b => b.textContent == 'Aries')",
                     timeout=5, what="the cards' elements")
    mirror_click(browser, "Canvas/ButtonBar/BtnQuiz")
    page.wait_scene("Quiz")
    _, pictures = page.objects("ImgQuiz")
    word = pictures[0]["sprite"].rsplit("/", 1)[-1]
    image = browser.wait_for("(function() { var e = document.querySelector('#screen-reader [role=img]');"
                             " return e && e.getAttribute('aria-label'); })()", timeout=5, what="the quiz's picture")
    checks.check(image == "Which word is this picture?", "the quiz's picture asks its question (%r)" % image)
    answers = browser.evaluate("Array.from(document.querySelectorAll('#screen-reader button'))"
                               ".filter(b => b.dataset.path.startsWith('Canvas/Answers/'))"
                               ".map(b => [b.dataset.path, b.textContent])")
    wrong = [path for path, name in answers if name.lower().replace(" ", "-") != word]
    right = [name for path, name in answers if name.lower().replace(" ", "-") == word]
    mirror_click(browser, wrong[0])
    said = browser.wait_for("(function() { var t = document.getElementById('screen-reader-live').textContent;"
                            " return t.startsWith('It was') && t; })()", timeout=5, what="the feedback said")
    live = [n for role, name, ignored, n in ax_nodes(browser) if role == "status"]
    politely = [p["value"]["value"] for n in live for p in n.get("properties", []) if p["name"] == "live"]
    checks.check(said == "It was: " + (right[0] if right else "?") and politely == ["polite"],
                 "a wrong answer's feedback is said in a polite live region (%r, %s)" % (said, politely))


def mouse_press_where_it_is(page, browser, checks):
    """A mouse press acts where its own event says: a click replayed on the canvas (mousedown and
    mouseup at a spot, with no movement to it first) taps the tile under it, not the one the
    pointer last moved over."""
    page.reload()
    _, tiles = page.objects(TILES)
    def centre(tile):
        x, y, w, h = tile["rect"]
        return (x + w / 2) / DENSITY, (y + h / 2) / DENSITY
    (ax, ay), (bx, by) = centre(tiles[0]), centre(tiles[1])
    browser.evaluate("(function(ax, ay, bx, by) {"
                     " var c = document.getElementById('canvas'), at = (t, x, y, b) => c.dispatchEvent("
                     "new MouseEvent(t, {bubbles: true, cancelable: true, clientX: x, clientY: y, button: 0, buttons: b}));"
                     " at('mousemove', ax, ay, 0); at('mousedown', bx, by, 1); at('mouseup', bx, by, 0); })"
                     "(%f, %f, %f, %f)" % (ax, ay, bx, by))
    try:
        page.wait_scene("Flashcards", timeout=5)
    except AssertionError:
        pass
    dump = page.command("dump")
    title = [o.get("text") for o in walk(dump["objects"]) if o["path"] == "Canvas/Header/Title"]
    caption = [o.get("text") for o in walk([tiles[1]]) if o.get("text")][0]
    checks.check(dump["scene"] == "Flashcards" and title == [caption],
                 "a click replayed on the second tile, the pointer last over the first, opens the second (%s, %s)"
                 % (dump["scene"], title))


def run(site, figures_file):
    chromium = cdp.find_chromium()
    if not chromium:
        print("web test: no Chromium on PATH (scripts/web-test.sh installs it)", file=sys.stderr)
        return 1
    server = Server(site)
    log = os.environ.get("FLASHCARDS_CHROMIUM_LOG")
    browser = cdp.Browser(chromium, log=log)
    page = Page(browser)
    checks = Checks()
    figures = {}
    work = tempfile.mkdtemp(prefix="flashcards-web-test-")
    try:
        page.setup()
        browser.navigate(server.url)
        figures["first_home_frame_ms"] = round(page.wait_ready())
        # Every file of the site is in the service worker's store after the first visit (the
        # program and resources are put there as they pass through).
        site_files = len([p for p in Path(site).rglob("*") if p.is_file() and p.suffix != ".gz" and p.name != "sw.js"]) + 1
        stored = browser.wait_for(
            "caches.keys().then(n => n.find(x => x.startsWith('flashcards-')))"
            ".then(n => n ? caches.open(n).then(s => s.keys()).then(k => k.length >= %d && k.length) : 0)"
            % site_files, timeout=20, what="the service worker's store")
        checks.check(stored >= site_files, "the service worker stored all %d files of the site" % site_files)
        figures["first_load_bytes"] = server.sent

        # The home screen: ten tiles in the dump, each drawn with its picture.
        scene, tiles = page.objects(TILES)
        checks.check(scene == "Home" and len(tiles) == 10, "home screen dump has ten tiles (%d)" % len(tiles))
        shot = browser.screenshot()
        width, height, rows = png_pixels(shot)
        checks.check((width, height) == (WIDTH * DENSITY, HEIGHT * DENSITY),
                     "screenshot is %dx%d device pixels" % (width, height))
        canvas = browser.evaluate("[canvas.width, canvas.height]")
        checks.check(canvas == [WIDTH * DENSITY, HEIGHT * DENSITY],
                     "canvas is drawn at the device pixel ratio (%s)" % canvas)
        visible = [t for t in tiles if t["rect"][1] + t["rect"][3] <= height and t["active"]]
        pictured = [t for t in visible if colours_in(rows, t["rect"]) >= 8]
        checks.check(len(visible) >= 4 and len(pictured) == len(visible),
                     "screenshot shows the %d tiles on screen with their pictures (%d)" % (len(visible),
                                                                                           len(pictured)))
        # The app reads the screen back (for a screenshot or a share) after the page has shown
        # the frame: what it reads is what the browser shows.
        # (Once the banner is in: nothing else changes on the home screen.)
        page.wait_object("AdBanner")
        page.command("wait 0.2")
        shown = png_pixels(browser.screenshot())[2]
        page.command("screenshot /tmp/home.png")
        own = png_pixels(bytes(browser.evaluate("Array.from(FS.readFile('/tmp/home.png'))")))
        differing = sum(1 for mine, theirs in zip(own[2], shown) if mine != theirs)
        checks.check(own[:2] == (width, height) and differing == 0,
                     "the app's own screenshot is the page as shown (%d of %d rows differ)" % (differing, height))
        # Turned to landscape, the canvas follows the window and the portrait screen sits in the
        # middle of it, letterboxed.
        browser.call("Emulation.setDeviceMetricsOverride",
                     {"width": HEIGHT, "height": WIDTH, "deviceScaleFactor": DENSITY, "mobile": True})
        turned = browser.wait_for("canvas.width == %d && canvas.height == %d && [canvas.width, canvas.height]"
                                  % (HEIGHT * DENSITY, WIDTH * DENSITY), timeout=5, what="the turned canvas")
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline:
            screen = [o for o in page.objects()[1] if o["path"] == "Canvas"][0]["rect"]
            if screen[0] > 0:
                break
            time.sleep(0.05)
        x, y, w, h = screen
        checks.check(turned and x > 0 and abs(x + w / 2 - HEIGHT * DENSITY / 2) <= 1 and h == WIDTH * DENSITY
                     and w < h, "turned to landscape, the screen is letterboxed in the middle (%s)" % screen)
        browser.call("Emulation.setDeviceMetricsOverride",
                     {"width": WIDTH, "height": HEIGHT, "deviceScaleFactor": DENSITY, "mobile": True})
        browser.wait_for("canvas.width == %d" % (WIDTH * DENSITY), timeout=5, what="the canvas turned back")

        _, exits = page.objects("BtnExit")
        checks.check(all(not e["active"] for e in exits), "the exit button is hidden in a page")

        # A preference set by a tap on the music switch; it is stored before the reload.
        browser.evaluate("window.soundStates = []; Module.SDL2.audioContext.addEventListener('statechange',"
                         " e => soundStates.push(e.target.state)); 1")
        before = page.prefs().get("KEY_BG_MUSIC", 0)
        _, switches = page.objects("BtnMusic")
        page.tap(switches[0])
        deadline = time.monotonic() + 5
        while page.prefs().get("KEY_BG_MUSIC", 0) == before and time.monotonic() < deadline:
            time.sleep(0.02)
        after = page.prefs().get("KEY_BG_MUSIC", 0)
        checks.check(after != before, "a tap on the music switch changes KEY_BG_MUSIC (%s -> %s)" % (before, after))
        browser.evaluate("flashcards.synced()")
        # Nothing is heard with the music off: the browser's sound output is suspended (music on
        # is heard, and keeps it running).
        idle = "suspended" if not after else "running"
        state = browser.wait_for("Module.SDL2.audioContext.state == '%s' && '%s'" % (idle, idle), timeout=5,
                                 what="the %s sound output" % idle)
        checks.check(state == idle, "with the music %s, the page's sound output is %s" % ("on" if after else "off", idle))

        # A tile tap opens its grid.
        _, tiles = page.objects(TILES)
        start = time.monotonic()
        page.tap(tiles[0])
        page.wait_scene("Flashcards")
        figures["tap_to_grid_ms"] = round((time.monotonic() - start) * 1000)
        _, cards = page.objects("FlashcardPreview")
        checks.check(len(cards) > 0, "a tap on the first tile opens its grid (%d cards)" % len(cards))
        # A card speaks its word when tapped: the sound output comes back for it, and is
        # suspended again once the word has been said (with the music off).
        if not after:
            browser.wait_for("Module.SDL2.audioContext.state == 'suspended'", timeout=5, what="a silent grid")
            browser.evaluate("soundStates = []; 1")
            page.tap(cards[0])
            woke = browser.wait_for("soundStates.includes('running') && 'running'", timeout=2,
                                    what="the sound output for the word")
            rested = browser.wait_for("Module.SDL2.audioContext.state == 'suspended' && 'suspended'", timeout=10,
                                      what="the sound output after the word")
            checks.check(woke == "running" and rested == "suspended",
                         "a card's word resumes the sound output, which rests again after it (%s, %s)"
                         % (woke, rested))
            # Read aloud, once switched on, says where a key takes the focus, from the recordings
            # packed with the site; the sound output comes back for it.
            page.command("set-pref KEY_READ_ALOUD 1")
            browser.evaluate("soundStates = []; 1")
            page.command("key tab")
            caption = page.wait_object("CaptionAudio", timeout=5)
            clip = caption.get("audio", {}).get("clip")
            woke = browser.wait_for("soundStates.includes('running') && 'running'", timeout=2,
                                    what="the sound output for the caption")
            checks.check(clip == "Sounds/Captions/back" and woke == "running",
                         "with read aloud on, a key that moves focus reads its caption (%s, %s)" % (clip, woke))
            page.command("set-pref KEY_READ_ALOUD 0")

        # Share from the quiz: headless Chromium on Linux has no share sheet of its own, so the
        # app's sheet opens with the picture, and its picture button downloads the screenshot.
        downloads = tempfile.mkdtemp(prefix="flashcards-downloads-")
        browser.call("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": downloads,
                                                     "eventsEnabled": True}, session=False)
        _, quiz_buttons = page.objects("BtnQuiz")
        page.tap(quiz_buttons[0])
        page.wait_scene("Quiz")
        # A right answer to the first question grades its card in the preferences, which the
        # browser keeps (checked after the reload below).
        _, found = page.objects()
        picture = [o for o in found if o["name"] == "ImgQuiz"][0].get("sprite", "")
        card = picture.rsplit("/", 1)[-1]
        def label_of(obj):
            return next((o["text"] for o in walk([obj]) if o.get("text")), "")
        right = [b for b in found if b["name"] == "BtnAnswer" and label_of(b).lower().replace(" ", "-") == card]
        graded = "CARD_Animal_" + card
        if right:
            page.tap(right[0])
        deadline = time.monotonic() + 5
        while page.prefs().get(graded) != 3 and time.monotonic() < deadline:
            time.sleep(0.02)
        checks.check(page.prefs().get(graded) == 3,
                     "a right answer to the first question marks its card known (%s = %s)"
                     % (graded, page.prefs().get(graded)))
        browser.evaluate("flashcards.synced()")
        _, share_buttons = page.objects("BtnShare")
        page.tap([b for b in share_buttons if b["active"]][0])
        sheet = page.wait_object("ShareSheet")
        preview = [o for o in walk([sheet]) if o["name"] == "ImgSharePreview"]
        checks.check(bool(preview) and preview[0]["active"],
                     "Share opens the share sheet with the screenshot")
        opener = [o for o in walk([sheet]) if o["name"] == "BtnOpenShare"][0]
        label = [o.get("text") for o in walk([opener]) if o.get("text")]
        checks.check(label == ["Save picture"], "the sheet offers to save the picture (%s)" % label)
        page.tap(opener)
        deadline = time.monotonic() + 10

        def download_done():
            browser.call("Browser.getVersion", session=False)  # takes in the events meanwhile
            return any(e.get("method") == "Browser.downloadProgress" and e["params"].get("state") == "completed"
                       for e in browser.events)

        while not download_done() and time.monotonic() < deadline:
            time.sleep(0.05)
        saved = [n for n in os.listdir(downloads) if n.endswith(".png")]
        checks.check(bool(saved) and png_pixels(Path(downloads, saved[0]).read_bytes())[0] > 0,
                     "the sheet's picture button downloads the screenshot (%s)" % (saved[0] if saved else "none"))
        shutil.rmtree(downloads, ignore_errors=True)
        # Copy text says Copied! only once the browser has taken the text, and says so when the
        # browser refuses it (the page's clipboard permission, denied and then granted).
        browser.call("Emulation.setFocusEmulationEnabled", {"enabled": True})
        origin = server.url.rstrip("/")
        def copy_label():
            _, found = page.objects("BtnCopyShare")
            return [o.get("text") for o in walk(found[:1]) if o.get("text")]
        for setting, expected in (("denied", "Could not copy"), ("granted", "Copied!")):
            for name in ("clipboard-write", "clipboard-read"):
                browser.call("Browser.setPermission", {"permission": {"name": name}, "setting": setting,
                                                       "origin": origin}, session=False)
            browser.evaluate("navigator.clipboard.writeText('').catch(() => 0)")
            page.tap(page.wait_object("BtnCopyShare"))
            deadline = time.monotonic() + 5
            while copy_label() != [expected] and time.monotonic() < deadline:
                time.sleep(0.05)
            label = copy_label()
            held = browser.evaluate("navigator.clipboard.readText().catch(e => 'refused: ' + e.name)")
            if setting == "granted":
                checks.check(label == ["Copied!"] and "\n\n" in held.strip(),
                             "with the clipboard allowed, Copy text says Copied! and the text is on it (%s, %r)"
                             % (label, held[:40]))
            else:
                checks.check(label == [expected],
                             "with the clipboard refused, Copy text says so, not Copied! (%s)" % label)

        # The preference is still there after a reload.
        page.reload()
        kept = page.prefs().get("KEY_BG_MUSIC", 0)
        checks.check(kept == after, "KEY_BG_MUSIC is kept across a reload (%s)" % kept)
        checks.check(page.prefs().get(graded) == 3,
                     "the card's grade is kept across a reload (%s = %s)" % (graded, page.prefs().get(graded)))

        # The browser's storage refusing writes, shared by tabs, or missing; the service worker on
        # a network that answers with a page of its own.
        earlier_visit(page, checks)
        storage_refused(page, server.url, checks)
        two_tabs(page, server.url, checks)
        storage_late(page, server.url, checks)
        storage_unavailable(page, server.url, checks, figures)
        worker_refuses_portal(page, server, site, checks)

        # The panel opens growing into place; when the browser asks for less motion, it fades in
        # where it rests (and closes with the same end).
        seen, rest = panel_motion(page)
        checks.check(bool(seen) and not resting(seen, rest),
                     "with full motion the credits panel grows into place (%d looks)" % len(seen))
        browser.call("Emulation.setEmulatedMedia",
                     {"features": [{"name": "prefers-reduced-motion", "value": "reduce"}]})
        page.reload()
        seen, rest = panel_motion(page)
        checks.check(resting(seen, rest) and not page.objects("UICredits")[1],
                     "with prefers-reduced-motion the panel is in place from its first look, and closes (%d looks)"
                     % len(seen))
        browser.call("Emulation.setEmulatedMedia", {"features": []})

        # The browser's back gesture is the back key: it closes the credits panel.
        _, credits_buttons = page.objects("BtnCredits")
        page.tap(credits_buttons[0])
        deadline = time.monotonic() + 5
        while not page.objects("UICredits")[1] and time.monotonic() < deadline:
            time.sleep(0.02)
        opened = bool(page.objects("UICredits")[1])
        browser.evaluate("history.back()")
        deadline = time.monotonic() + 5
        while page.objects("UICredits")[1] and time.monotonic() < deadline:
            time.sleep(0.05)
        checks.check(opened and not page.objects("UICredits")[1], "the back gesture closes the credits panel")

        # A finger lifted from a tile: the animation frame that takes the tap also builds and
        # draws the grid, and the next one (the grid shown by then) answers the release. The
        # grid's pictures were handed to the drawing context while the finger was down (each
        # is larger than any text the grid draws), so the release hands over none. A finger
        # that slides off the tile instead opens nothing, and those pictures go again.
        browser.evaluate("window.framesRun = 0; window.uploads = []; window.deleted = 0; (function() {"
                         " var request = window.requestAnimationFrame;"
                         " window.requestAnimationFrame = function(f) {"
                         " return request.call(window, function(t) { framesRun++; f(t); }); };"
                         " var gl = Module.drawingContext, upload = gl.texImage2D, remove = gl.deleteTexture;"
                         " gl.texImage2D = function() { uploads.push(arguments.length > 6 ? Math.min(arguments[3],"
                         " arguments[4]) : 0); return upload.apply(gl, arguments); };"
                         " gl.deleteTexture = function(t) { deleted++; return remove.call(gl, t); }; })(); 1")
        _, tiles = page.objects(TILES)
        x, y, w, h = tiles[0]["rect"]
        page.command("drag %d %d %d %d 0.4" % (x + w / 2, y + h / 2, x + w / 2 + WIDTH * DENSITY / 3, y + h / 2))
        page.command("wait 0.3")
        slid = len([side for side in browser.evaluate("uploads.splice(0)") if side >= 128])
        deleted = browser.evaluate("deleted")
        checks.check(page.objects()[0] == "Home" and slid >= 6 and deleted >= slid,
                     "a finger sliding off a tile opens nothing, and the pictures handed over for it go "
                     "(%d handed over, %d textures deleted)" % (slid, deleted))
        _, tiles = page.objects(TILES)
        page.command("press " + tiles[0]["path"])
        time.sleep(0.1)
        held = browser.evaluate("uploads.splice(0)")
        released = browser.evaluate("(function() { var before = framesRun; return flashcards.command('release')"
                                    ".then(function(r) { return [r.tapped || '', framesRun - before]; }); })()")
        at_release = browser.evaluate("uploads.splice(0)")
        scene, _ = page.objects()
        checks.check(scene == "Flashcards" and released[1] == 2,
                     "a tile's release is answered with its grid in the second animation frame (%s, %d frames)"
                     % (scene, released[1]))
        pictures = [side for side in held if side >= 128]
        checks.check(len(pictures) >= 6 and not [side for side in at_release if side >= 128],
                     "the grid's pictures are handed to the drawing context while the finger is down "
                     "(%d then, %d at the release)" % (len(pictures), len([s for s in at_release if s >= 128])))

        # A back gesture with nothing to close stays on the page, and on the grid.
        address = browser.evaluate("location.href")
        for _ in range(2):
            browser.evaluate("window.popped = false; addEventListener('popstate', function() { popped = true; },"
                             " {once: true}); history.back(); 1")
            browser.wait_for("popped && history.state && history.state.flashcards == 'back'", timeout=5,
                             what="the back gesture taken")
        page.command("frames 5")
        scene, _ = page.objects()
        checks.check(scene == "Flashcards" and browser.evaluate("location.href") == address,
                     "a back gesture with nothing to close leaves the page and its grid as they were (%s)" % scene)
        screen_reader(page, browser, checks)
        mouse_press_where_it_is(page, browser, checks)

        # Offline: the server is gone and the network cut; the page opens from the worker's store.
        server.stop()
        browser.call("Network.enable")
        browser.call("Network.emulateNetworkConditions",
                     {"offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        page.reload(timeout=30)
        scene, tiles = page.objects(TILES)
        checks.check(scene == "Home" and len(tiles) == 10, "offline, the page opens with its ten tiles")

        # A new release of the site at the same address: the next visit installs the new worker,
        # which stores the new files and deletes the old store; the visit after shows the new page.
        old = worker_version(site)
        copy, new = new_version(site, work)
        port = int(server.url.rsplit(":", 1)[1].strip("/"))
        server = Server(copy, port)
        browser.call("Network.emulateNetworkConditions",
                     {"offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        page.reload()
        stores = browser.wait_for(
            "caches.keys().then(n => n.filter(x => x.startsWith('flashcards-')))"
            ".then(n => n.length == 1 && n[0] == 'flashcards-%s' && n)" % new, timeout=30,
            what="the new version's store in place of the old one")
        kept = browser.evaluate("caches.open('flashcards-%s').then(s => s.keys()).then(k => k.length)" % new)
        page.reload()
        marked = browser.evaluate("!!document.querySelector('meta[name=flashcards-release]')")
        _, tiles = page.objects(TILES)
        checks.check(old != new and stores == ["flashcards-" + new] and kept >= site_files and marked
                     and len(tiles) == 10,
                     "a new version of the site replaces the old store (%s -> %s, %s files) and its page is "
                     "shown on the next visit" % (old, new, kept))
    except (cdp.CdpError, AssertionError) as e:
        checks.check(False, str(e))
    finally:
        for event in browser.events:
            if event.get("method") == "Runtime.exceptionThrown":
                details = event["params"]["exceptionDetails"]
                print("page error: " + str(details.get("exception", {}).get("description") or details.get("text")))
        browser.close()
        try:
            server.stop()
        except Exception:
            pass
        shutil.rmtree(work, ignore_errors=True)
    for name, value in figures.items():
        print("figure %s %s" % (name, value))
    if figures_file:
        Path(figures_file).write_text(json.dumps(figures, indent=2) + "\n")
    if checks.failures:
        print("web test: %d check(s) failed" % len(checks.failures))
        return 1
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site")
    parser.add_argument("--figures")
    args = parser.parse_args()
    return run(args.site, args.figures)


if __name__ == "__main__":
    sys.exit(main())
