#!/usr/bin/python3
"""Makes the app's two font files from Andika (Debian's fonts-sil-andika): only the glyphs of
printable ASCII and of every other character the app can show, with their kerning, hinting and
the font's copyright and licence entries, in a twentieth of the size.

What the app can show: the texts of the scene and template files, the string literals of the
app's and the engine's code (screen texts, card words, share texts), the short form of
resources/LICENSES.md that the credits panel shows, and the card words of cards.tsv. The content
check (tests/content/) fails when one of them has a character the fonts lack; run this again
(`make assets`) after adding one.

Andika's licence reserves its name, and a subset is a modified version, so the files are named
"Flashcards Sans" (resources/Fonts/FlashcardsSans-{Regular,Bold}.ttf); the licence text stays
beside them as Fonts/OFL.txt. A rerun writes the same files.
"""
import json
import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent
RESOURCES = ROOT / "resources"
SOURCE = pathlib.Path("/usr/share/fonts/truetype/andika")
FAMILY = "Flashcards Sans"
FACES = {"Regular": "Andika-Regular.ttf", "Bold": "Andika-Bold.ttf"}


def json_strings(value, out):
    if isinstance(value, str):
        out.append(value)
    elif isinstance(value, dict):
        for key, item in value.items():
            json_strings(key, out)
            json_strings(item, out)
    elif isinstance(value, list):
        for item in value:
            json_strings(item, out)


def licence_short_form(markdown):
    lines, inside = [], False
    for line in markdown.splitlines():
        text = line.strip()
        if text.startswith("#"):
            if inside:
                break
            inside = text.lstrip("#").strip() == "Short form"
        elif inside:
            lines.append(text)
    return "\n".join(lines)


def shown_characters():
    texts = []
    for folder in ("Scenes", "Prefabs", "prefabs"):
        for path in sorted((RESOURCES / folder).glob("*.json")):
            json_strings(json.loads(path.read_text(encoding="utf-8")), texts)
    # Whole source files, comments and all: a little more than the literals the check reads.
    for folder in (ROOT / "app", ROOT / "engine" / "src"):
        for path in sorted(folder.rglob("*")):
            if path.suffix in (".cpp", ".h"):
                source = path.read_text(encoding="utf-8")
                texts.append(source)
                # \uXXXX escapes in literals stand for the characters they name.
                texts.extend(chr(int(source[i + 2:i + 6], 16)) for i in range(len(source))
                             if source.startswith("\\u", i) and all(
                                 c in "0123456789abcdefABCDEF" for c in source[i + 2:i + 6]))
    texts.append(licence_short_form((RESOURCES / "LICENSES.md").read_text(encoding="utf-8")))
    for row in (HERE / "cards.tsv").read_text(encoding="utf-8").splitlines():
        if row and not row.startswith("#"):
            texts.append(row.split("\t")[1] if "\t" in row else row)
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for text in texts:
        chars.update(ch for ch in text if ch.isprintable() and ch != "\ufeff")
    return sorted(chars)


def rename(font, style):
    """Gives the subset its own family name in every name record that carries one."""
    full = f"{FAMILY} {style}" if style != "Regular" else FAMILY
    postscript = f"{FAMILY.replace(' ', '')}-{style}"
    names = font["name"]
    for record in list(names.names):
        if record.nameID in (1, 16):
            names.setName(FAMILY, record.nameID, record.platformID, record.platEncID, record.langID)
        elif record.nameID in (2, 17):
            names.setName(style, record.nameID, record.platformID, record.platEncID, record.langID)
        elif record.nameID == 3:
            names.setName(f"{postscript}: subset for English Flashcards", 3, record.platformID,
                          record.platEncID, record.langID)
        elif record.nameID == 4:
            names.setName(full, 4, record.platformID, record.platEncID, record.langID)
        elif record.nameID == 6:
            names.setName(postscript, 6, record.platformID, record.platEncID, record.langID)
        elif record.nameID not in (0, 5, 7, 8, 9, 11, 12, 13, 14):
            # Descriptions, sample texts and the like may name the original: dropped.
            names.removeNames(nameID=record.nameID)
    # Nothing left may carry the reserved name, except the copyright and licence notices, which
    # are kept word for word.
    for record in names.names:
        if record.nameID not in (0, 13, 14, 7) and "Andika" in record.toUnicode():
            raise SystemExit(f"subset_fonts: name {record.nameID} still reads {record.toUnicode()!r}")


def main():
    chars = shown_characters()
    options = subset.Options()
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True  # a missing character shows as a box, not as nothing
    options.drop_tables += ["Silt", "Silf", "Glat", "Gloc", "Feat", "Sill"]
    # No timestamps, so a rerun writes the same bytes.
    options.recalc_timestamp = False
    target = RESOURCES / "Fonts"
    for style, source in FACES.items():
        font = TTFont(str(SOURCE / source), recalcTimestamp=False)
        subsetter = subset.Subsetter(options)
        subsetter.populate(unicodes=[ord(c) for c in chars])
        subsetter.subset(font)
        rename(font, style)
        out = target / f"{FAMILY.replace(' ', '')}-{style}.ttf"
        font.save(str(out))
        print(f"fonts: {out.relative_to(ROOT)}: {out.stat().st_size} bytes, {len(chars)} characters")
    for old in FACES.values():
        (target / old).unlink(missing_ok=True)


if __name__ == "__main__":
    sys.exit(main())
