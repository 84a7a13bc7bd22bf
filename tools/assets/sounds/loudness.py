#!/usr/bin/env python3
"""Loudness of the app's sounds, measured as broadcasters do (ITU-R BS.1770): integrated loudness in
LUFS (K-weighted, gated over 400 ms blocks) and true peak in dBTP (the peak of the signal
oversampled four times, which is where a decoder or resampler overshoots).

    loudness.py                  reports the words and the captions (min, max, spread), the effects
                                 and the music

Imported by speak.py and effects.py, which bring every sound to its level with these measures.
"""
import math
import os
import subprocess
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))
SOUNDS = os.path.join(ROOT, "resources", "Sounds")

# The level of every spoken word, and the ceiling no sound of the app goes over.
WORD_LUFS = -20.0
TRUE_PEAK_DBTP = -1.0
# How far under the words each effect sits as heard, and the music at the volume the app plays it
# (its background volume of 0.1 takes 20 dB off: the file itself is louder than the words).
EFFECT_UNDER_WORDS_DB = 4.5
MUSIC_UNDER_WORDS_DB = 11.5
MUSIC_PLAYBACK_VOLUME = 0.1
EFFECT_LUFS = WORD_LUFS - EFFECT_UNDER_WORDS_DB
MUSIC_LUFS = WORD_LUFS - MUSIC_UNDER_WORDS_DB - 20 * math.log10(MUSIC_PLAYBACK_VOLUME)

BLOCK_S = 0.4
ABSOLUTE_GATE_LUFS = -70.0
RELATIVE_GATE_LU = -10.0


def _biquad(b, a, x):
    """Direct form I biquad with a[0] == 1, run over a float64 array."""
    b0, b1, b2 = b
    _, a1, a2 = a
    y = np.empty_like(x)
    x1 = x2 = y1 = y2 = 0.0
    for i, v in enumerate(x.tolist()):
        out = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, v, y1, out
        y[i] = out
    return y


