#!/usr/bin/python3
"""Draw Food cards that the icon sets show too vaguely.

    make_dishes.py [SLUG ...]      (all when none)

Flat colour drawings in the style of the emoji pictures, some built on Fluent Emoji Flat shapes
(MIT licence, Copyright (c) Microsoft Corporation) read from the fetched icon set. The SVGs are
written next to this script as <slug>.svg.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from fluentparts import fluent, icon, paths, svg  # noqa: E402
from svgshapes import C, E, G, P, R, S, write_cards  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))


def chinese_food():
    """A take-away box opened up, noodles heaped in it and a pair of chopsticks stuck in them."""
    lid, pail, emblem = paths(fluent("takeout-box"))
    flaps = (P("#f0f0f0", "M7.3 16.2L3.6 11.6l3.8-1.2l2.4 5.8z", ' stroke="#b4b4b4" stroke-width=".3"')
             + P("#f0f0f0", "M24.7 16.2l3.7-4.6l-3.8-1.2l-2.4 5.8z", ' stroke="#b4b4b4" stroke-width=".3"'))
    heap = P("#f9c23c", "M7.6 16.4c-.2-2.6 1.4-4.3 3.4-4.8c.8-1.8 2.9-2.7 5-2.4c2.2-.3 4.1.6 5 2.4"
             "c2 .5 3.6 2.2 3.4 4.8z")
    strands = "".join(S("#e0a21c", d, .5) for d in (
        "M9 15.4c1-1.6 2.2-1.6 3 0s2-1.6 3 0", "M15.6 15.2c.9-1.6 2.1-1.6 3 0s2.1-1.6 3 0",
        "M10.4 12.8c.9-1.4 2-1.4 2.8 0s1.9-1.4 2.8 0", "M16.4 12.6c.9-1.4 2-1.4 2.8 0s1.9-1.4 2.6.2",
        "M13.2 10.4c.8-1.1 1.7-1.1 2.4 0s1.7-1.1 2.4.1"))
    bits = (R("#44911b", 11.6, 13.9, 1.2, .7, .3, ' transform="rotate(-20 12.2 14.2)"')
            + R("#44911b", 19.4, 11.2, 1.2, .7, .3, ' transform="rotate(25 20 11.5)"')
            + R("#f8312f", 14.6, 12.8, 1.1, .7, .3) + R("#f8312f", 20.8, 14.2, 1.1, .7, .3))
    sticks = icon("chopsticks", 13.6, -1.6, 19.2)
    # The cards are white: a grey edge keeps the white box from melting into them.
    pail = pail.replace("/>", ' stroke="#b4b4b4" stroke-width=".4" stroke-linejoin="round"/>')
    return svg(flaps, sticks, heap, strands, bits, pail, emblem, view="0 -2 32 34")


def kebab():
    """A doner kebab: a pita pocket in its paper, piled high with slices of grilled meat, with
    lettuce and tomato tucked in beside them."""
    back = P("#d9a352", "M7.4 13.4c0-3 3.8-4.8 8.6-4.8s8.6 1.8 8.6 4.8z")
    lettuce = (P("#5fb52c", "M6.6 13.6c-1-1.8-.2-3.6 1.4-3.9c.2-1.6 1.6-2.6 3-2.2l.6 6.1z")
               + P("#5fb52c", "M25.4 13.6c1-1.8.2-3.6-1.4-3.9c-.2-1.6-1.6-2.6-3-2.2l-.6 6.1z"))
    slice_ = ("M-2.2 4.8c-.5-2.6-.2-5.4 1-7.6c.7-1.2 2.4-1.2 3 .1c1 2.4 1.1 5 .4 7.5z")
    meat = ""
    for x, y, a in ((10.6, 9.6, -30), (13.2, 8.2, -14), (16, 7.6, 0), (18.8, 8.2, 14), (21.4, 9.6, 30),
                    (12, 11.6, -22), (16, 10.8, -4), (20, 11.6, 20)):
        meat += G(P("#9c5430", slice_) + P("#7a3b1e", "M1.8 4.8c.7-2.5.6-5.1-.4-7.5l.6.2c.9 2.4 1 5 .3 7.5z")
                  + S("#5e2e17", "M-1.2-.6l1.8.4M-1.5 1.6l2.4.5M-1.3 3.6l2 .4", .4),
                  f"translate({x} {y}) rotate({a})")
    tomato = (P("#f8312f", "M7.8 14a2.1 2.1 0 0 1 4-1z") + P("#f8312f", "M20.2 13a2.1 2.1 0 0 1 4 1z")
              + P("#f8312f", "M13.6 13.6a2 2 0 0 1 3.8-.6z") + P("#86d72f", "M16.6 13.4c.6-1.4 2-2 3.4-1.4l-.6 1.6z"))
    sauce = S("#fff6e4", "M11.2 8.4c1 .9 2 .9 3 0s2-.9 3 0s2 .9 3 0", .55)
    front = P("#f3c07b", "M7.4 13.4c2.4 1.4 5.4 2 8.6 2s6.2-.6 8.6-2c0 8.8-3 16.6-8.6 16.6"
              "S7.4 22.2 7.4 13.4z")
    lip = S("#e2a452", "M7.8 14.1c2.4 1.3 5.2 1.9 8.2 1.9s5.8-.6 8.2-1.9", .7)
    toast = "".join(E("#e5a957", x, y, .7, .4) for x, y in ((11, 18), (14.6, 17.4), (19.6, 18.2), (22, 16.8)))
    # The paper goes round the bottom of the pocket, its top cut on the slant.
    wrap = P("#ffffff", "M8.1 21.2l16.1-3.4c-.6 7-3.4 12.2-8.2 12.2c-4.6 0-7.2-4-7.9-8.8z",
             ' stroke="#b4b4b4" stroke-width=".4" stroke-linejoin="round"')
    band = P("#e8322f", "M8.6 23.9l15.3-3.3l-.3 1.5l-14.6 3.2z")
    return svg(back, lettuce, meat, sauce, tomato, front, lip, toast, wrap, band, view="0 0 32 32",
               credit=False)


def snack():
    """A bowl of mixed nibbles: crisps, a pretzel, popcorn, crackers, nuts and sweets."""
    def crisp(x, y, a, s=1.0):
        return G(E("#f9c23c", 0, 0, 2.7, 1.8, ' stroke="#e5a21c" stroke-width=".3"') + P("#e5a21c", "M-2.5.5c1.6 1.4 3.6 1.4 5 0c-1.4.6-3.4.6-5 0z")
                 + E("#ffe08a", -.6, -.5, 1, .4) + S("#e9ad2c", "M-1.8.1c.6-.5 1.2-.5 1.8 0s1.2.5 1.8 0", .25),
                 f"translate({x} {y}) rotate({a}) scale({s})")

    def popcorn(x, y):
        edge = ' stroke="#e2c48c" stroke-width=".25"'
        return (C("#fff1cf", x - 1.2, y + .4, 1.4, edge) + C("#fff1cf", x + 1.2, y + .4, 1.4, edge)
                + C("#ffffff", x, y - .8, 1.5, edge) + C("#f9c23c", x + .3, y + .8, .6))

    def cracker(x, y, a):
        return G(R("#f0a040", -2.2, -2.2, 4.4, 4.4, .6) + C("#c87a22", -.9, -.9, .3) + C("#c87a22", .9, -.9, .3)
                 + C("#c87a22", -.9, .9, .3) + C("#c87a22", .9, .9, .3), f"translate({x} {y}) rotate({a})")

    def sweet(x, y, fill, shine):
        return E(fill, x, y, 1.05, .85) + E(shine, x - .3, y - .3, .35, .2)

    # A baked pretzel is darker than the crisps round it.
    pretzel = G(fluent("pretzel").replace('fill="#ffb02e"', 'fill="#b8652a"').replace('fill="#d3883e"', 'fill="#8a4a1c"')
                .replace('fill="#ffdea7"', 'fill="#ffffff"'), "translate(3.2 5.6) scale(.35) rotate(-15 16 16)")
    back = (icon("peanuts", 17.8, 4.2, 10.4, rotate=20) + popcorn(12, 7.8) + cracker(25, 11.6, 20)
            + crisp(16.4, 11.4, 10, 1.5) + crisp(8.6, 14.4, -25, 1.5) + popcorn(21, 10.6))
    front = (crisp(22.4, 15.2, 25, 1.45) + pretzel
             + sweet(13.6, 15.8, "#f8312f", "#ff8a80") + sweet(19.2, 14.2, "#00a6ed", "#7fd3f7")
             + sweet(26.6, 16.2, "#44911b", "#9bd86a") + sweet(15.6, 8.8, "#ffb02e", "#ffd98a"))
    inside = E("#1f62b3", 16, 18.6, 13.2, 2.2)
    bowl = (P("#2f7fd8", "M2.8 18.6h26.4c0 4.6-5.6 8.4-12.4 8.4h-1.6c-6.8 0-12.4-3.8-12.4-8.4z")
            + P("#5aa3f0", "M5.6 21.4c1.4 2.4 5 4 9.4 4.2l-.2 1c-4.8-.2-8.8-2.2-10.2-5z")
            + R("#1f62b3", 11, 26.8, 10, 1.4, .7))
    rim = P("none", "M2.8 18.6c0 1.2 5.9 2.2 13.2 2.2s13.2-1 13.2-2.2", ' stroke="#5aa3f0" stroke-width=".7"')
    return svg(inside, back, front, bowl, rim, view="0 0 32 32")


def vinegar():
    """A glass cruet of dark vinegar with a stopper, standing by a bowl of salad it dresses (the
    olive oil is golden green, in a bottle with olives)."""
    glass = ("M17.6 5.2h3.2v4.6c0 .9.5 1.5 1.3 2.2c2.4 2 4.1 4.6 4.1 8.2c0 5.2-3.6 8.8-7.2 8.8"
             "c-3.6 0-7.2-3.6-7.2-8.8c0-3.6 1.7-6.2 4.1-8.2c.8-.7 1.3-1.3 1.3-2.2z")
    inside = (f'<clipPath id="cruet"><path d="{glass}"/></clipPath>'
              f'<g clip-path="url(#cruet)">{R("#4a1f1a", 8, 18.2, 22, 12)}{R("#6b2f27", 8, 18.2, 22, 1.2)}</g>')
    cruet = (P("#eaf6fb", glass, ' fill-opacity=".85"') + inside
             + R("#ffffff", 13.2, 15.2, 1.2, 8.6, .6, ' fill-opacity=".75"')
             + P("none", glass, ' stroke="#8fbfd1" stroke-width=".5" stroke-linejoin="round"'))
    stopper = C("#dff1fb", 19.2, 3.4, 2.2, ' stroke="#8fbfd1" stroke-width=".4"') + R("#cfe6f2", 18, 4.6, 2.4, 1.6, .4)
    salad = icon("green-salad", -1.2, 17.4, 14.4)
    return svg(cruet, stopper, salad, view="-2 0 32 32")


def oyster():
    """An oyster opened: the rough grey lid raised behind, the pearly inside of the lower shell,
    and a round white pearl in it."""
    lid = P("#8d939c", "M5 15.4C4.2 10.6 6.8 5.2 11.6 3.6c3-1 5.6.2 8.4-.6c3.6-1 6.8 1.6 7.6 5.4"
             "c.6 2.6-.6 4.4.4 7z")
    lid_inner = P("#c9cdd6", "M7.4 15C7 11.4 9 7.8 12.4 6.8c2.6-.7 4.6.6 7.2 0c2.8-.6 5 1.2 5.4 4.2c.3 1.8-.2 3 .3 4z")
    lid_ridges = P("none", "M9.6 6.8c1.4 1.2 2.2 3.6 2.6 8M15.6 4.4c.6 2.6.8 6.2.6 10.6M22.4 4.6c-.4 3-.6 6.2-.2 10.4",
                   ' stroke="#6e747d" stroke-width=".5" stroke-linecap="round"')
    shell = P("#7c828c", "M2.6 17.6c-.6-1.6.6-2.8 2.2-2.6c1.6-1.4 3.4-.6 4.8-1c1.8-1.2 3.6-.4 5.2-.8c1.8-1 3.8-.4 5.2"
              ".2c1.6-.8 3.4-.4 4.8.6c1.8-.4 3.6.4 4.2 2.2c1.2 1 1 2.6 0 3.4c-.6 5.4-6 9.6-13 9.6S3.2 24.6"
              " 2.6 19.2c-.8-.4-.6-1.2 0-1.6z")
    inside = P("#efe9f3", "M5.2 17.8c3-1.6 6.8-2.4 10.8-2.4s7.8.8 10.8 2.4c-.6 4.6-5 7.8-10.8 7.8S5.8 22.4 5.2 17.8z")
    sheen = P("#d9cde6", "M7.4 19.6c2.2 2.6 5.2 3.8 8.6 3.8s6.4-1.2 8.6-3.8c-1 3-4.4 5-8.6 5s-7.6-2-8.6-5z")
    edge = P("none", "M3.6 22.4c1.4 1 2.4.6 3.4 1.6M28.4 22.4c-1.4 1-2.4.6-3.4 1.6M10 27.6c1.6-.2 2.6.6 3.6.2M22 27.6"
             "c-1.6-.2-2.6.6-3.6.2", ' stroke="#5c626b" stroke-width=".5" stroke-linecap="round"')
    pearl = (C("#b7b1c4", 16.2, 19.9, 3.5) + C("#ffffff", 16, 19.6, 3.2) + C("#f2eef8", 16.6, 20.3, 2.2)
             + C("#ffffff", 14.9, 18.5, .9))
    return svg(lid, lid_inner, lid_ridges, shell, inside, sheen, edge, pearl, view="0 0 32 32")


CARDS = {"chinese-food": chinese_food, "kebab": kebab, "oyster": oyster, "snack": snack, "vinegar": vinegar}


def main(argv):
    write_cards(CARDS, argv, HERE)


if __name__ == "__main__":
    main(sys.argv)
