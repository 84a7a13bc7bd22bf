#!/usr/bin/env python3
"""Records the spoken word of every card: resources/Sounds/<Folder>/<slug>.ogg, and the captions
the app reads aloud (captions.py): resources/Sounds/Captions/<slug>.ogg.

    speak.py [--voice NAME] [--out DIR] [FOLDER ...]   (all folders when none are given)
    speak.py [--voice NAME] [--out DIR] --captions     the captions (a recording no caption
                                                       needs any more is removed)

Each word (or its `say` text from cards.tsv) is synthesised by flite with its US male voice rms
(--voice picks another of flite's voices, --out another folder than resources/Sounds/, to compare),
with the pronunciations of lexicon.txt where its own lexicon departs from the dictionary. Words of
one syllable are spoken slower, until they last at least MIN_ONE_SYLLABLE_S; a word the voice
clips is spoken again a little slower. It is then trimmed to the speech with a short faded lead-in
and a tail that dies away, resampled to 22.05 kHz mono, brought to the one loudness of all words
(loudness.py: integrated loudness, true peak under -1 dBTP) and encoded as Ogg Vorbis with a
serial number derived from the card, so that a rerun writes the same bytes. espeak-ng stands in
only when flite cannot be used.
"""
import argparse
import array
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
import wave
import zlib
from concurrent.futures import ThreadPoolExecutor

import numpy as np

import captions as caption_list
import loudness

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.dirname(HERE)
ROOT = os.path.dirname(os.path.dirname(ASSETS))
TABLE = os.path.join(ASSETS, "cards.tsv")
LEXICON = os.path.join(ASSETS, "lexicon.txt")
OUT = os.path.join(ROOT, "resources", "Sounds")

VOICE = "rms"                 # flite's US male voice, 16 kHz
VOICES = ("rms", "awb", "slt", "kal16")
OUT_RATE = 22050
VORBIS_QUALITY = "3"

# Pace, as flite's duration_stretch (1 is the voice's own, 2 twice as long). A word of one syllable
# is over before a child has heard it: it is spoken slower, a step at a time, until its speech
# lasts MIN_ONE_SYLLABLE_S. The whole word slows, so its sounds keep running into each other.
STRETCH = 1.0
ONE_SYLLABLE_STRETCH = 1.3
STRETCH_STEP = 0.1
MAX_STRETCH = 2.5
MIN_ONE_SYLLABLE_S = 0.58
VOWELS = {"aa", "ae", "ah", "ao", "aw", "ax", "ay", "eh", "er", "ey", "ih", "iy", "ow", "oy", "uh", "uw"}

# Trimming. Windows of 5 ms: longer ones average a final plosive ("k" of "Truck") into the
# silence and cut it off.
WINDOW_S = 0.005
SPEECH_BELOW_PEAK_DB = 55.0   # a window is speech when its peak is within this of the word's peak
FLOOR_MARGIN_DB = 6.0         # ... and this far above the synthesiser's own noise floor
SOUNDS_BELOW_PEAK_DB = 40.0   # the word's length counts the windows within this of its peak
LEAD_IN_S = 0.030             # kept before the first speech window, faded in
TAIL_S = 0.060                # kept after the last speech window ...
FADE_OUT_S = 0.045            # ... of which the end fades to silence
SILENT_END_S = 0.005          # digital silence after the fade


def read_cards(folders):
    cards = []
    with open(TABLE) as f:
        lines = [l.rstrip("\n") for l in f if l.strip() and not l.startswith("#")]
    header = lines[0].split("\t")
    col = {name: i for i, name in enumerate(header)}
    for line in lines[1:]:
        cells = line.split("\t")
        if len(cells) != len(header):
            sys.exit(f"cards.tsv: malformed row: {line!r}")
        folder, slug = cells[col["folder"]], cells[col["slug"]]
        if folders and folder not in folders:
            continue
        text = cells[col["say"]].strip() or cells[col["word"]]
        if any(c in text for c in '"\\;()'):
            sys.exit(f"cards.tsv: {folder}/{slug}: unusable characters in {text!r}")
        cards.append((folder, slug, text))
    return cards


def read_lexicon():
    """{word: [phone, ...]} of lexicon.txt, in the CMU dictionary's notation."""
    entries = {}
    with open(LEXICON) as f:
        for n, line in enumerate(f, 1):
            if not line.strip() or line.startswith("#"):
                continue
            word, *phones = line.split()
            if not phones or not all(re.fullmatch(r"[A-Z]+[0-2]?", p) for p in phones):
                sys.exit(f"lexicon.txt:{n}: expected a word and its phones: {line.strip()!r}")
            entries[word] = phones
    return entries


