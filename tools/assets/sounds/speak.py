#!/usr/bin/env python3
"""Records the spoken word of every card: resources/Sounds/<Folder>/<slug>.ogg, and the captions
the app reads aloud (captions.py): resources/Sounds/Captions/<slug>.ogg.

    speak.py [FOLDER ...]        (all folders when none are given)
    speak.py --captions          the captions (a recording no caption needs any more is removed)

Each word (or its `say` text from cards.tsv) is synthesised by festival with the US HTS voice and
the pronunciation fixes of lexicon.scm, words of one syllable a little slower; a word the voice
clips is spoken again a little slower still. It is then trimmed to the speech with a short faded
lead-in and a tail that dies away, resampled to 22.05 kHz mono, brought to the one loudness of all
words (loudness.py: integrated loudness, true peak under -1 dBTP) and encoded as Ogg Vorbis with a
serial number derived from the card, so that a rerun writes the same bytes. espeak-ng stands in only when
festival or its voice cannot be used.
"""
import array
import math
import os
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
LEXICON = os.path.join(ASSETS, "lexicon.scm")
OUT = os.path.join(ROOT, "resources", "Sounds")

VOICE = "voice_cmu_us_slt_arctic_hts"
OUT_RATE = 22050
ONE_SYLLABLE_RATE = 0.85      # speed of the voice for words of one syllable (1 is its own)
VORBIS_QUALITY = "3"

# Trimming. Windows of 5 ms: longer ones average a final plosive ("k" of "Truck") into the
# silence and cut it off.
WINDOW_S = 0.005
SPEECH_BELOW_PEAK_DB = 55.0   # a window is speech when its peak is within this of the word's peak
FLOOR_MARGIN_DB = 6.0         # ... and this far above the synthesiser's own noise floor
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


def festival_works():
    if not shutil.which("festival"):
        return False
    probe = subprocess.run(["festival", "-b", f"({VOICE})"], capture_output=True, text=True)
    return probe.returncode == 0 and "SIOD ERROR" not in probe.stdout + probe.stderr


def synth_festival(jobs, tmp, speed):
    """jobs: list of (text, wav path). Runs a few festival processes side by side, the voice at
    `speed` of its own (and slower for words of one syllable)."""
    chunks = [jobs[i::4] for i in range(4)]

    def run(n, chunk):
        script = os.path.join(tmp, f"batch{n}.scm")
        with open(script, "w") as f:
            f.write(f"({VOICE})\n")
            f.write(f'(load "{LEXICON}")\n')
            f.write("(set! base hts_engine_params)\n"
                    "(define (synth text)\n"
                    "  (utt.synth (eval (list 'Utterance 'Text text))))\n"
                    # A word of one syllable is over before a child has heard it: spoken slower.
                    "(define (say text file)\n"
                    f"  (set! hts_engine_params (append base (list (list \"-r\" {speed}))))\n"
                    "  (let ((utt (synth text)))\n"
                    "    (if (equal? 1 (length (utt.relation.items utt 'Syllable)))\n"
                    f"      (begin (set! hts_engine_params (append base (list (list \"-r\" {speed * ONE_SYLLABLE_RATE}))))\n"
                    "             (set! utt (synth text))))\n"
                    "    (utt.save.wave utt file 'riff)))\n")
            for text, path in chunk:
                f.write(f'(say "{text}" "{path}")\n')
        subprocess.run(["festival", "-b", script], check=True, capture_output=True)

    with ThreadPoolExecutor(4) as pool:
        list(pool.map(run, range(4), chunks))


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


def trim(rate, samples, name):
    """Cuts the leading and trailing silence, keeping a faded lead-in and tail."""
    win = max(1, int(rate * WINDOW_S))
    peaks = [max(map(abs, samples[i:i + win])) for i in range(0, len(samples), win)]
    top = max(peaks)
    if top == 0:
        sys.exit(f"{name}: the synthesiser produced silence")
    # The first 40 ms are always the voice's leading pause: their median is its noise floor.
    head = sorted(peaks[:8])
    floor = head[len(head) // 2]
    threshold = max(top * 10 ** (-SPEECH_BELOW_PEAK_DB / 20), floor * 10 ** (FLOOR_MARGIN_DB / 20))
    loud = [i for i, p in enumerate(peaks) if p > threshold]
    start = max(0, loud[0] * win - int(rate * LEAD_IN_S))
    speech_end = (loud[-1] + 1) * win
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


def finish(raw, folder, slug, tmp):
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
    os.makedirs(os.path.join(OUT, folder), exist_ok=True)
    target = os.path.join(OUT, folder, f"{slug}.ogg")
    subprocess.run(["oggenc", "-Q", "-q", VORBIS_QUALITY, "-s", serial_for(folder, slug),
                    "-o", target, ready], check=True)


def record(items, what):
    """items: [(folder, slug, text)]. Synthesises, finishes and writes each recording."""
    with tempfile.TemporaryDirectory(prefix="speak-") as tmp:
        jobs = [(text, os.path.join(tmp, f"{folder}_{slug}.raw.wav")) for folder, slug, text in items]
        if festival_works():
            synth_festival(jobs, tmp, 1.0)
            # A word the voice clips is spoken again, a little slower, until it comes out whole.
            for slower in (0.95, 0.9, 0.85):
                again = [job for job in jobs if os.path.exists(job[1]) and clipped(job[1])]
                if not again:
                    break
                print(f"speak: the voice clips {', '.join(t for t, _ in again)}; again at {slower} of its speed",
                      file=sys.stderr)
                synth_festival(again, tmp, slower)
            else:
                still = [t for t, path in jobs if os.path.exists(path) and clipped(path)]
                if still:
                    print(f"speak: warning: the voice still clips {', '.join(still)}; change its say text",
                          file=sys.stderr)
        else:
            print("speak: festival with the US HTS voice is unavailable; using espeak-ng", file=sys.stderr)
        for text, path in jobs:
            if not os.path.exists(path) or os.path.getsize(path) <= 44:
                print(f"speak: festival gave nothing for {text!r}; using espeak-ng", file=sys.stderr)
                synth_espeak(text, path)
        with ThreadPoolExecutor(os.cpu_count() or 2) as pool:
            futures = [pool.submit(finish, path, folder, slug, tmp)
                       for (folder, slug, _), (_, path) in zip(items, jobs)]
            for f in futures:
                f.result()
    print(f"speak: {len(items)} {what} in {os.path.relpath(OUT, ROOT)}")


def main(argv):
    if argv[1:] == ["--captions"]:
        folder = caption_list.FOLDER
        items = [(folder, slug, say) for _, say, slug in caption_list.captions()]
        record(items, "captions")
        wanted = {f"{slug}.ogg" for _, slug, _ in items}
        for name in sorted(os.listdir(os.path.join(OUT, folder))):
            if name.endswith(".ogg") and name not in wanted:
                print(f"speak: no caption needs {folder}/{name} any more; removed", file=sys.stderr)
                os.unlink(os.path.join(OUT, folder, name))
        return
    cards = read_cards(set(argv[1:]))
    if not cards:
        sys.exit("no cards selected")
    record(cards, "recordings")


if __name__ == "__main__":
    main(sys.argv)
