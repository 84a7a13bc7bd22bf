#!/usr/bin/python3
"""Contact sheets for reviewing the card pictures, one per folder.

    contact_sheet.py [--source] [FOLDER ...]

Writes tools/assets/out/sheet-<Folder>.png: every card of the folder (all folders when none
are given) at 150 px, about the size the app shows them, with its word under it, on a light background. A card whose PNG
has not been rendered yet shows as a grey square marked "(missing)". With --source the
picture value from cards.tsv is printed under the word as well.
"""
import argparse
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from render_pictures import HERE, OUT, read_cards  # noqa: E402

SHEETS = os.path.join(HERE, "out")
FONT = "/usr/share/fonts/truetype/andika/Andika-Regular.ttf"
BACKGROUND = "#f6f3ec"
COLUMNS = 8


def escape(label):
    """Label text with ImageMagick's escapes neutralised (a leading @ would read a file)."""
    label = label.replace("\\", "\\\\").replace("%", "%%")
    return (" " + label) if label.startswith("@") else label


def sheet(folder, cards, show_source):
    os.makedirs(SHEETS, exist_ok=True)
    dest = os.path.join(SHEETS, f"sheet-{folder}.png")
    cmd = ["montage", "-background", BACKGROUND, "-fill", "#333333", "-pointsize", "13"]
    if os.path.isfile(FONT):
        cmd += ["-font", FONT]
    for card in cards:
        label = card["word"]
        if show_source:
            label += "\n" + (card["picture"] or "-")
        png = os.path.join(OUT, folder, card["slug"] + ".png")
        if not os.path.isfile(png):
            label += "\n(missing)"
            png = "xc:#cccccc"
        cmd += ["-label", escape(label), png]
    cmd += ["-tile", f"{COLUMNS}x", "-geometry", "150x150+10+8", "-alpha", "remove", dest]
    p = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if p.returncode != 0:
        sys.exit(f"montage failed for {folder}: {p.stderr.decode(errors='replace').strip()}")
    return dest


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("folders", nargs="*", metavar="FOLDER")
    ap.add_argument("--source", action="store_true", help="print the picture value too")
    args = ap.parse_args(argv)
    cards = read_cards()
    folders = list(dict.fromkeys(c["folder"] for c in cards))
    for folder in args.folders:
        if folder not in folders:
            sys.exit(f"no folder {folder!r} in cards.tsv; folders: {' '.join(folders)}")
    for folder in args.folders or folders:
        print(sheet(folder, [c for c in cards if c["folder"] == folder], args.source))


if __name__ == "__main__":
    main()
