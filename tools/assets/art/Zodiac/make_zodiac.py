#!/usr/bin/python3
"""Draw the twelve Zodiac cards: the sign's creature on a disc of the sign's colour, with the
sign's symbol as a badge.

    make_zodiac.py [SLUG ...]      (all when none)

The creatures come from Fluent Emoji Flat (MIT licence, Copyright (c) Microsoft Corporation)
and the symbol badges from Noto Emoji (Apache License 2.0, Copyright Google Inc.), read from
the fetched icon sets. Each SVG is written next to this script as <slug>.svg (32x32 grid).
"""
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SETS = os.path.join(HERE, "..", "..", ".cache", "node_modules", "@iconify-json")
_sets = {}


def body(prefix, name):
    if prefix not in _sets:
        with open(os.path.join(SETS, prefix, "icons.json"), encoding="utf-8") as f:
            _sets[prefix] = json.load(f)
    data = _sets[prefix]
    while name not in data["icons"]:
        name = data["aliases"][name]["parent"]
    icon = data["icons"][name]
    text = icon["body"]
    # ids inside an icon (noto uses <defs> and <use>) get a prefix so two icons never clash
    tag = re.sub(r"\W", "", prefix + name)
    text = re.sub(r'id="([^"]+)"', lambda m: f'id="{tag}{m.group(1)}"', text)
    text = re.sub(r'(href="#|url\(#)([^")]+)', lambda m: f"{m.group(1)}{tag}{m.group(2)}", text)
    return text, icon.get("width", data.get("width", 16))


def place(prefix, name, x, y, size, extra=""):
    text, width = body(prefix, name)
    return f'<g transform="translate({x} {y}) scale({size / width:.5f}){extra}">{text}</g>'


def tint(hex_colour, amount):
    """hex_colour mixed with white; amount 0 keeps the colour, 1 is white."""
    r, g, b = (int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))
    mix = [round(c + (255 - c) * amount) for c in (r, g, b)]
    return "#%02x%02x%02x" % tuple(mix)


# the sign's colour, as on its Noto symbol
COLOURS = {
    "aquarius": "#ab47bc", "aries": "#ef5350", "cancer": "#ffca28", "capricorn": "#7e57c2",
    "gemini": "#ffa726", "leo": "#fce438", "libra": "#66bb6a", "pisces": "#ec407a",
    "sagittarius": "#1976d2", "scorpio": "#26a69a", "taurus": "#ff7043", "virgo": "#9ccc65",
}


def creature(slug):
    F = "fluent-emoji-flat"
    if slug == "aries":
        return place(F, "ram", 4.5, 5, 21)
    if slug == "taurus":
        return place(F, "ox", 4.5, 5, 21)
    if slug == "gemini":
        twin = place(F, "child-medium", 0, 0, 13.5)
        return (f'<g transform="translate(3.2 8.5)">{twin}</g>'
                f'<g transform="translate(13.3 8.5)">{twin}</g>')
    if slug == "cancer":
        return place(F, "crab", 4.5, 4.5, 21)
    if slug == "leo":
        return place(F, "lion", 5, 4.5, 20)
    if slug == "virgo":
        return (place(F, "sheaf-of-rice", 15.5, 6.5, 12)
                + place(F, "woman-medium-light", 3.5, 7, 15))
    if slug == "libra":
        return place(F, "balance-scale", 4.5, 4.5, 21)
    if slug == "scorpio":
        return place(F, "scorpion", 4.5, 4.5, 21)
    if slug == "sagittarius":
        return place(F, "bow-and-arrow", 4.5, 4.5, 21)
    if slug == "capricorn":
        return place(F, "goat", 4.5, 5, 21)
    if slug == "aquarius":
        water = ('<path fill="#00a6ed" d="M17.2 6.6c2.6-.2 4.6 1.4 5 4.4c.4 2.6-.4 5.2.2 8.2h-2c-.6-2.8.2-5.4-.2'
                 '-7.8c-.3-1.8-1.4-2.8-3-2.8z"/>'
                 '<path fill="#50e2ff" d="M18.6 7.4c1.4.4 2.2 1.4 2.4 2.8c-.6-.9-1.4-1.5-2.6-1.8z"/>'
                 '<circle cx="19.2" cy="21.6" r=".8" fill="#00a6ed"/>'
                 '<circle cx="17.4" cy="20" r=".55" fill="#00a6ed"/>'
                 '<circle cx="23.6" cy="20.2" r=".55" fill="#00a6ed"/>')
        return place(F, "amphora", 1.2, 4.8, 19, " rotate(48 16 16)") + water
    if slug == "pisces":
        return (place(F, "tropical-fish", 4.5, 3.5, 13)
                + f'<g transform="translate(32 0) scale(-1 1)">{place(F, "tropical-fish", 6.5, 13, 13)}</g>')
    raise KeyError(slug)


def sign(slug):
    colour = COLOURS[slug]
    disc = (f'<circle cx="16" cy="16" r="15" fill="{tint(colour, .78)}"/>'
            f'<circle cx="16" cy="16" r="14.4" fill="none" stroke="{colour}" stroke-width="1.2"/>')
    badge = (f'<circle cx="25.6" cy="25.6" r="5.9" fill="#ffffff"/>'
             + place("noto", slug, 20.3, 20.3, 10.6))
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 32 32">\n'
            "<!-- Creatures from Fluent Emoji Flat (MIT, Copyright (c) Microsoft Corporation), the"
            " symbol from Noto Emoji (Apache-2.0, Copyright Google Inc.). -->\n"
            f"{disc}{creature(slug)}{badge}\n</svg>\n")


def main(argv):
    for slug in argv[1:] or sorted(COLOURS):
        with open(os.path.join(HERE, slug + ".svg"), "w", encoding="utf-8") as f:
            f.write(sign(slug))


if __name__ == "__main__":
    main(sys.argv)