def k_weighting(rate):
    """The two K-weighting stages (high shelf, then high pass) for any sample rate: the standard's
    48 kHz filters, derived from their analogue parameters."""
    fc, gain_db, q = 1681.974450955533, 3.999843853973347, 0.7071752369554196
    k = math.tan(math.pi * fc / rate)
    vh = 10 ** (gain_db / 20)
    vb = vh ** 0.4996667741545416
    a0 = 1 + k / q + k * k
    shelf = ((vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0), \
            (1.0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0)
    fc, q = 38.13547087602444, 0.5003270373238773
    k = math.tan(math.pi * fc / rate)
    a0 = 1 + k / q + k * k
    highpass = (1.0, -2.0, 1.0), (1.0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0)
    return shelf, highpass


def integrated_lufs(samples, rate):
    """Integrated loudness of a mono signal. A clip shorter than one block is one block."""
    x = np.asarray(samples, dtype=np.float64)
    for b, a in k_weighting(rate):
        x = _biquad(b, a, x)
    block = min(len(x), int(round(BLOCK_S * rate)))
    if block == 0:
        return -math.inf
    step = max(1, block // 4)
    energy = np.concatenate(([0.0], np.cumsum(x * x)))
    starts = np.arange(0, len(x) - block + 1, step)
    z = (energy[starts + block] - energy[starts]) / block
    loud = -0.691 + 10 * np.log10(np.maximum(z, 1e-20))
    z = z[loud > ABSOLUTE_GATE_LUFS]
    if len(z) == 0:
        return -math.inf
    gate = -0.691 + 10 * math.log10(z.mean()) + RELATIVE_GATE_LU
    z = z[-0.691 + 10 * np.log10(z) > gate]
    return -0.691 + 10 * math.log10(z.mean())


def _oversampling_filter(factor=4, taps_per_phase=12):
    n = np.arange(-factor * taps_per_phase, factor * taps_per_phase + 1)
    h = np.sinc(n / factor) * np.kaiser(len(n), 8.0)
    return h * factor / h.sum()


def true_peak(samples):
    """Peak (linear) of the signal oversampled four times."""
    x = np.asarray(samples, dtype=np.float64)
    if len(x) == 0:
        return 0.0
    up = np.zeros(len(x) * 4)
    up[::4] = x
    return float(max(np.abs(x).max(), np.abs(np.convolve(up, _oversampling_filter())).max()))


def limited(x, rate, ceiling, lookahead_s=0.004, release_s=0.08):
    """A look-ahead peak limiter: the gain falls smoothly over lookahead_s before any sample that
    would pass `ceiling` (linear) and recovers with a time constant of release_s."""
    x = np.asarray(x, dtype=np.float64)
    w = max(1, int(lookahead_s * rate))
    need = np.minimum(1.0, ceiling / np.maximum(np.abs(x), 1e-12))
    ahead = np.lib.stride_tricks.sliding_window_view(np.concatenate((need, np.ones(w))), w + 1).min(axis=1)
    k = math.exp(-1.0 / (release_s * rate))
    gain = np.empty(len(x))
    level = 1.0
    for i, v in enumerate(ahead.tolist()):
        level = v if v < level else v + (level - v) * k
        gain[i] = level
    # A moving average over the look-ahead smooths the fall; it stays under every sample's need.
    sums = np.concatenate(([0.0], np.cumsum(np.concatenate((np.ones(w), gain)))))
    smooth = (sums[w + 1:] - sums[1:-w]) / w
    return x * np.minimum(gain, smooth)


def normalised(x, rate, lufs, true_peak_db=TRUE_PEAK_DBTP, loop=False):
    """x brought to the integrated loudness `lufs` with its true peak at most true_peak_db; the
    peaks that would pass the ceiling go through the limiter. A loop is limited as the endless
    repetition it is, so that the limiter's gain runs on across the seam."""
    x = np.asarray(x, dtype=np.float64)
    ceiling = 10 ** (true_peak_db / 20)
    for _ in range(8):
        x = x * 10 ** ((lufs - integrated_lufs(x, rate)) / 20)
        level = integrated_lufs(x, rate)
        if true_peak(np.concatenate((x[-64:], x, x[:64])) if loop else x) <= ceiling and abs(level - lufs) < 0.05:
            return x
        # The limiter works on samples; aim a little under the ceiling for the peaks between them.
        target = ceiling * 10 ** (-0.3 / 20)
        x = limited(np.concatenate((x, x)), rate, target)[len(x):] if loop else limited(x, rate, target)
    sys.exit(f"loudness: cannot bring a sound to {lufs} LUFS under {true_peak_db} dBTP")


def db(linear):
    return 20 * math.log10(linear) if linear > 0 else -math.inf


def decode(path, rate=None):
    """(rate, first channel as float64) of any file sox reads."""
    if rate is None:
        rate = int(subprocess.run(["soxi", "-r", path], check=True, capture_output=True, text=True).stdout)
    raw = subprocess.run(["sox", "-D", path, "-t", "raw", "-e", "floating-point", "-b", "32", "-c", "1",
                          "-r", str(rate), "-", "remix", "1"], check=True, capture_output=True).stdout
    return rate, np.frombuffer(raw, dtype=np.float32).astype(np.float64)


def measure(path):
    rate, x = decode(path)
    return integrated_lufs(x, rate), db(true_peak(x))


def report():
    from concurrent.futures import ThreadPoolExecutor
    recordings = sorted(os.path.join(folder, name) for folder in os.listdir(SOUNDS)
                        if os.path.isdir(os.path.join(SOUNDS, folder))
                        for name in os.listdir(os.path.join(SOUNDS, folder)) if name.endswith(".ogg"))
    words = [r for r in recordings if not r.startswith("Captions" + os.sep)]
    captions = [r for r in recordings if r.startswith("Captions" + os.sep)]
    others = sorted(name for name in os.listdir(SOUNDS) if name.endswith(".ogg"))
    with ThreadPoolExecutor(os.cpu_count() or 2) as pool:
        levels = dict(zip(recordings + others,
                          pool.map(lambda p: measure(os.path.join(SOUNDS, p)), recordings + others)))
    mean = 0.0
    for what, names in (("words", words), ("captions", captions)):
        if not names:
            continue
        spoken = sorted((levels[w][0], w) for w in names)
        lo, hi = spoken[0], spoken[-1]
        average = sum(l for l, _ in spoken) / len(spoken)
        mean = mean or average
        peak = max(levels[w][1] for w in names)
        print(f"{what}: {len(names)}, loudness {lo[0]:.1f} ({lo[1]}) to {hi[0]:.1f} LUFS ({hi[1]}), "
              f"spread {hi[0] - lo[0]:.1f} dB, mean {average:.1f} LUFS; highest true peak {peak:.1f} dBTP")
    for name in others:
        lufs, tp = levels[name]
        heard = lufs + (db(MUSIC_PLAYBACK_VOLUME) if name.startswith("dufus") else 0.0)
        print(f"{name}: {lufs:.1f} LUFS, true peak {tp:.1f} dBTP, as heard {mean - heard:.1f} dB under the words")


if __name__ == "__main__":
    if len(sys.argv) > 1:
        sys.exit(__doc__)
    report()