def write_addenda(path):
    """lexicon.txt as flite's addenda ("word : phones"): its phones are in lower case and know no
    secondary stress, and it writes the unstressed AH as the reduced vowel ax."""
    with open(path, "w") as f:
        for word, phones in read_lexicon().items():
            out = []
            for phone in phones:
                base, stress = re.fullmatch(r"([A-Z]+)([0-2]?)", phone).groups()
                if stress:
                    stress = "1" if stress == "1" else "0"
                    base = "AX" if (base, stress) == ("AH", "0") else base
                out.append(base.lower() + stress)
            f.write(f"{word} : {' '.join(out)}\n")


def flite_works(voice):
    """Whether flite has the voice (given a name it lacks, it quietly speaks with another)."""
    if not shutil.which("flite"):
        return False
    listed = subprocess.run(["flite", "-lv"], capture_output=True, text=True)
    return listed.returncode == 0 and voice in listed.stdout.partition(":")[2].split()


def flite(voice, addenda, *args):
    """Runs flite with the voice and the addenda; stops on any complaint about the addenda."""
    done = subprocess.run(["flite", "-voice", voice, "-add_lex", addenda, *args],
                          check=True, capture_output=True, text=True)
    if "add_addenda" in done.stdout + done.stderr:
        sys.exit(f"speak: flite does not take lexicon.txt: {(done.stdout + done.stderr).strip()}")
    return done.stdout


def syllables(voice, addenda, text):
    """How many syllables the voice says for the text: the vowels of its phones."""
    return sum(1 for p in flite(voice, addenda, "-ps", "-t", text, "none").split() if p in VOWELS)


def synth_flite(voice, addenda, text, path, stretch):
    flite(voice, addenda, "--setf", f"duration_stretch={stretch:.2f}", "-t", text, "-o", path)


def speech_seconds(path):
    """How long the word's sounds last, its breath and fading edges left out."""
    rate, samples = read_wav(path)
    start, end = speech_span(rate, samples, path, SOUNDS_BELOW_PEAK_DB)
    return (end - start) / rate


def speak_word(voice, addenda, text, path):
    """Synthesises one word into path: slower for one syllable, and slower again while it clips."""
    stretch = STRETCH
    if syllables(voice, addenda, text) == 1:
        stretch = ONE_SYLLABLE_STRETCH
        synth_flite(voice, addenda, text, path, stretch)
        while speech_seconds(path) < MIN_ONE_SYLLABLE_S and stretch < MAX_STRETCH:
            stretch += STRETCH_STEP
            synth_flite(voice, addenda, text, path, stretch)
    else:
        synth_flite(voice, addenda, text, path, stretch)
    for _ in range(3):
        if not clipped(path):
            return
        stretch += STRETCH_STEP / 2
        print(f"speak: the voice clips {text!r}; again at a stretch of {stretch:.2f}", file=sys.stderr)
        synth_flite(voice, addenda, text, path, stretch)
    if clipped(path):
        print(f"speak: warning: the voice still clips {text!r}; change its say text", file=sys.stderr)


def synth_espeak(text, path):
    subprocess.run(["espeak-ng", "-v", "en-us", "-s", "150", "-w", path, text], check=True)


def read_wav(path):
    with wave.open(path) as w:
        if w.getsampwidth() != 2:
            sys.exit(f"{path}: expected 16-bit samples")
        rate, channels = w.getframerate(), w.getnchannels()
        samples = array.array("h", w.readframes(w.getnframes()))
    if sys.byteorder == "big":
        samples.byteswap()
    if channels > 1:
        samples = array.array("h", samples[::channels])
    return rate, samples


def write_wav(path, rate, samples):
    data = array.array("h", samples)
    if sys.byteorder == "big":
        data.byteswap()
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(data.tobytes())


