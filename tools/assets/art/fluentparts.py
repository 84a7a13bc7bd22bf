"""Parts of Fluent Emoji Flat (MIT licence, Copyright (c) Microsoft Corporation) for our own
card drawings, read from the icon set that fetch_icons.sh puts under tools/assets/.cache.

Every emoji is drawn on a 32x32 grid; `icon` places one, scaled, anywhere on a drawing.
"""
import json
import os
import re

from svgshapes import G

ICONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".cache", "node_modules",
                     "@iconify-json", "fluent-emoji-flat", "icons.json")

_icons = None


def fluent(name):
    """Body of a Fluent Emoji Flat icon (32x32), aliases followed, its outer group unwrapped."""
    global _icons
    if _icons is None:
        with open(ICONS, encoding="utf-8") as f:
            _icons = json.load(f)
    for _ in range(10):
        if name in _icons["icons"]:
            break
        name = _icons["aliases"][name]["parent"]
    body = _icons["icons"][name]["body"]
    m = re.fullmatch(r'<g fill="none">(.*)</g>', body, re.S)
    return m.group(1) if m else body


def paths(body):
    """The <path/> elements of an icon body, in drawing order."""
    return re.findall(r"<path\b[^>]*/>", body)


def icon(name, x, y, size, rotate=0, mirror=False):
    """A Fluent icon scaled to size x size with its top left at (x, y)."""
    t = f"translate({x} {y}) scale({size / 32:.4f})"
    if mirror:
        t += " translate(32 0) scale(-1 1)"
    if rotate:
        t += f" rotate({rotate} 16 16)"
    return G(fluent(name), t)


def svg(*parts, view="0 0 32 32", credit=True):
    """A whole drawing; credit says in a comment that it reuses Fluent Emoji Flat shapes."""
    note = ("<!-- Parts from Fluent Emoji Flat (MIT, Copyright (c) Microsoft Corporation); the rest"
            " drawn for this app. -->\n" if credit else "<!-- Drawn for this app. -->\n")
    return f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="{view}">\n{note}{"".join(parts)}\n</svg>\n'
