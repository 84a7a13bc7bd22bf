#!/usr/bin/python3
"""Draws the app icon: a white picture card with an apple and the letters "ABC", leaning on a
second card, on the orange of the app's header, in the flat colours of the cards.

Writes data/icons/<app id>.svg (the letters are outlines taken from the app's bold font, so the
icon looks the same on a system without it) and renders it to the PNG sizes of the desktop's
icon theme, data/icons/<size>x<size>/<app id>.png. A rerun writes the same files.

Needs Debian's fonttools (python3-fonttools), rsvg-convert (librsvg2-bin) and optipng.
"""
import pathlib
import re
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent / "art"))
from svgshapes import C, G, P, R  # noqa: E402

from fontTools.pens.svgPathPen import SVGPathPen  # noqa: E402
from fontTools.pens.transformPen import TransformPen  # noqa: E402
from fontTools.ttLib import TTFont  # noqa: E402

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent
APP_ID = "org.englishflashcards.Flashcards"
OUT = ROOT / "data" / "icons"
NUMBER = re.compile(r"-?\d+(?:\.\d+)?(?:e-?\d+)?")
SIZES = (16, 32, 48, 64, 128, 256, 512)
# The full font the app's subset is made from (fonts-sil-andika).
BOLD_FONT = pathlib.Path("/usr/share/fonts/truetype/andika/Andika-Bold.ttf")

ORANGE = "#FF8C42"   # the header
TEAL = "#2EC4B6"     # the buttons
CARD = "#FFFFFF"
SHADOW = "#3A3350"   # the text colour, faint, as the cards' shadow
INK = "#3A3350"


def letters(text, font_path, x_centre, baseline, height):
    """The outline of `text` in the font, `height` units tall for a capital, centred on x_centre."""
    font = TTFont(str(font_path))
    glyphs = font.getGlyphSet()
    cmap = font.getBestCmap()
    cap = font["OS/2"].sCapHeight or font["head"].unitsPerEm * 0.7
    scale = height / cap
    names = [cmap[ord(ch)] for ch in text]
    width = sum(glyphs[n].width for n in names) * scale
    x = x_centre - width / 2
    paths = []
    for name in names:
        pen = SVGPathPen(glyphs)
        # Font units grow upwards; SVG's grow downwards.
        glyphs[name].draw(TransformPen(pen, (scale, 0, 0, -scale, x, baseline)))
        paths.append(pen.getCommands())
        x += glyphs[name].width * scale
    # Coordinates rounded to 0.01 keep the file small and the same from run to run.
    return " ".join(round_numbers(p) for p in paths)


def round_numbers(commands):
    return NUMBER.sub(lambda m: f"{float(m.group()):.2f}".rstrip("0").rstrip("."), commands)


def apple(cx, cy, r):
    body = (f"M{cx} {cy - r * 0.62} C{cx - r * 0.35} {cy - r * 0.95} {cx - r * 1.05} {cy - r * 0.85} "
            f"{cx - r * 1.05} {cy - r * 0.05} C{cx - r * 1.05} {cy + r * 0.75} {cx - r * 0.5} {cy + r * 1.05} "
            f"{cx - r * 0.22} {cy + r * 0.98} C{cx - r * 0.08} {cy + r * 0.95} {cx + r * 0.08} {cy + r * 0.95} "
            f"{cx + r * 0.22} {cy + r * 0.98} C{cx + r * 0.5} {cy + r * 1.05} {cx + r * 1.05} {cy + r * 0.75} "
            f"{cx + r * 1.05} {cy - r * 0.05} C{cx + r * 1.05} {cy - r * 0.85} {cx + r * 0.35} {cy - r * 0.95} "
            f"{cx} {cy - r * 0.62}Z")
    stem = f"M{cx - r * 0.06} {cy - r * 0.6} Q{cx - r * 0.02} {cy - r * 0.95} {cx + r * 0.16} {cy - r * 1.12}"
    leaf = (f"M{cx + r * 0.05} {cy - r * 0.78} C{cx + r * 0.2} {cy - r * 1.2} {cx + r * 0.65} {cy - r * 1.25} "
            f"{cx + r * 0.8} {cy - r * 1.1} C{cx + r * 0.6} {cy - r * 0.75} {cx + r * 0.25} {cy - r * 0.7} "
            f"{cx + r * 0.05} {cy - r * 0.78}Z")
    shine = f"M{cx - r * 0.72} {cy - r * 0.2} Q{cx - r * 0.7} {cy - r * 0.55} {cx - r * 0.42} {cy - r * 0.62}"
    return "".join([
        P("#F8312F", body),
        P("none", stem, f' stroke="#7D4533" stroke-width="{r * 0.12:.2f}" stroke-linecap="round"'),
        P("#00D26A", leaf),
        P("none", shine, f' stroke="#FFFFFF" stroke-opacity="0.55" stroke-width="{r * 0.12:.2f}" '
                         'stroke-linecap="round"'),
    ])


def icon_svg():
    back_card = G(R(SHADOW, 70, 46, 132, 172, 18, ' opacity="0.18"') + R(TEAL, 66, 40, 132, 172, 18),
                  "rotate(12 132 126)")
    front_card = G(
        R(SHADOW, 58, 58, 132, 172, 18, ' opacity="0.22"')
        + R(CARD, 54, 52, 132, 172, 18)
        + apple(120, 118, 38)
        + P(INK, letters("ABC", BOLD_FONT, 120, 203, 34)),
        "rotate(-7 120 138)")
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">\n'
            f'<title>English Flashcards</title>\n'
            f'{R(ORANGE, 8, 8, 240, 240, 52)}\n{back_card}\n{front_card}\n</svg>\n')


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    svg = OUT / f"{APP_ID}.svg"
    svg.write_text(icon_svg())
    for size in SIZES:
        png = OUT / f"{size}x{size}" / f"{APP_ID}.png"
        png.parent.mkdir(parents=True, exist_ok=True)
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", str(png), str(svg)], check=True)
        subprocess.run(["optipng", "-quiet", "-o2", "-strip", "all", str(png)], check=True)
    print(f"icon: {svg.relative_to(ROOT)} and {len(SIZES)} PNG sizes")


if __name__ == "__main__":
    main()