def speech_span(rate, samples, name, below_peak_db=SPEECH_BELOW_PEAK_DB):
    """(first, last + 1) sample of the speech: the windows within below_peak_db of the loudest one
    and clear of the voice's noise floor."""
    win = max(1, int(rate * WINDOW_S))
    peaks = [max(map(abs, samples[i:i + win])) for i in range(0, len(samples), win)]
    top = max(peaks)
    if top == 0:
        sys.exit(f"{name}: the synthesiser produced silence")
    # The first 40 ms are always the voice's leading pause: their median is its noise floor.
    head = sorted(peaks[:8])
    floor = head[len(head) // 2]
    threshold = max(top * 10 ** (-below_peak_db / 20), floor * 10 ** (FLOOR_MARGIN_DB / 20))
    loud = [i for i, p in enumerate(peaks) if p > threshold]
    return loud[0] * win, min(len(samples), (loud[-1] + 1) * win)


def trim(rate, samples, name):
    """Cuts the leading and trailing silence, keeping a faded lead-in and tail."""
    speech_start, speech_end = speech_span(rate, samples, name)
    start = max(0, speech_start - int(rate * LEAD_IN_S))
    # The voice sometimes stops dead on the last sound ("s" of "Socks"): the fade then starts
    # inside the speech, so that the word always dies away, and silence fills the rest of the tail.
    end = min(len(samples), speech_end + int(rate * TAIL_S))
    out = [float(s) for s in samples[start:end]]
    fade_in = min(int(rate * LEAD_IN_S), len(out))
    for i in range(fade_in):
        out[i] *= 0.5 - 0.5 * math.cos(math.pi * i / fade_in)
    fade_out = min(int(rate * FADE_OUT_S), len(out))
    for i in range(fade_out):
        out[-1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / fade_out)
    out += [0.0] * max(int(rate * SILENT_END_S), speech_end + int(rate * TAIL_S) - end)
    return [int(round(s)) for s in out]


def clipped(raw):
    """Whether the synthesiser ran into full scale (it clips inside the voice, before we see it)."""
    _, samples = read_wav(raw)
    return sum(1 for s in samples if s >= 32767 or s <= -32767) > 0


def serial_for(folder, slug):
    return str(zlib.crc32(f"{folder}/{slug}".encode()) & 0x7FFFFFFF)


def finish(raw, folder, slug, tmp, out):
    name = f"{folder}/{slug}"
    rate, samples = read_wav(raw)
    trimmed = os.path.join(tmp, f"{folder}_{slug}.trim.wav")
    write_wav(trimmed, rate, trim(rate, samples, name))
    # -D: no dither, which would add noise that differs between runs. -6 dB of headroom for the
    # resampler's overshoot; the level is set after it.
    resampled = subprocess.run(["sox", "-D", trimmed, "-t", "raw", "-e", "floating-point", "-b", "32", "-c", "1",
                                "-", "gain", "-6", "rate", "-v", str(OUT_RATE)],
                               check=True, capture_output=True).stdout
    # Half a decibel under the ceiling: the Vorbis encoding overshoots the peaks a little.
    level = loudness.normalised(np.frombuffer(resampled, dtype=np.float32), OUT_RATE, loudness.WORD_LUFS,
                                loudness.TRUE_PEAK_DBTP - 0.5)
    ready = os.path.join(tmp, f"{folder}_{slug}.22k.wav")
    write_wav(ready, OUT_RATE, np.round(np.clip(level, -1.0, 1.0) * 32767).astype(int).tolist())
    os.makedirs(os.path.join(out, folder), exist_ok=True)
    target = os.path.join(out, folder, f"{slug}.ogg")
    subprocess.run(["oggenc", "-Q", "-q", VORBIS_QUALITY, "-s", serial_for(folder, slug),
                    "-o", target, ready], check=True)


def record(items, what, voice, out):
    """items: [(folder, slug, text)]. Synthesises, finishes and writes each recording."""
    with tempfile.TemporaryDirectory(prefix="speak-") as tmp:
        jobs = [(text, os.path.join(tmp, f"{folder}_{slug}.raw.wav")) for folder, slug, text in items]
        if flite_works(voice):
            addenda = os.path.join(tmp, "lexicon.lex")
            write_addenda(addenda)
            with ThreadPoolExecutor(4) as pool:
                list(pool.map(lambda job: speak_word(voice, addenda, *job), jobs))
        else:
            print(f"speak: flite with its voice {voice} is unavailable; using espeak-ng", file=sys.stderr)
        for text, path in jobs:
            if not os.path.exists(path) or os.path.getsize(path) <= 44:
                print(f"speak: flite gave nothing for {text!r}; using espeak-ng", file=sys.stderr)
                synth_espeak(text, path)
        with ThreadPoolExecutor(os.cpu_count() or 2) as pool:
            futures = [pool.submit(finish, path, folder, slug, tmp, out)
                       for (folder, slug, _), (_, path) in zip(items, jobs)]
            for f in futures:
                f.result()
    print(f"speak: {len(items)} {what} in {out}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--captions", action="store_true")
    parser.add_argument("--voice", choices=VOICES, default=VOICE)
    parser.add_argument("--out", default=OUT)
    parser.add_argument("folders", nargs="*")
    args = parser.parse_args()
    if args.captions:
        if args.folders:
            parser.error("--captions takes no folders")
        folder = caption_list.FOLDER
        items = [(folder, slug, say) for _, say, slug in caption_list.captions()]
        record(items, "captions", args.voice, args.out)
        wanted = {f"{slug}.ogg" for _, slug, _ in items}
        for name in sorted(os.listdir(os.path.join(args.out, folder))):
            if name.endswith(".ogg") and name not in wanted:
                print(f"speak: no caption needs {folder}/{name} any more; removed", file=sys.stderr)
                os.unlink(os.path.join(args.out, folder, name))
        return
    cards = read_cards(set(args.folders))
    if not cards:
        sys.exit("no cards selected")
    record(cards, "recordings", args.voice, args.out)


if __name__ == "__main__":
    main()
