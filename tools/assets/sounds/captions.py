#!/usr/bin/env python3
"""The captions the app reads aloud, each with the text the voice is given and its file name.

    captions.py          prints them: caption, say text, file (resources/Sounds/Captions/<slug>.ogg)

They are gathered where the app has them, so that a new button brings its caption along:
- every scene and template file under resources/: the caption of each button (its "caption"
  field, else the text of its first label) and each heading (a label outside the buttons, of at
  most four words: the long sentences of the panels are not read);
- the app's own texts: the captions of the home tiles (state/DBFlashcardsMenu.cpp), each also
  with the stars it can show ("Animal, two stars of three", screens/UIFlashcardMenu.cpp), and the
  titles and the practise button of the result panel (screens/UIQuizGameEnd.cpp), that for each
  number of cards a practice round can ask (state/CardMemory.h);
- captions.tsv beside this folder: the captions of the engine's own overlays (the share sheet,
  the grown-ups' question, the ads), which are made in code, and the say texts where the caption
  alone comes out wrong.
A caption without a letter (the numbers of the grown-ups' sum, a sign such as "X") is not read.
Captions that differ only in case and punctuation ("Rate Us", "Rate us!") share one recording,
as the app finds it by the same file name.
"""
import glob
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.dirname(HERE)
ROOT = os.path.dirname(os.path.dirname(ASSETS))
RESOURCES = os.path.join(ROOT, "resources")
TABLE = os.path.join(ASSETS, "captions.tsv")
MENU = os.path.join(ROOT, "app", "state", "DBFlashcardsMenu.cpp")
RESULT = os.path.join(ROOT, "app", "screens", "UIQuizGameEnd.cpp")
TILE = os.path.join(ROOT, "app", "screens", "UIFlashcardMenu.cpp")
MEMORY = os.path.join(ROOT, "app", "state", "CardMemory.h")
FOLDER = "Captions"
MAX_HEADING_WORDS = 4


def slug(caption):
    """'Start the Quiz!' -> 'start-the-quiz', as the app names the recording (ReadAloud::CaptionPath)."""
    return "-".join(re.findall(r"[a-z0-9]+", caption.lower()))


def readable(caption):
    return bool(re.search(r"[A-Za-z]", caption))


def _components(obj, kind):
    return [c for c in obj.get("components", []) if c.get("type") == kind]


def _first_label(obj):
    for text in _components(obj, "Text"):
        if text.get("text"):
            return text["text"]
    for child in obj.get("children", []):
        found = _first_label(child)
        if found:
            return found
    return ""


def _from_tree(obj, found, where):
    buttons = _components(obj, "Button")
    if buttons:
        caption = buttons[0].get("caption") or _first_label(obj)
        if caption:
            found.setdefault(caption, where)
        return  # what else a button shows (its state) is not its caption
    for text in _components(obj, "Text"):
        heading = text.get("text", "")
        if heading and len(heading.split()) <= MAX_HEADING_WORDS:
            found.setdefault(heading, where)
    for child in obj.get("children", []):
        _from_tree(child, found, where)


def from_scene_files(found):
    files = sorted(glob.glob(os.path.join(RESOURCES, "Scenes", "*.json")) +
                   glob.glob(os.path.join(RESOURCES, "Prefabs", "*.json")) +
                   glob.glob(os.path.join(RESOURCES, "prefabs", "*.json")))
    for path in files:
        with open(path) as f:
            data = json.load(f)
        roots = data["objects"] if "objects" in data else [data]
        for root in roots:
            _from_tree(root, found, os.path.relpath(path, ROOT))


def from_app_texts(found):
    with open(MENU) as f:
        menu = re.findall(r'\{"Flashcards/[^"]+",\s*"([^"]+)"\}', f.read())
    if len(menu) != 10:
        sys.exit(f"captions: expected the ten tile captions in {os.path.relpath(MENU, ROOT)}, found {len(menu)}")
    with open(TILE) as f:
        said = re.search(r"said\{([^}]*)\}", f.read())
    stars = [phrase for phrase in re.findall(r'"([^"]*)"', said.group(1)) if phrase] if said else []
    if len(stars) != 3:
        sys.exit(f"captions: expected the three star phrases in {os.path.relpath(TILE, ROOT)}, found {len(stars)}")
    for caption in menu:
        found.setdefault(caption, os.path.relpath(MENU, ROOT))
        for phrase in stars:
            found.setdefault(f"{caption}, {phrase}", os.path.relpath(TILE, ROOT))
    with open(RESULT) as f:
        source = f.read()
    body = re.search(r"UIQuizGameEnd::TitleText\(.*?\n}\n", source, re.S)
    titles = re.findall(r'return "([^"]+)";', body.group(0)) if body else []
    if not titles:
        sys.exit(f"captions: no result titles found in {os.path.relpath(RESULT, ROOT)}")
    for caption in titles:
        found.setdefault(caption, os.path.relpath(RESULT, ROOT))
    practise = re.search(r'UIQuizGameEnd::PractiseText\(.*?return "([^"]+)" \+ std::to_string\(count\) \+ "([^"]+)";',
                         source, re.S)
    with open(MEMORY) as f:
        most = re.search(r"PRACTICE_MAX = (\d+);", f.read())
    if not practise or not most:
        sys.exit(f"captions: no practise button caption found in {os.path.relpath(RESULT, ROOT)}")
    for count in range(1, int(most.group(1)) + 1):
        found.setdefault(f"{practise.group(1)}{count}{practise.group(2)}", os.path.relpath(RESULT, ROOT))


def read_table():
    """{caption: say text ('' for the caption itself)} from captions.tsv."""
    table = {}
    with open(TABLE) as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            cells = line.split("\t")
            if len(cells) > 2 or not cells[0]:
                sys.exit(f"captions.tsv:{number}: expected CAPTION[<tab>SAY], got {line!r}")
            table[cells[0]] = cells[1] if len(cells) == 2 else ""
    return table


def captions():
    """[(caption, say, slug)], one per recording, sorted by file name."""
    found = {}
    from_scene_files(found)
    from_app_texts(found)
    table = read_table()
    for caption in table:
        found.setdefault(caption, os.path.relpath(TABLE, ROOT))
    by_slug = {}
    for caption in sorted(found):
        if not readable(caption):
            continue
        say = table.get(caption) or caption
        # "Fruit & Vegetable, one star of three" is said as its tile's caption is.
        for start, start_say in table.items():
            if start_say and caption.startswith(start + ", ") and caption not in table:
                say = start_say + caption[len(start):]
        if any(c in say for c in '"\\;()'):
            sys.exit(f"captions: unusable characters in {say!r}")
        by_slug.setdefault(slug(caption), (caption, say))
    return [(caption, say, name) for name, (caption, say) in sorted(by_slug.items())]


def main():
    for caption, say, name in captions():
        print(f"{caption}\t{say}\t{FOLDER}/{name}.ogg")


if __name__ == "__main__":
    main()
