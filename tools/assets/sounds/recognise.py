#!/usr/bin/env python3
"""Listens to the card recordings by proxy: a speech recogniser (pocketsphinx with its US English
model) picks each recording's word from a closed set, once among the words of the card's own
category and once among all the words of the catalogue. Prints every recording heard as another
word (or as nothing) and the two rates.

    recognise.py [--min-category PCT] [--min-all PCT] [FOLDER ...]
    recognise.py --captions [--min-all PCT]

With --captions it listens to the captions the app reads aloud (captions.py) instead, each picked
among all the captions. With a minimum given, exits with status 1 when a rate falls under it. The recogniser's dictionary
has the reference pronunciations of its own model; a word it does not know is spelled out by the
synthesiser's lexicon (with the fixes of lexicon.scm), so the proxy never learns how our voice
mispronounces a word.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.dirname(HERE)
ROOT = os.path.dirname(os.path.dirname(ASSETS))
TABLE = os.path.join(ASSETS, "cards.tsv")
LEXICON = os.path.join(ASSETS, "lexicon.scm")
SOUNDS = os.path.join(ROOT, "resources", "Sounds")

MODEL = "/usr/share/pocketsphinx/model/en-us"
HMM = os.path.join(MODEL, "en-us")
CMUDICT = os.path.join(MODEL, "cmudict-en-us.dict")
VOICE = "voice_cmu_us_slt_arctic_hts"
RATE = 16000          # the acoustic model's rate
PAD_S = 0.3           # silence around each word, as a microphone would hear it


def read_cards():
    """[(category, folder, word, slug)] in catalogue order."""
    with open(TABLE) as f:
        lines = [l.rstrip("\n") for l in f if l.strip() and not l.startswith("#")]
    col = {name: i for i, name in enumerate(lines[0].split("\t"))}
    cards = []
    for line in lines[1:]:
        cells = line.split("\t")
        cards.append((int(cells[col["category"]]), cells[col["folder"]], cells[col["word"]], cells[col["slug"]]))
    return cards


def phrase(word):
    return word.lower()


def dictionary(tokens, path):
    """Writes a pronunciation dictionary of the given tokens: the model's own entries (with all
    their variants), and for the rest the synthesiser's pronunciation in the model's phones."""
    entries = {}
    with open(CMUDICT) as f:
        for line in f:
            head, _, phones = line.strip().partition(" ")
            base = re.sub(r"\(\d+\)$", "", head)
            if base in tokens:
                entries.setdefault(base, []).append(phones.strip())
    missing = sorted(tokens - set(entries))
    if missing:
        entries.update(festival_pronunciations(missing))
    unknown = sorted(tokens - set(entries))
    if unknown:
        sys.exit(f"recognise: no pronunciation for {', '.join(unknown)}")
    with open(path, "w") as f:
        for token in sorted(entries):
            for i, phones in enumerate(entries[token]):
                f.write(f"{token}{'' if i == 0 else f'({i + 1})'} {phones}\n")


def festival_pronunciations(words):
    script = f"({VOICE})\n(load \"{LEXICON}\")\n"
    script += "".join(f'(print (lex.lookup "{w}" nil))\n' for w in words)
    with tempfile.NamedTemporaryFile("w", suffix=".scm", delete=False) as f:
        f.write(script)
    try:
        out = subprocess.run(["festival", "-b", f.name], check=True, capture_output=True, text=True).stdout
    finally:
        os.unlink(f.name)
    found = {}
    for line in out.splitlines():
        m = re.match(r'\("([a-z]+)" \S+ (.*)\)$', line.strip())
        if not m:
            continue
        # The voice's phones are the model's, except its reduced vowel "ax", which the model writes "ah".
        phones = ["AH" if p == "ax" else p.upper() for p in re.findall(r"[a-z]+", m.group(2))]
        found[m.group(1)] = [" ".join(phones)]
    return found


def grammar(words, path):
    alternatives = " | ".join(sorted({phrase(w) for w in words}))
    with open(path, "w") as f:
        f.write(f"#JSGF V1.0;\ngrammar words;\npublic <word> = {alternatives};\n")


def decode(names, gram, dic, tmp, tag):
    """Runs the recogniser over the prepared recordings; returns {name: heard phrase}."""
    ctl, hyp = os.path.join(tmp, f"{tag}.ctl"), os.path.join(tmp, f"{tag}.hyp")
    with open(ctl, "w") as f:
        f.write("".join(f"{n}\n" for n in names))
    subprocess.run(["pocketsphinx_batch", "-hmm", HMM, "-dict", dic, "-jsgf", gram,
                    "-adcin", "yes", "-cepdir", tmp, "-cepext", ".raw", "-samprate", str(RATE),
                    "-ctl", ctl, "-hyp", hyp, "-logfn", os.devnull], check=True)
    heard = {}
    with open(hyp) as f:
        for line in f:
            m = re.match(r"(.*?)\s*\((\S+)(?: -?\d+)?\)$", line.strip())
            if m:
                heard[m.group(2)] = m.group(1).strip()
    return heard


def prepare(src, dst):
    subprocess.run(["sox", "-D", src, "-t", "raw", "-e", "signed", "-b", "16", "-c", "1", "-r", str(RATE), dst,
                    "pad", str(PAD_S), str(PAD_S)], check=True)


def caption_phrase(say):
    return " ".join(re.findall(r"[a-z]+", say.lower()))


def check_captions(min_all):
    """Each caption's recording picked among all the captions; exits 1 under min_all percent."""
    import captions
    chosen = [(caption, caption_phrase(say), slug) for caption, say, slug in captions.captions()]
    folder = os.path.join(SOUNDS, captions.FOLDER)
    missing = [f"{slug}.ogg" for _, _, slug in chosen if not os.path.isfile(os.path.join(folder, f"{slug}.ogg"))]
    if missing:
        sys.exit(f"recognise: no recording {', '.join(missing)} in {os.path.relpath(folder, ROOT)}")
    with tempfile.TemporaryDirectory(prefix="recognise-") as tmp:
        dic = os.path.join(tmp, "captions.dict")
        dictionary({t for _, phrase_, _ in chosen for t in phrase_.split()}, dic)
        gram = os.path.join(tmp, "captions.gram")
        alternatives = " | ".join(sorted({phrase_ for _, phrase_, _ in chosen}))
        with open(gram, "w") as f:
            f.write(f"#JSGF V1.0;\ngrammar captions;\npublic <caption> = {alternatives};\n")
        with ThreadPoolExecutor(os.cpu_count() or 2) as pool:
            for done in [pool.submit(prepare, os.path.join(folder, f"{slug}.ogg"), os.path.join(tmp, f"{slug}.raw"))
                         for _, _, slug in chosen]:
                done.result()
        heard = decode([slug for _, _, slug in chosen], gram, dic, tmp, "captions")
    misses = 0
    for caption, phrase_, slug in chosen:
        if heard.get(slug, "") != phrase_:
            misses += 1
            print(f"  {captions.FOLDER}/{slug} ({caption!r}): heard {heard.get(slug) or '(nothing)'!r}")
    n = len(chosen)
    rate = 100.0 * (n - misses) / n
    print(f"recognise: {n - misses}/{n} ({rate:.1f} %) captions recognised among all the captions")
    if min_all is not None and rate < min_all:
        sys.exit(1)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--captions", action="store_true")
    parser.add_argument("--min-category", type=float)
    parser.add_argument("--min-all", type=float)
    parser.add_argument("folders", nargs="*")
    args = parser.parse_args()
    if args.captions:
        check_captions(args.min_all)
        return

    cards = read_cards()
    chosen = [c for c in cards if not args.folders or c[1] in args.folders]
    if not chosen:
        sys.exit("recognise: no cards selected")
    tokens = {t for _, _, w, _ in cards for t in phrase(w).split()}
    with tempfile.TemporaryDirectory(prefix="recognise-") as tmp:
        dic = os.path.join(tmp, "words.dict")
        dictionary(tokens, dic)
        name_of = {(folder, slug): f"{folder}_{slug}" for _, folder, _, slug in chosen}
        missing = [f"{folder}/{slug}.ogg" for _, folder, _, slug in chosen
                   if not os.path.isfile(os.path.join(SOUNDS, folder, f"{slug}.ogg"))]
        if missing:
            sys.exit(f"recognise: no recording {', '.join(missing)} in {os.path.relpath(SOUNDS, ROOT)}")
        with ThreadPoolExecutor(os.cpu_count() or 2) as pool:
            for done in [pool.submit(prepare, os.path.join(SOUNDS, folder, f"{slug}.ogg"),
                                     os.path.join(tmp, f"{name_of[(folder, slug)]}.raw"))
                         for _, folder, _, slug in chosen]:
                done.result()
        jobs = {}
        with ThreadPoolExecutor(min(8, os.cpu_count() or 2)) as pool:
            all_gram = os.path.join(tmp, "all.gram")
            grammar([w for _, _, w, _ in cards], all_gram)
            jobs["all"] = pool.submit(decode, [name_of[(c[1], c[3])] for c in chosen], all_gram, dic, tmp, "all")
            for category in sorted({c[0] for c in chosen}):
                gram = os.path.join(tmp, f"cat{category}.gram")
                grammar([w for c, _, w, _ in cards if c == category], gram)
                names = [name_of[(c[1], c[3])] for c in chosen if c[0] == category]
                jobs[category] = pool.submit(decode, names, gram, dic, tmp, f"cat{category}")
        heard_all = jobs.pop("all").result()
        heard_cat = {}
        for job in jobs.values():
            heard_cat.update(job.result())

    misses_cat, misses_all = 0, 0
    for category, folder, word, slug in chosen:
        name = name_of[(folder, slug)]
        in_cat, in_all = heard_cat.get(name, ""), heard_all.get(name, "")
        wrong_cat, wrong_all = in_cat != phrase(word), in_all != phrase(word)
        misses_cat += wrong_cat
        misses_all += wrong_all
        if wrong_cat or wrong_all:
            print(f"  {folder}/{word}: heard {in_cat or '(nothing)'!r} in its category, "
                  f"{in_all or '(nothing)'!r} among all words")
    n = len(chosen)
    rate_cat, rate_all = 100.0 * (n - misses_cat) / n, 100.0 * (n - misses_all) / n
    print(f"recognise: {n - misses_cat}/{n} ({rate_cat:.1f} %) recognised within their category, "
          f"{n - misses_all}/{n} ({rate_all:.1f} %) among all {len({phrase(c[2]) for c in cards})} words")
    if (args.min_category is not None and rate_cat < args.min_category) or \
            (args.min_all is not None and rate_all < args.min_all):
        sys.exit(1)


if __name__ == "__main__":
    main()
