#!/usr/bin/env python3
"""The browser build's figures beside the desktop build's, in real time on this machine:

- bytes the first visit transfers (counted by the local server, gzip where the browser takes it);
- the first home frame after navigation, in headless Chromium from the local server (fresh
  profile each run, so nothing is cached);
- a tile tap to its grid: the automation command `tap` on the first tile (press and release
  at once), answered once the Flashcards scene is in place, in the page and in the desktop
  build's window (under Xvfb when there is no display), each paced by its own 60 Hz frames;
- the same tap as a finger gives it: `press` on the tile, 100 ms held, then `release`, timed
  from the release to its answer (the Flashcards scene in place);
- with --frames, where the page's release goes, from a Chromium trace of one more such tap: the
  animation frame that takes it (the app's own work: the tap, the grid built and drawn), the GPU
  process drawing that frame (software WebGL on a machine without a GPU), and the time from the
  frame's end to the next animation frame, which answers once the grid is shown.

    web_figures.py [--site build-web/site] [--desktop build/flashcards] [--runs 5] [--frames]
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


def traced_held_tap(browser, send):
    """(the release's animation frame, the GPU process's drawing of it, its end to the next
    animation frame) in ms, from a trace of a finger-like tap."""
    send("press " + TILE)
    time.sleep(HELD)
    browser.call("Tracing.start", {"traceConfig": {"includedCategories": ["devtools.timeline", "gpu"]},
                                   "transferMode": "ReportEvents"}, session=False)
    time.sleep(0.05)
    send("release")
    time.sleep(0.1)
    browser.call("Tracing.end", session=False)
    deadline = time.monotonic() + 20
    while not any(e.get("method") == "Tracing.tracingComplete" for e in browser.events):
        if time.monotonic() > deadline:
            raise RuntimeError("the trace did not complete")
        browser.call("Browser.getVersion", session=False)  # takes in the events meanwhile
        time.sleep(0.05)
    events = [e for m in browser.events if m.get("method") == "Tracing.dataCollected" for e in m["params"]["value"]]
    browser.events.clear()
    slices = lambda name: sorted((e for e in events if e.get("name") == name and e.get("ph") == "X"),  # noqa: E731
                                 key=lambda e: e["ts"])
    frames = slices("FireAnimationFrame")
    release = max(frames, key=lambda e: e["dur"])
    end = release["ts"] + release["dur"]
    drawing = [e["dur"] for e in slices("CommandBuffer::Flush") if end - 2000 <= e["ts"] <= end + 100000]
    after = [e["ts"] for e in frames if e["ts"] > end]
    return (release["dur"] / 1000, max(drawing, default=0) / 1000, (after[0] - end) / 1000 if after else 0)


def web_run(site, frames=False):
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
        parts = None
        if frames:
            back_home(send)
            parts = traced_held_tap(browser, send)
        return first, sent, tap, held, parts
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


def report(title, firsts, sents, web_taps, desktop_taps, web_held, desktop_held, parts):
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
    if parts:
        print("  of the release in the page (traced):")
        print("    its animation frame:        %.1f ms (the app's work)" % median(p[0] for p in parts))
        print("    GPU process drawing it:     %.1f ms (software WebGL)" % median(p[1] for p in parts))
        print("    its end to the next frame:  %.1f ms (the drawing, and the canvas read back)" % median(p[2] for p in parts))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--site", default=str(ROOT / "build-web" / "site"))
    parser.add_argument("--desktop", default=str(ROOT / "build" / "flashcards"))
    parser.add_argument("--before-site", help="an earlier build's site, measured in turn with this one")
    parser.add_argument("--before-desktop", help="an earlier build's desktop program (with --before-site)")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--frames", action="store_true", help="also trace where the page's release goes")
    args = parser.parse_args()
    builds = [("this build", args.site, args.desktop)]
    if args.before_site:
        builds.insert(0, ("the earlier build", args.before_site, args.before_desktop or args.desktop))
    runs = {name: ([], [], [], [], [], [], []) for name, _, _ in builds}
    loads = []
    for _ in range(args.runs):
        for name, site, desktop in builds:
            firsts, sents, web_taps, desktop_taps, web_held, desktop_held, parts = runs[name]
            first, sent, tap, held, traced = web_run(site, args.frames)
            if traced:
                parts.append(traced)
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
