"""The SVG shapes our own card drawings are made of, shared by the art scripts of each folder.

Each function returns one SVG element as text; `extra` adds attributes as written.
"""
import os


def P(fill, d, extra=""):
    return f'<path fill="{fill}" d="{d}"{extra}/>'


def S(color, d, width, extra=""):
    """A stroked line."""
    return (f'<path fill="none" stroke="{color}" stroke-width="{width}" stroke-linecap="round" '
            f'stroke-linejoin="round" d="{d}"{extra}/>')


def C(fill, cx, cy, r, extra=""):
    return f'<circle fill="{fill}" cx="{cx}" cy="{cy}" r="{r}"{extra}/>'


def R(fill, x, y, w, h, rx=0, extra=""):
    return f'<rect fill="{fill}" x="{x}" y="{y}" width="{w}" height="{h}" rx="{rx}"{extra}/>'


def E(fill, cx, cy, rx, ry, extra=""):
    return f'<ellipse fill="{fill}" cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}"{extra}/>'


def G(inner, transform="", extra=""):
    t = f' transform="{transform}"' if transform else ""
    return f"<g{t}{extra}>{inner}</g>"


def write_cards(cards, argv, folder):
    """Writes <slug>.svg into folder for each slug named in argv[1:], or for every card when none."""
    for slug in argv[1:] or sorted(cards):
        with open(os.path.join(folder, slug + ".svg"), "w", encoding="utf-8") as out:
            out.write(cards[slug]())
