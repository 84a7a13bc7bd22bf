#!/usr/bin/python3
"""The app in a real window, read and worked as a screen reader does, over the accessibility bus.

Run inside a session bus with a display (run_desktop_reader.sh sets both up):
    desktop_reader.py BINARY

It starts the app with --automation (the automation channel only says where focus is and which
word the quiz's picture shows; everything it does to the app goes through the accessibility
interface, except the Tab key), then checks that the home screen's ten tiles are push buttons
named by their categories, that Music and Sounds are toggle buttons that are on, that Tab's focus
move is told as a focus event, that the click action on a tile opens its cards, and that answering
a quiz question through the action interface changes the score that is read.
"""

import json
import os
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

failures = []
checks = 0


def check(ok, what):
    global checks
    checks += 1
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    if not ok:
        failures.append(what)
    return ok


class App:
    def __init__(self, binary):
        self.folder = tempfile.TemporaryDirectory()
        self.proc = subprocess.Popen(
            [binary, "--automation", "--size", "540x960", "--ad-fill", "none",
             "--data-dir", os.path.join(self.folder.name, "data"),
             "--cache-dir", os.path.join(self.folder.name, "cache")],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)

    def send(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        reply = json.loads(self.proc.stdout.readline())
        if not reply.get("ok"):
            raise RuntimeError(f"{line}: {reply}")
        return reply

    def close(self):
        try:
            self.send("quit")
        except Exception:
            pass
        try:
            self.proc.wait(10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
        log = self.proc.stderr.read()
        self.folder.cleanup()
        return log


def spin(seconds):
    """Lets the bus deliver events for a while."""
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.005)


def wait_for(what, seconds=10.0):
    end = time.monotonic() + seconds
    while True:
        value = what()
        if value or time.monotonic() > end:
            return value
        spin(0.05)


def walk(node):
    """Every accessible object under `node`, parents first. An object that went while it was
    being read (the screen changed) is passed over, as a screen reader does."""
    out = []
    try:
        count = node.childCount
    except GLib.GError:
        return out
    for i in range(count):
        try:
            child = node.getChildAtIndex(i)
        except GLib.GError:
            continue
        if child is None:
            continue
        out.append(child)
        out.extend(walk(child))
    return out


def app_on_desktop(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == name:
            return app
    return None


def name_of(node):
    try:
        return node.name
    except GLib.GError:
        return None


def named(nodes, role, name=None):
    def fits(n):
        try:
            return n.getRole() == role and (name is None or n.name == name)
        except GLib.GError:
            return False
    return [n for n in nodes if fits(n)]


def click(node):
    action = node.queryAction()
    return action.getName(0) == "click" and action.doAction(0)


def main():
    binary = sys.argv[1]
    app = App(binary)
    focus_events = []

    def on_focus(event):
        if event.detail1 == 1:
            focus_events.append((event.source.name, event.source.getRole()))

    # A live region's words, as they are told.
    told = []

    def on_name(event):
        try:
            attributes = event.source.getAttributes()
        except GLib.GError:
            attributes = []
        told.append((event.any_data, attributes))

    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    pyatspi.Registry.registerEventListener(on_name, "object:property-change:accessible-name")
    try:
        app.send("frames 3")
        accessible = wait_for(lambda: app_on_desktop("English Flashcards"))
        if not check(accessible is not None, "the app is on the accessibility bus as English Flashcards"):
            return
        frame = accessible.getChildAtIndex(0)
        check(frame.getRole() == pyatspi.ROLE_FRAME, f"its window is a frame ({frame.getRoleName()})")

        # Home: the ten tiles by category name, in the dump's order, with their card counts.
        dump = app.send("dump")
        captions = []

        def find(objects, path):
            for o in objects:
                if o["path"] == path:
                    return o
                found = find(o["children"], path)
                if found:
                    return found
            return None

        tile_path = "Canvas/Scroll View/Viewport/Content/FlashcardMenu"
        for i in range(10):
            caption = find(dump["objects"], f"{tile_path}{f'[{i}]' if i else ''}/Card/Caption")
            captions.append(caption.get("text") if caption else None)
        nodes = walk(frame)
        buttons = named(nodes, pyatspi.ROLE_PUSH_BUTTON)
        for caption in captions:
            tile = [b for b in buttons if b.name == caption]
            check(len(tile) == 1, f"a push button named {caption!r}")
            if tile:
                check(tile[0].description.startswith("Category, ") and tile[0].description.endswith(" cards"),
                      f"{caption!r} tells its card count ({tile[0].description!r})")
        for name in ("Music", "Sounds"):
            switch = named(nodes, pyatspi.ROLE_TOGGLE_BUTTON, name)
            if check(len(switch) == 1, f"a toggle button named {name!r}"):
                check(switch[0].getState().contains(pyatspi.STATE_CHECKED), f"{name} is on (checked)")
        check(named(nodes, pyatspi.ROLE_HEADING, "English Flashcards") != [], "the title is a heading")

        # Read and idle, the app runs no frames: the bridge wakes it only when asked something.
        app.send("wait 0.5")
        before = app.send("frames 0")["frame"]
        spin(1.5)
        idle = app.send("frames 0")["frame"] - before
        check(idle <= 2, f"idle with the bridge on, the app runs no frames ({idle} in 1.5 s)")

        # Tab moves keyboard focus; the screen reader hears of it.
        focus_events.clear()
        app.send("key tab")
        app.send("frames 2")
        focused = app.send("dump").get("focus")
        got = wait_for(lambda: focus_events, 5)
        want = find(dump["objects"], focused) if focused else None
        check(bool(got), f"Tab's focus move is told as a focus event ({got})")
        if got and focused:
            names = [n.name for n in named(walk(frame), pyatspi.ROLE_PUSH_BUTTON) + named(walk(frame), pyatspi.ROLE_TOGGLE_BUTTON)
                     if n.getState().contains(pyatspi.STATE_FOCUSED)]
            check(len(names) == 1 and names[0] == got[-1][0],
                  f"the focused object is the one the event named ({names} vs {got[-1][0]!r}, the ring on {focused})")

        # The click action opens the category, as a tap would.
        tile = named(walk(frame), pyatspi.ROLE_PUSH_BUTTON, captions[6])
        started = time.monotonic()
        check(bool(tile) and click(tile[0]), f"the click action on {captions[6]!r}")
        cards = wait_for(lambda: named(walk(frame), pyatspi.ROLE_PUSH_BUTTON, "Aries"), 10)
        check(bool(cards), f"the flashcards screen's cards are read ({time.monotonic() - started:.2f} s after the click)")
        check(named(walk(frame), pyatspi.ROLE_HEADING, captions[6]) != [], f"its title {captions[6]!r} is a heading")
        check(app.send("dump")["scene"] == "Flashcards", "the app is on the flashcards screen")

        # The quiz: the question, and an answer through the action interface.
        quiz = named(walk(frame), pyatspi.ROLE_PUSH_BUTTON, "Start the Quiz!")
        check(bool(quiz) and click(quiz[0]), "the click action on 'Start the Quiz!'")
        question = wait_for(lambda: named(walk(frame), pyatspi.ROLE_IMAGE, "Which word is this picture?"), 10)
        check(bool(question), "the quiz's picture is read as 'Which word is this picture?'")
        score = wait_for(lambda: [n for n in named(walk(frame), pyatspi.ROLE_LABEL) if (name_of(n) or "").startswith("Score:")])
        check(bool(score) and score[0].name == "Score: 0", f"the score is read ({score[0].name if score else None!r})")
        picture = find(app.send("dump")["objects"], "Canvas/Card/ImgQuiz")["sprite"]
        word = picture.rsplit("/", 1)[-1]
        answers = [b for b in named(walk(frame), pyatspi.ROLE_PUSH_BUTTON)
                   if (name_of(b) or "").lower().replace(" ", "-") == word]
        told.clear()
        check(len(answers) == 1 and click(answers[0]), f"the click action on the right answer {word!r}")
        # The feedback shows for a moment: it is heard as it is told, not looked for afterwards.
        feedback = wait_for(lambda: [t for t in told if t[0] == "Right!"])
        if check(bool(feedback), "the feedback 'Right!' is told as it comes"):
            attributes = feedback[0][1]
            check("container-live:polite" in attributes, f"it is a polite live region ({attributes})")
        now = wait_for(lambda: named(walk(frame), pyatspi.ROLE_LABEL, "Score: 1"))
        check(bool(now), "the score read changes to 'Score: 1'")
    finally:
        log = app.close()
        if failures:
            print("app log:\n" + log)
    print(f"desktop reader: {checks - len(failures)} of {checks} checks passed")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
