#!/usr/bin/env python3
"""The browser build's figures beside the desktop build's, in real time on this machine:

- bytes the first visit transfers (counted by the local server, gzip where the browser takes it);
- the first home frame after navigation, in headless Chromium from the local server (fresh
  profile each run, so nothing is cached);
- a tile tap to its grid: the automation command `tap` on the first tile (press and release
  at once), answered once the Flashcards scene is in place, in the page and in the desktop
  build's window (under Xvfb when there is no display), each paced by its own 60 Hz frames;
- the same tap as a finger gives it: `press` on the tile, 100 ms held, then `release`, timed
  from the release to its answer (the Flashcards scene in place).

    web_figures.py [--site build-web/site] [--desktop build/flashcards] [--runs 5]
                   [--before-site SITE --before-desktop BINARY]

Prints the median of the runs of each figure. With an earlier build named (--before-*), its runs
alternate with this build's, so both see the same load on the machine, and both are printed. A
benchmark, not a test: the machine is shared."""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "tests" / "web"))
import cdp  # noqa: E402
import web_test  # noqa: E402

TILE = "Canvas/Scroll View/Viewport/Content/FlashcardMenu[0]"


def timed_tap(send):
    start = time.monotonic()
    reply = send("tap " + TILE)
    took = (time.monotonic() - start) * 1000
    if not reply.get("ok"):
        raise RuntimeError("tap failed: %s" % reply)
    return took


HELD = 0.1  # seconds between a finger's press and release


def timed_held_tap(send):
    reply = send("press " + TILE)
    if not reply.get("ok"):
        raise RuntimeError("press failed: %s" % reply)
    time.sleep(HELD)
    start = time.monotonic()
    reply = send("release")
    took = (time.monotonic() - start) * 1000
    if not reply.get("ok") or "tapped" not in reply:
        raise RuntimeError("release failed: %s" % reply)
    return took


def back_home(send):
    reply = send("tap Canvas/Header/BtnBack")
    if not reply.get("ok"):
        raise RuntimeError("back failed: %s" % reply)
    send("wait 0.5")


def web_run(site):
    server = web_test.Server(site)
    browser = cdp.Browser(cdp.find_chromium())
    page = web_test.Page(browser)
    try:
        page.setup()
        browser.navigate(server.url)
        first = page.wait_ready()
        sent = server.sent
        page.command("wait 0.5")
        send = lambda line: browser.evaluate("flashcards.command(%s)" % json.dumps(line))  # noqa: E731
        tap = timed_tap(send)
        back_home(send)
        held = timed_held_tap(send)
        return first, sent, tap, held
    finally:
        browser.close()
        server.stop()


def desktop_run(binary):
    tmp = tempfile.mkdtemp(prefix="flashcards-bench-")
    command = [binary, "--automation", "--data-dir", tmp + "/d", "--cache-dir", tmp + "/c"]
    if not os.environ.get("DISPLAY") and not os.environ.get("WAYLAND_DISPLAY"):
        command = ["xvfb-run", "-a"] + command
    app = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                           text=True)

    def send(line):
        app.stdin.write(line + "\n")
        app.stdin.flush()
        return json.loads(app.stdout.readline())

    try:
        send("wait 0.5")
        tap = timed_tap(send)
        back_home(send)
        return tap, timed_held_tap(send)
    finally:
        try:
            send("quit")
        except (BrokenPipeError, ValueError):
            pass
        app.wait(timeout=20)
        shutil.rmtree(tmp, ignore_errors=True)


def report(title, firsts, sents, web_taps, desktop_taps, web_held, desktop_held):
    median = statistics.median
    frame = 1000 / 60
    print(title)
    print("  first visit transfers:       %.2f MB (%d bytes)" % (median(sents) / 1e6, median(sents)))
    print("  first home frame (browser):  %d ms after navigation" % median(firsts))
    print("  tile tap to grid, browser:   %d ms (press and release at once)" % median(web_taps))
    print("  tile tap to grid, desktop:   %d ms" % median(desktop_taps))
    print("  difference:                  %.1f frames of 60 Hz" % ((median(web_taps) - median(desktop_taps)) / frame))
    print("  release to grid, browser:    %d ms (held %d ms)" % (median(web_held), HELD * 1000))
    print("  release to grid, desktop:    %d ms" % median(desktop_held))
    print("  difference:                  %.1f frames of 60 Hz" % ((median(web_held) - median(desktop_held)) / frame))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--site", default=str(ROOT / "build-web" / "site"))
    parser.add_argument("--desktop", default=str(ROOT / "build" / "flashcards"))
    parser.add_argument("--before-site", help="an earlier build's site, measured in turn with this one")
    parser.add_argument("--before-desktop", help="an earlier build's desktop program (with --before-site)")
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    builds = [("this build", args.site, args.desktop)]
    if args.before_site:
        builds.insert(0, ("the earlier build", args.before_site, args.before_desktop or args.desktop))
    runs = {name: ([], [], [], [], [], []) for name, _, _ in builds}
    loads = []
    for _ in range(args.runs):
        for name, site, desktop in builds:
            firsts, sents, web_taps, desktop_taps, web_held, desktop_held = runs[name]
            first, sent, tap, held = web_run(site)
            firsts.append(first)
            sents.append(sent)
            web_taps.append(tap)
            web_held.append(held)
            tap, held = desktop_run(desktop)
            desktop_taps.append(tap)
            desktop_held.append(held)
            loads.append(os.getloadavg()[0])
    for name, _, _ in builds:
        report("%s, median of %d runs (load average %.1f to %.1f):" % (name, args.runs, min(loads), max(loads)),
               *runs[name])
    return 0


if __name__ == "__main__":
    sys.exit(main())
