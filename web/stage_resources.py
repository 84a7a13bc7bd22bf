#!/usr/bin/env python3
"""Copies the app's resources for the page, with each font cut down to the characters the app
writes (its texts are plain ASCII; Latin-1 and the common typographic marks are kept too).

The cut fonts are modified versions under the SIL Open Font License, whose reserved font names
a modified version may not carry: they are renamed ("Flashcards Sans"), and their licence goes
with them.

    stage_resources.py RESOURCES OUT
"""
import shutil
import sys
from pathlib import Path

from fontTools import subset
from fontTools.ttLib import TTFont

KEPT = list(range(0x20, 0x7F)) + list(range(0xA0, 0x100)) + [
    0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC]
FAMILY = "Flashcards Sans"
# Name records that carry the font's own name (family, unique id, full name, PostScript name,
# typographic family and subfamily, and their variants).
NAME_IDS = {1, 3, 4, 6, 16, 17, 18, 21, 22}


def cut_font(source: Path, target: Path) -> None:
    font = TTFont(source)
    style = "Bold" if "Bold" in source.stem else "Regular"
    options = subset.Options()
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=KEPT)
    subsetter.subset(font)
    names = {1: FAMILY, 3: f"{FAMILY} {style}; web cut", 4: f"{FAMILY} {style}",
             6: f"FlashcardsSans-{style}", 16: FAMILY, 17: style}
    table = font["name"]
    for record in list(table.names):
        if record.nameID in NAME_IDS:
            value = names.get(record.nameID)
            if value is None:
                table.removeNames(nameID=record.nameID)
            else:
                record.string = value
    font.save(target)


def main() -> int:
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    source, out = Path(sys.argv[1]), Path(sys.argv[2])
    if out.exists():
        shutil.rmtree(out)
    for path in sorted(source.rglob("*")):
        target = out / path.relative_to(source)
        if path.is_dir():
            target.mkdir(parents=True, exist_ok=True)
            continue
        target.parent.mkdir(parents=True, exist_ok=True)
        if path.suffix.lower() == ".ttf":
            cut_font(path, target)
        else:
            shutil.copy2(path, target)
    return 0


if __name__ == "__main__":
    sys.exit(main())
