#!/usr/bin/env python3
"""Renders the app's effects and its background music into resources/Sounds/.

    effects.py [NAME ...]     (click4 Correct Wrong stadium_soccer_crowd_short_cheer
                               dufus_cartoon_mallet_melody; all when none are given)

Everything is made here from nothing: sox generates the oscillators, noise, filters and reverb,
festival (US HTS voice) gives the crowd its voices, this script shapes envelopes and places the
notes of melody.txt. Noise comes from sox's repeatable mode and timing from a seeded generator,
and oggenc gets a fixed serial number, so a rerun writes the same bytes.
"""
import array
import math
import operator
import os
import random
import subprocess
import sys
import tempfile
import zlib

import numpy as np

import loudness

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))
OUT = os.path.join(ROOT, "resources", "Sounds")
MELODY = os.path.join(HERE, "melody.txt")

RATE = 44100          # everything is made at this rate ...
OUT_RATE = 22050      # ... and stored at this one, like the spoken words
MUSIC_RATE = 48000    # the engine's output rate: see music()
RAW = ["-t", "raw", "-e", "floating-point", "-b", "32", "-c", "1", "-r", str(RATE)]


# ---------------------------------------------------------------- sox plumbing

def sox(args, data=b""):
    done = subprocess.run(["sox", "-R", "-V2"] + args, input=data, stdout=subprocess.PIPE, check=True)
    return done.stdout


def floats(raw):
    a = array.array("f")
    a.frombytes(raw)
    return a


def tone(kind, freq, seconds):
    """One oscillator of sox's synth: kind sine/triangle/..., freq a number or a sweep "A-B"."""
    return floats(sox(["-r", str(RATE), "-c", "1", "-n"] + RAW + ["-", "synth", f"{seconds:.6f}", kind, str(freq)]))


def noise(kind, seconds):
    return floats(sox(["-r", str(RATE), "-c", "1", "-n"] + RAW + ["-", "synth", f"{seconds:.6f}", kind]))


def through(samples, *effects):
    """Runs samples through a sox effects chain. The input is brought to a quarter of full scale
    first: sox clips what goes beyond it, and filters and reverb add gain of their own."""
    level = peak(samples)
    if level > 0:
        samples = scaled(samples, 0.25 / level)
    return floats(sox(RAW + ["-"] + RAW + ["-"] + [str(e) for e in effects], samples.tobytes()))


def silence(seconds):
    return array.array("f", bytes(4 * int(round(seconds * RATE))))


def scaled(samples, gain):
    return array.array("f", (s * gain for s in samples))


def add_at(mix, samples, at, gain=1.0):
    """Adds samples into mix starting at sample index at (clipped to mix's length)."""
    start = max(0, at)
    skip = start - at
    end = min(len(mix), at + len(samples))
    if end <= start:
        return
    part = samples[skip:skip + end - start]
    if gain != 1.0:
        part = scaled(part, gain)
    mix[start:end] = array.array("f", map(operator.add, mix[start:end], part))


def envelope(samples, attack, tau, hold=0.0):
    """Linear attack over `attack` s, then flat for `hold` s, then exponential decay (time constant tau)."""
    a = max(1, int(attack * RATE))
    h = int(hold * RATE)
    out = array.array("f", samples)
    k = math.exp(-1.0 / (tau * RATE))
    level = 1.0
    for i in range(len(out)):
        if i < a:
            g = i / a
        elif i < a + h:
            g = 1.0
        else:
            level *= k
            g = level
        out[i] *= g
    return out


def fade(samples, fade_in, fade_out):
    out = array.array("f", samples)
    n_in, n_out = int(fade_in * RATE), int(fade_out * RATE)
    for i in range(min(n_in, len(out))):
        out[i] *= 0.5 - 0.5 * math.cos(math.pi * i / n_in)
    for i in range(min(n_out, len(out))):
        out[-1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / n_out)
    return out


def peak(samples):
    return max(max(samples), -min(samples))


def normalised(samples, level=0.5):
    return scaled(samples, level / peak(samples))


