#!/usr/bin/python3
"""Draw the twelve Zodiac cards: the sign's creature on a disc of the sign's colour, with the
sign's symbol as a badge.

    make_zodiac.py [SLUG ...]      (all when none)

The creatures come from Fluent Emoji Flat (MIT licence, Copyright (c) Microsoft Corporation),
Cancer's crab and Leo's lion from Noto Emoji, Sagittarius' centaur is drawn here, and the
symbol badges come from Noto Emoji (Apache License 2.0, Copyright Google Inc.), read from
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


def centaur():
    """The archer of Sagittarius: a centaur, horse below and child above, shooting an arrow up
    and to the right like the arrow of the sign."""
    horse, dark, hoof, skin, hair = "#b0703a", "#8a5428", "#4a2c16", "#eebfaa", "#3b2a20"

    def leg(d, colour=horse):
        return (f'<path fill="none" stroke="{colour}" stroke-width="1.7" stroke-linecap="round" '
                f'stroke-linejoin="round" d="{d}"/>')
    legs = (leg("M9.4 19.6l-1 3.4l.6 3.2", dark) + leg("M17.2 19.8l.6 3.2l-.4 3", dark)
            + leg("M11 20l.2 3.4l-.4 2.8") + leg("M18.8 19.8l1.4 2.8l-.2 3.2"))
    hooves = "".join(f'<rect fill="{hoof}" x="{x}" y="25.6" width="2" height="1.1" rx=".4"/>'
                     for x in (8, 9.8, 16.4, 19))
    tail = ('<path fill="none" stroke="#5a3420" stroke-width="1.5" stroke-linecap="round" '
            'd="M7.8 16.4c-2 .8-2.6 3.2-2 5.6"/>')
    body = f'<ellipse fill="{horse}" cx="13.6" cy="17.6" rx="6.6" ry="3.3"/>'
    torso = f'<path fill="#e5483b" d="M16.4 16.6l1.2-6.4c.2-1 1-1.6 2-1.6h.4c1 0 1.7.9 1.5 1.9l-1.3 6.9z"/>'
    head = (f'<circle fill="{skin}" cx="20.2" cy="6.2" r="2.2"/>'
            f'<path fill="{hair}" d="M18 6.2c-.2-1.8 1-3.1 2.6-3.1c1.2 0 2 .6 2.2 1.6c-1.2-.2-2.4.2-3 1.2c-.4.7-1 .8-1.8.3z"/>'
            f'<circle fill="{hair}" cx="21.3" cy="6.2" r=".35"/>')
    arms = ('<path fill="none" stroke="#e5483b" stroke-width="1.4" stroke-linecap="round" d="M20.4 10.4l3.4-2.2"/>'
            f'<path fill="none" stroke="{skin}" stroke-width="1.2" stroke-linecap="round" d="M23.8 8.2l2.2-1.4"/>'
            f'<path fill="none" stroke="{skin}" stroke-width="1.2" stroke-linecap="round" d="M20 10.6l-1.4-1.2l1.8-1.4"/>')
    bow = ('<path fill="none" stroke="#8a5a2c" stroke-width="1" stroke-linecap="round" '
           'd="M23.6 2.8c2.6.6 4.4 3.6 3.8 7.4"/>'
           '<path fill="none" stroke="#f4f1e8" stroke-width=".35" d="M23.6 2.8l-3.2 5.2l7 2.2"/>')
    arrow = ('<path fill="none" stroke="#5a3420" stroke-width=".5" stroke-linecap="round" d="M20.4 8l9-4.6"/>'
             '<path fill="#9aa0aa" d="M30.4 2.9l-2.3.2l1 1.9z"/>'
             '<path fill="#f8312f" d="M20.4 8l-.9-1.4l1.4.2zm0 0l-.3 1.6l1.1-.8z"/>')
    return ('<g transform="translate(1.2 2.4) scale(.88)">'
            + tail + legs + hooves + body + torso + head + arms + bow + arrow + '</g>')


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
    # Cancer, Leo and Sagittarius are not the crab, lion and bow of the Animal and Sport cards
    if slug == "cancer":
        return place("noto", "crab", 4.5, 4.5, 21)
    if slug == "leo":
        return place("noto", "lion", 5, 4.5, 20)
    if slug == "virgo":
        return (place(F, "sheaf-of-rice", 15.5, 6.5, 12)
                + place(F, "woman-medium-light", 3.5, 7, 15))
    if slug == "libra":
        return place(F, "balance-scale", 4.5, 4.5, 21)
    if slug == "scorpio":
        return place(F, "scorpion", 4.5, 4.5, 21)
    if slug == "sagittarius":
        return centaur()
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
