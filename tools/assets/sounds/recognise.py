#!/usr/bin/env python3
"""Listens to the card recordings by proxy: a speech recogniser (pocketsphinx with its US English
model) picks each recording's word from a closed set, once among the words of the card's own
category and once among all the words of the catalogue, and then hears it with an open
vocabulary (the model's general English language model and its whole dictionary), as a listener
who does not know the words of the app would. Prints every recording heard as another word (or
as nothing), the three rates of each category, and the three rates of all the cards.

    recognise.py [--min-category PCT] [--min-all PCT] [--min-open PCT] [--sounds DIR] [FOLDER ...]
    recognise.py --captions [--min-all PCT] [--sounds DIR]

With --captions it listens to the captions the app reads aloud (captions.py) instead, each picked
among all the captions. With a minimum given, exits with status 1 when a rate falls under it.
--sounds listens to the recordings under DIR in place of resources/Sounds/. The recogniser's
dictionary has the reference pronunciations of its own model; a word it does not know is spelled
out by the voice's lexicon (with lexicon.txt), so the proxy never learns how our voice
mispronounces a word. In the open vocabulary a word the model's dictionary lacks cannot be heard
and counts as missed; a compound heard in parts ("clown fish") and a word heard as another
spelling of its very sounds (a homophone: "made" for "maid") count as heard.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

import speak

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.dirname(HERE)
ROOT = os.path.dirname(os.path.dirname(ASSETS))
TABLE = os.path.join(ASSETS, "cards.tsv")
SOUNDS = os.path.join(ROOT, "resources", "Sounds")

MODEL = "/usr/share/pocketsphinx/model/en-us"
HMM = os.path.join(MODEL, "en-us")
CMUDICT = os.path.join(MODEL, "cmudict-en-us.dict")
OPEN_LM = os.path.join(MODEL, "en-us.lm.bin")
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
        entries.update(synthesiser_pronunciations(missing))
    unknown = sorted(tokens - set(entries))
    if unknown:
        sys.exit(f"recognise: no pronunciation for {', '.join(unknown)}")
    with open(path, "w") as f:
        for token in sorted(entries):
            for i, phones in enumerate(entries[token]):
                f.write(f"{token}{'' if i == 0 else f'({i + 1})'} {phones}\n")


def synthesiser_pronunciations(words):
    """{word: [phones]} as the voice says them (its lexicon with lexicon.txt), in the model's phones."""
    with tempfile.TemporaryDirectory(prefix="recognise-lex-") as tmp:
        addenda = os.path.join(tmp, "lexicon.lex")
        speak.write_addenda(addenda)
        found = {}
        for word in words:
            phones = [p for p in speak.flite(speak.VOICE, addenda, "-ps", "-t", word, "none").split() if p != "pau"]
            # The voice's phones are the model's, except its reduced vowel "ax", which the model writes "ah".
            found[word] = [" ".join("AH" if p == "ax" else p.upper() for p in phones)]
    return found


def grammar(words, path):
    alternatives = " | ".join(sorted({phrase(w) for w in words}))
    with open(path, "w") as f:
        f.write(f"#JSGF V1.0;\ngrammar words;\npublic <word> = {alternatives};\n")