def encode(samples, name, *, rate=OUT_RATE, lufs=loudness.EFFECT_LUFS, quality=4, trim=None):
    """Resamples to `rate`, brings the sound to the loudness `lufs` (true peak under the app's
    ceiling) and writes resources/Sounds/<name>.ogg.

    trim: (skip, keep) in output samples, cut after resampling (used by the music loop, which is
    then levelled as a loop)."""
    os.makedirs(OUT, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="fx-") as tmp:
        raw, wav = os.path.join(tmp, "in.raw"), os.path.join(tmp, "out.wav")
        with open(raw, "wb") as f:
            f.write(normalised(samples).tobytes())
        chain = ["rate", "-v", str(rate)] if rate != RATE else []
        if trim:
            chain += ["trim", f"{trim[0]}s", f"{trim[1]}s"]
        # -D: no dither, so the bytes do not change from run to run.
        out = np.frombuffer(sox(["-D"] + RAW + [raw] + RAW[:-1] + [str(rate), "-"] + chain), dtype=np.float32)
        # Half a decibel under the ceiling: the Vorbis encoding overshoots the peaks a little.
        level = loudness.normalised(out, rate, lufs, loudness.TRUE_PEAK_DBTP - 0.5, loop=trim is not None)
        pcm = np.round(np.clip(level, -1.0, 1.0) * 32767).astype("<i2")
        sox(["-t", "raw", "-e", "signed", "-b", "16", "-c", "1", "-r", str(rate), "-", wav], pcm.tobytes())
        target = os.path.join(OUT, f"{name}.ogg")
        serial = str(zlib.crc32(name.encode()) & 0x7FFFFFFF)
        subprocess.run(["oggenc", "-Q", "-q", str(quality), "-s", serial, "-o", target, wav], check=True)
    print(f"effects: {os.path.relpath(target, ROOT)}")


# ---------------------------------------------------------------- instruments

def partials(freq, seconds, parts, attack):
    """Sum of sines at freq*ratio, each with its own amplitude and decay: parts = [(ratio, amp, tau)]."""
    out = silence(seconds)
    for ratio, amp, tau in parts:
        f = freq * ratio
        if f >= 0.45 * RATE:
            continue
        add_at(out, envelope(tone("sine", f"{f:.4f}", seconds), attack, tau), 0, amp)
    return out


NOTE_NAMES = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


def note_freq(name):
    """'A4' -> 440.0; sharps '#' and flats 'b' after the letter."""
    letter, rest = name[0], name[1:]
    semis = NOTE_NAMES[letter]
    while rest and rest[0] in "#b":
        semis += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2 ** ((semis + 12 * (octave - 4)) / 12)


_marimba_cache = {}


def marimba(freq):
    """A struck marimba bar: fundamental, the bar's tuned overtones at 4x and 10x that die quickly,
    lower notes ringing longer."""
    if freq not in _marimba_cache:
        tau = min(0.9, max(0.28, 0.5 * (262.0 / freq) ** 0.45))
        seconds = tau * 6.0
        _marimba_cache[freq] = partials(freq, seconds, [
            (1.0, 1.0, tau),
            (4.0, 0.22, tau * 0.18),
            (10.0, 0.06, 0.012),
        ], attack=0.0015)
    return _marimba_cache[freq]


# ---------------------------------------------------------------- the effects

def click():
    """A short soft tick: a quickly damped 1.4 kHz blip with a touch of filtered noise."""
    length = 0.05
    body = partials(1400.0, length, [(1.0, 1.0, 0.006), (2.3, 0.25, 0.003)], attack=0.0005)
    grit = envelope(through(noise("whitenoise", length), "bandpass", 3000, "1.5q"), 0.0003, 0.0015)
    mix = silence(length)
    add_at(mix, body, 0)
    add_at(mix, grit, 0, 0.15)
    mix = through(fade(mix, 0.0, 0.01), "lowpass", 6000)
    encode(mix, "click4")


def correct():
    """Two bright glockenspiel-like notes rising a fourth, B5 then E6."""
    length = 0.5
    bar = [(1.0, 1.0, 0.22), (2.76, 0.28, 0.07), (5.40, 0.10, 0.025)]
    mix = silence(length)
    add_at(mix, partials(note_freq("B5"), length, bar, 0.002), 0, 0.8)
    add_at(mix, partials(note_freq("E6"), length - 0.11, bar, 0.002), int(0.11 * RATE), 1.0)
    mix = through(fade(mix, 0.0, 0.08), "reverb", 20, 60, 40, "highpass", 300)
    encode(mix[:int(length * RATE)], "Correct")


