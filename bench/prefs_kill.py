#!/usr/bin/env python3
"""Kill test of the preference store: nothing acknowledged is ever lost, no file is ever torn.

Runs the app headless with automation again and again on one data folder. Each run sends
`set-pref` commands of two keys in turn, each as soon as the last was answered, and is killed
with SIGKILL at a random moment, often while a write is under way. A `{"ok":true}` reply means
the value is on disk (set-pref fails when the store could not write it). After each kill the
store must parse, and each key must hold its last acknowledged value or the one in flight; no
temporary file may be left but the killed run's own (which the next start removes). Prints kills, acknowledged writes, lost writes, torn files and
leftovers; exits 1 when any was lost, torn or left.

    bench/prefs_kill.py [KILLS]        (BIN=build/flashcards by default; SEED=1)
"""
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
binary = os.environ.get("BIN", os.path.join(root, "build", "flashcards"))
kills = int(sys.argv[1]) if len(sys.argv) > 1 else 1000
if not os.access(binary, os.X_OK):
    sys.exit(f"prefs_kill: build first (make build), or name the binary with BIN=: {binary}")
random.seed(int(os.environ.get("SEED", "1")))

work = tempfile.mkdtemp(prefix="prefs-kill-")
data, cache = os.path.join(work, "data"), os.path.join(work, "cache")
store = os.path.join(data, "prefs.json")
keys = ["KEY_RATE_US_COUNT", "KEY_ALREADY_RATE_US"]
acked = {}                 # key -> last acknowledged value, over all runs
acked_total = lost = torn = leftovers = 0
counter = 0
started = time.time()
for run in range(kills):
    app = subprocess.Popen([binary, "--headless", "--automation", "--data-dir", data, "--cache-dir", cache],
                           stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, bufsize=0)
    in_flight = {}         # key -> value sent but not (yet) answered
    # The clock starts once the app answers, so every run gets writes in before its kill.
    stop_at = None
    try:
        while True:
            key = keys[counter % 2]
            counter += 1
            in_flight[key] = counter
            app.stdin.write(f"set-pref {key} {counter}\n".encode())
            # Killed at the chosen moment: a write may be under way or not yet begun.
            if stop_at is not None and time.time() >= stop_at:
                time.sleep(random.uniform(0, 0.002))
                break
            line = app.stdout.readline()
            if not line:
                break
            if stop_at is None:
                stop_at = time.time() + random.uniform(0.01, 0.2)
            if json.loads(line).get("ok"):
                acked_total += 1
                acked[key] = in_flight.pop(key)
    except (BrokenPipeError, ValueError):
        pass
    app.send_signal(signal.SIGKILL)
    app.wait()
    app.stdin.close()
    app.stdout.close()

    try:
        with open(store) as f:
            stored = json.load(f)
        if not isinstance(stored, dict):
            raise ValueError("not an object")
        for key, value in acked.items():
            if stored.get(key) not in (value, in_flight.get(key)):
                lost += 1
            # What is on disk is acknowledged now, for the next run's check.
            acked[key] = stored.get(key, value)
    except (OSError, ValueError):
        torn += 1
    # The killed run may leave its own temporary file; the next start removes it, so any other
    # one is a leftover.
    leftovers += sum(1 for name in os.listdir(data) if ".tmp" in name and f".tmp-{app.pid}-" not in name)

elapsed = time.time() - started
print(f"prefs kill test: {kills} kills in {elapsed:.0f} s, {acked_total} acknowledged writes, "
      f"{lost} lost, {torn} torn files, {leftovers} temporary files left")
shutil.rmtree(work, ignore_errors=True)
sys.exit(0 if lost == torn == leftovers == 0 else 1)