def decode(names, gram, dic, tmp, tag):
    """Runs the recogniser over the prepared recordings, with the grammar `gram` (or, when it is
    None, the open vocabulary); returns {name: heard phrase}."""
    ctl, hyp = os.path.join(tmp, f"{tag}.ctl"), os.path.join(tmp, f"{tag}.hyp")
    with open(ctl, "w") as f:
        f.write("".join(f"{n}\n" for n in names))
    language = ["-jsgf", gram, "-dict", dic] if gram else ["-lm", OPEN_LM, "-dict", CMUDICT]
    subprocess.run(["pocketsphinx_batch", "-hmm", HMM, *language,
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


def check_captions(min_all, sounds):
    """Each caption's recording picked among all the captions; exits 1 under min_all percent."""
    import captions
    chosen = [(caption, caption_phrase(say), slug) for caption, say, slug in captions.captions()]
    folder = os.path.join(sounds, captions.FOLDER)
    missing = [f"{slug}.ogg" for _, _, slug in chosen if not os.path.isfile(os.path.join(folder, f"{slug}.ogg"))]
    if missing:
        sys.exit(f"recognise: no recording {', '.join(missing)} in {folder}")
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


def pronunciations(words, lexicon):
    """Every way the dictionary `lexicon` ({word: [phones]}) says the words one after the other."""
    ways = [""]
    for w in words:
        ways = [f"{way} {phones}".strip() for way in ways for phones in lexicon.get(w, [])][:64]
    return set(ways)


def heard_as(heard, word, lexicon):
    """Whether the open vocabulary heard the word: its letters, however the words are split
    ("clown fish"), or another spelling of the same sounds ("raccoon", "made" for "maid")."""
    words = [re.sub(r"\(\d+\)", "", w) for w in heard.lower().split()]
    if "".join(re.sub(r"[^a-z]", "", w) for w in words) == re.sub(r"[^a-z]", "", word.lower()):
        return True
    return bool(words) and bool(pronunciations(words, lexicon) & pronunciations(phrase(word).split(), lexicon))


def read_dictionary(path):
    """{word: [phones, ...]} of a dictionary file in the model's notation."""
    entries = {}
    with open(path) as f:
        for line in f:
            head, _, phones = line.strip().partition(" ")
            entries.setdefault(re.sub(r"\(\d+\)$", "", head), []).append(" ".join(phones.split()))
    return entries


def percent(hits, n):
    return f"{hits}/{n} ({100.0 * hits / n:.1f} %)"


def check_words(chosen, cards, sounds):
    """Decodes the chosen cards' recordings three ways; returns the three rates in percent."""
    tokens = {t for _, _, w, _ in cards for t in phrase(w).split()}
    name_of = {(folder, slug): f"{folder}_{slug}" for _, folder, _, slug in chosen}
    missing = [f"{folder}/{slug}.ogg" for _, folder, _, slug in chosen
               if not os.path.isfile(os.path.join(sounds, folder, f"{slug}.ogg"))]
    if missing:
        sys.exit(f"recognise: no recording {', '.join(missing)} in {sounds}")
    with tempfile.TemporaryDirectory(prefix="recognise-") as tmp:
        dic = os.path.join(tmp, "words.dict")
        dictionary(tokens, dic)
        lexicon = {**read_dictionary(CMUDICT), **read_dictionary(dic)}
        with ThreadPoolExecutor(os.cpu_count() or 2) as pool:
            for done in [pool.submit(prepare, os.path.join(sounds, folder, f"{slug}.ogg"),
                                     os.path.join(tmp, f"{name_of[(folder, slug)]}.raw"))
                         for _, folder, _, slug in chosen]:
                done.result()
        categories = sorted({c[0] for c in chosen})
        names = {category: [name_of[(c[1], c[3])] for c in chosen if c[0] == category] for category in categories}
        jobs = {}
        with ThreadPoolExecutor(min(8, os.cpu_count() or 2)) as pool:
            all_gram = os.path.join(tmp, "all.gram")
            grammar([w for _, _, w, _ in cards], all_gram)
            for category in categories:
                gram = os.path.join(tmp, f"cat{category}.gram")
                grammar([w for c, _, w, _ in cards if c == category], gram)
                jobs[("cat", category)] = pool.submit(decode, names[category], gram, dic, tmp, f"cat{category}")
                jobs[("all", category)] = pool.submit(decode, names[category], all_gram, dic, tmp, f"all{category}")
                jobs[("open", category)] = pool.submit(decode, names[category], None, None, tmp, f"open{category}")
        heard = {way: {} for way in ("cat", "all", "open")}
        for (way, _), job in jobs.items():
            heard[way].update(job.result())

    hits = {(way, category): 0 for way in heard for category in categories}
    for category, folder, word, slug in chosen:
        name = name_of[(folder, slug)]
        got = {way: heard[way].get(name, "") for way in heard}
        right = {"cat": got["cat"] == phrase(word), "all": got["all"] == phrase(word),
                 "open": heard_as(got["open"], word, lexicon)}
        for way in heard:
            hits[(way, category)] += right[way]
        if not all(right.values()):
            print(f"  {folder}/{word}: heard {got['cat'] or '(nothing)'!r} in its category, "
                  f"{got['all'] or '(nothing)'!r} among all words, {got['open'] or '(nothing)'!r} in open vocabulary")
    folder_of = {c[0]: c[1] for c in chosen}
    for category in categories:
        n = len(names[category])
        print(f"recognise: {folder_of[category]}: {percent(hits[('cat', category)], n)} within the category, "
              f"{percent(hits[('all', category)], n)} among all words, {percent(hits[('open', category)], n)} "
              "in open vocabulary")
    n = len(chosen)
    total = {way: sum(hits[(way, c)] for c in categories) for way in heard}
    print(f"recognise: {percent(total['cat'], n)} recognised within their category, "
          f"{percent(total['all'], n)} among all {len({phrase(c[2]) for c in cards})} words, "
          f"{percent(total['open'], n)} in open vocabulary")
    return {way: 100.0 * total[way] / n for way in heard}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--captions", action="store_true")
    parser.add_argument("--min-category", type=float)
    parser.add_argument("--min-all", type=float)
    parser.add_argument("--min-open", type=float)
    parser.add_argument("--sounds", default=SOUNDS)
    parser.add_argument("folders", nargs="*")
    args = parser.parse_args()
    if args.captions:
        check_captions(args.min_all, args.sounds)
        return

    cards = read_cards()
    chosen = [c for c in cards if not args.folders or c[1] in args.folders]
    if not chosen:
        sys.exit("recognise: no cards selected")
    rates = check_words(chosen, cards, args.sounds)
    minimum = {"cat": args.min_category, "all": args.min_all, "open": args.min_open}
    if any(m is not None and rates[way] < m for way, m in minimum.items()):
        sys.exit(1)


if __name__ == "__main__":
    main()