def wrong():
    """A soft low "uh-oh": two round notes falling a minor third, the second sagging a little."""
    length = 0.4
    mix = silence(length)
    first = partials(note_freq("E4"), 0.17, [(1.0, 1.0, 0.12), (2.0, 0.15, 0.05), (3.0, 0.05, 0.03)], 0.012)
    add_at(mix, fade(first, 0.0, 0.04), 0)
    f2 = note_freq("C#4")
    second = silence(0.23)
    for ratio, amp, tau in [(1.0, 1.0, 0.16), (2.0, 0.15, 0.06), (3.0, 0.05, 0.03)]:
        sweep = f"{f2 * ratio:.3f}-{f2 * ratio * 0.94:.3f}"
        add_at(second, envelope(tone("sine", sweep, 0.23), 0.015, tau), 0, amp)
    add_at(mix, fade(second, 0.0, 0.06), int(0.17 * RATE))
    mix = through(mix, "lowpass", 1500, "reverb", 15, 70, 30)
    encode(mix[:int(length * RATE)], "Wrong")


def crowd_voices(tmp, rng):
    """Synthesised cheering voices: "yay", "hooray" and "woo" at many pitches and speeds."""
    variants = []
    script = os.path.join(tmp, "voices.scm")
    with open(script, "w") as f:
        f.write("(voice_cmu_us_slt_arctic_hts)\n(set! base hts_engine_params)\n")
        f.write("(define (say text file rate shift)\n"
                "  (set! hts_engine_params (append base (list (list \"-r\" rate) (list \"-fm\" shift))))\n"
                "  (utt.save.wave (utt.synth (eval (list 'Utterance 'Text text))) file 'riff))\n")
        for i in range(14):
            text = rng.choice(["Yay!", "Yay!", "Yay!", "Hooray!", "Woo!"])
            rate = rng.uniform(0.45, 0.7)
            shift = rng.uniform(-2.0, 7.0)
            speed = rng.uniform(0.72, 1.05)       # below 1 lowers pitch and formants: other throats
            path = os.path.join(tmp, f"voice{i}.wav")
            f.write(f'(say "{text}" "{path}" {rate:.3f} {shift:.3f})\n')
            variants.append((path, speed))
    subprocess.run(["festival", "-b", script], check=True, capture_output=True)
    voices = []
    for path, speed in variants:
        v = floats(sox([path] + RAW + ["-", "gain", "-6", "speed", f"{speed:.4f}", "rate", "-v", str(RATE)]))
        # Drop the voice's leading pause so that the placement below decides when each one starts.
        threshold = 0.02 * peak(v)
        onset = next(i for i, s in enumerate(v) if abs(s) > threshold)
        voices.append(v[max(0, onset - RATE // 100):])
    return voices


def cheer():
    """About two seconds of a cheering crowd: forty people clapping, voices swelling, a murmur."""
    rng = random.Random(20240607)
    length = 2.2
    n = int(length * RATE)
    claps = silence(length)
    white = noise("whitenoise", 3.0)
    bands = [through(white, "bandpass", centre, "0.9q") for centre in (800, 1300, 2100, 3200)]
    for _ in range(40):
        band = rng.choice(bands)
        gain = rng.uniform(0.25, 1.0)
        tau = rng.uniform(0.003, 0.009)
        t = rng.uniform(0.0, 0.3)
        period = rng.uniform(0.16, 0.26)
        stop = rng.uniform(1.55, 2.0)
        while t < stop:
            start = rng.randrange(0, len(band) - 2000)
            hit = envelope(band[start:start + 1500], 0.0007, tau)
            add_at(claps, hit, int(t * RATE), gain * rng.uniform(0.7, 1.0))
            t += period * rng.uniform(0.85, 1.15)
    claps = normalised(claps)

    with tempfile.TemporaryDirectory(prefix="cheer-") as tmp:
        voices = crowd_voices(tmp, rng)
    shout = silence(length)
    for v in voices:
        for _ in range(3):
            add_at(shout, v, int(rng.uniform(0.0, 0.9) * RATE), rng.uniform(0.3, 1.0))
    swell = array.array("f", (min(1.0, 0.25 + i / (0.6 * RATE)) for i in range(n)))
    shout = array.array("f", map(operator.mul, shout, swell))
    shout = normalised(through(shout, "highpass", 180, "lowpass", 3800, "chorus", 0.7, 0.9,
                               55, 0.4, 0.25, 2, "-t", "reverb", 45, 50, 80))[:n]

    murmur = through(noise("pinknoise", length), "sinc", "300-2500")
    murmur = normalised(array.array("f", map(operator.mul, murmur, swell)))

    mix = silence(length)
    add_at(mix, claps, 0, 1.0)
    add_at(mix, shout, 0, 0.75)
    add_at(mix, murmur, 0, 0.12)
    mix = through(fade(mix, 0.02, 0.45), "reverb", 25, 50, 70)[:n]
    encode(mix, "stadium_soccer_crowd_short_cheer", quality=3)


def read_melody(path):
    """Parses melody.txt into (tempo, eighths per loop, [(track gain, [(start eighth, [freqs])])])."""
    tempo, tracks = None, []
    with open(path) as f:
        lines = [l.split("#", 1)[0].strip() for l in f]
    for number, line in enumerate(lines, 1):
        if not line:
            continue
        words = line.split()
        if words[0] == "tempo":
            tempo = float(words[1])
        elif words[0] == "track":
            if words[2] != "marimba":
                sys.exit(f"melody.txt:{number}: unknown instrument {words[2]!r}")
            tracks.append({"name": words[1], "gain": float(words[3]), "bars": [[]]})
        else:
            for word in words:
                if word == "|":
                    tracks[-1]["bars"].append([])
                else:
                    pitch, eighths = word.split(":")
                    tracks[-1]["bars"][-1].append((pitch, int(eighths)))
    if tempo is None or not tracks:
        sys.exit("melody.txt: needs a tempo and at least one track")
    parsed, length = [], None
    for track in tracks:
        bars = [b for b in track["bars"] if b]
        notes, at = [], 0
        for i, bar in enumerate(bars, 1):
            if sum(e for _, e in bar) != 8:
                sys.exit(f"melody.txt: track {track['name']}, bar {i} is not eight eighths")
            for pitch, eighths in bar:
                if pitch != "r":
                    notes.append((at, [note_freq(p) for p in pitch.split("+")]))
                at += eighths
        if length not in (None, at):
            sys.exit(f"melody.txt: track {track['name']} has a different length")
        length = at
        parsed.append((track["gain"], notes))
    return tempo, length, parsed


def music():
    """The looping background tune of melody.txt, rendered so that the end flows into the start."""
    tempo, eighths, tracks = read_melody(MELODY)
    eighth = 60.0 / tempo / 2
    # The music is stored at the engine's output rate. Played from a file of another rate, it is
    # resampled as one piece, and the resampler fades both ends of the piece towards zero: that dip
    # would click at every turn of the loop.
    out_rate = MUSIC_RATE
    # The loop must be a whole number of samples at both rates, or the seam would drift.
    seconds = eighths * eighth
    loop_out, loop = round(seconds * out_rate), round(seconds * RATE)
    if loop_out * RATE != loop * out_rate:
        sys.exit(f"melody.txt: a loop of {seconds} s is not a whole number of samples at both rates")
    tail = 4 * RATE
    rng = random.Random(7)
    full = silence((loop + tail) / RATE)
    for gain, notes in tracks:
        for at, freqs in notes:
            start = int(round(at * eighth * RATE))
            for f in freqs:
                # A player never strikes twice alike: small changes of force.
                add_at(full, marimba(f), start, gain * rng.uniform(0.85, 1.0) / len(freqs) ** 0.5)
    full = through(normalised(full), "highpass", 60, "treble", -4, 5000, "reverb", 35, 60, 70)
    full = full[:loop + tail]
    # Fold everything that rings past the end of the loop back onto its start: the loop is then
    # exactly one period of the endlessly repeated tune.
    looped = full[:loop]
    add_at(looped, full[loop:], 0)
    # Resample with a margin of the loop's own wrap-around on both sides, then cut it away, so the
    # resampler's edges do not touch the seam.
    margin = RATE // 10
    padded = looped[-margin:] + looped + looped[:margin]
    encode(padded, "dufus_cartoon_mallet_melody", rate=out_rate, lufs=loudness.MUSIC_LUFS, quality=4,
           trim=(margin * out_rate // RATE, loop_out))


EFFECTS = {
    "click4": click,
    "Correct": correct,
    "Wrong": wrong,
    "stadium_soccer_crowd_short_cheer": cheer,
    "dufus_cartoon_mallet_melody": music,
}


def main(argv):
    names = argv[1:] or list(EFFECTS)
    for name in names:
        if name not in EFFECTS:
            sys.exit(f"unknown effect {name!r}; known: {', '.join(EFFECTS)}")
        EFFECTS[name]()


if __name__ == "__main__":
    main(sys.argv)
