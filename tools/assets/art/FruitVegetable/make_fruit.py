#!/usr/bin/python3
"""Draw FruitVegetable cards that need more than the icon sets' picture shows.

    make_fruit.py [SLUG ...]      (all when none)

Flat colour drawings in the style of the emoji pictures, some built on Fluent Emoji Flat shapes
(MIT licence, Copyright (c) Microsoft Corporation) read from the fetched icon set. The SVGs are
written next to this script as <slug>.svg.
"""
import math
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from fluentparts import fluent, paths, svg  # noqa: E402
from svgshapes import E, G, P, S, write_cards  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))


def mango():
    """A ripe mango blushing red on its sunny side, and one cheek cut off, its flesh scored."""
    leaf, fruit = paths(fluent("mango"))
    fruit_d = re.search(r' d="([^"]+)"', fruit).group(1)
    blush = (f'<clipPath id="skin"><path d="{fruit_d}"/></clipPath><g clip-path="url(#skin)">'
             + E("#ff9a2c", 22, 10.5, 11, 12) + E("#fb7a2c", 21.6, 9, 8.4, 9) + E("#f5602d", 21.2, 7.6, 5.8, 6.2) + "</g>")
    shine = E("#ffd56b", 9.2, 15.5, 1.2, 3.6, ' transform="rotate(-20 9.2 15.5)"')
    rim = "M0-9.6c5.9 0 8.8 4.6 8.8 9.6S5.9 9.6 0 9.6s-8.8-4.6-8.8-9.6S-5.9-9.6 0-9.6z"
    flesh = "M0-8.4c5 0 7.5 4 7.5 8.4S5 8.4 0 8.4S-7.5 4.4-7.5 0S-5-8.4 0-8.4z"
    grid = "".join(S("#f2a20f", f"M{x}-10l-6 20", .45) for x in (-6, -2.6, .8, 4.2, 7.6, 11))
    grid += "".join(S("#f2a20f", f"M{x}-10l6 20", .45) for x in (-11, -7.6, -4.2, -.8, 2.6, 6))
    cheek = G(P("#f5602d", rim) + P("#ffb02e", "M0-9.6c5.9 0 8.8 4.6 8.8 9.6S5.9 9.6 0 9.6z")
              + P("#ffcb3d", flesh) + f'<clipPath id="cut"><path d="{flesh}"/></clipPath>'
              + G(grid, extra=' clip-path="url(#cut)"')
              + E("#ffe28a", -2.6, -3.4, 1.6, 2.8, ' transform="rotate(20 -2.6 -3.4)"'),
              "translate(29.8 22.8) rotate(24) scale(.84 1)")
    return svg(leaf, fruit, blush, shine, cheek, view="0 0 40 34")


def horseradish():
    """A thick, knobbly horseradish root, its top cut off to show the white flesh."""
    def radius(x, phase):
        t = (x + 16) / 29
        knobs = max(0.0, math.sin(1.7 * x + phase) + .6 * math.sin(3.1 * x + 2 * phase))
        return .35 + 3.8 * t ** .55 + 1.05 * t * knobs

    xs = [-16 + i * .4 for i in range(73)]
    upper = [(x, -radius(x, 0)) for x in xs]
    lower = [(x, radius(x, 1.3)) for x in reversed(xs)]
    outline = "M" + "L".join(f"{x:.2f} {y:.2f}" for x, y in upper + lower) + "z"
    shade = (f'<clipPath id="root"><path d="{outline}"/></clipPath>'
             + G(P("#b38f58", "M-18 1.4c10 1.8 20 2.2 32 .4V12H-18z"), extra=' clip-path="url(#root)"'))
    # Short dark creases where the skin wrinkles, and the scars of side roots.
    creases = "".join(S("#9c7942", f"M{x:.2f} {y:.2f}q.5 {h * .5:.2f} .1 {h:.2f}", .45)
                      for x, y, h in ((-9, -1.6, 2.2), (-5.5, -2.6, 2.6), (-2, -1.2, 2.4),
                                      (1.5, -3.2, 2.8), (5, -1.8, 3), (8.4, -3.6, 3.2), (3, .6, 2.2)))
    scars = "".join(E("#9c7942", x, y, .45, .3) for x, y in ((-7, 1.4), (-.5, -3.2), (6.6, 2.6), (10.5, -1)))
    rootlets = "".join(S("#a4814b", f"M{x} {radius(x, 1.3) - .3:.2f}c-.2 1.2-.9 2.1-2 2.6", .4)
                       for x in (-10, -3.6, 4.2))
    r_end = radius(13, 0)
    cut = (E("#dcc9a2", 13, 0, 1.9, r_end + .4) + E("#fbf8ee", 13.2, 0, 1.5, r_end - .2)
           + E("#efe6cf", 13.2, 0, .8, r_end * .5) + E("#fbf8ee", 13.2, 0, .35, r_end * .22))
    root = G(rootlets + P("#caa66e", outline) + shade + creases + scars + cut,
             "translate(16.6 17) rotate(-40)")
    return svg(root, credit=False)


def peach():
    """A peach: soft yellow skin with a rosy pink blush over its top, the crease down its middle,
    and two leaves (the orange is round, even and orange all over)."""
    leaf1, leaf2, fruit, crease = paths(fluent("peach"))
    fruit_d = re.search(r' d="([^"]+)"', fruit).group(1)
    skin = P("#ffd46b", fruit_d)
    blush = ('<radialGradient id="blush" cx="20" cy="9" r="19" gradientUnits="userSpaceOnUse">'
             '<stop offset="0" stop-color="#f2607a"/><stop offset=".45" stop-color="#fa8a86"/>'
             '<stop offset=".8" stop-color="#ffc07a"/><stop offset="1" stop-color="#ffd46b"/></radialGradient>'
             + P("url(#blush)", fruit_d))
    crease = crease.replace('fill="#ff6723"', 'fill="#e8506a"')
    fuzz = E("#fff3c4", 8.4, 20.5, 1.6, 3.2, ' transform="rotate(-24 8.4 20.5)" opacity=".8"')
    return svg(leaf1, leaf2, skin, blush, crease, fuzz)


CARDS = {"horseradish": horseradish, "mango": mango, "peach": peach}


def main(argv):
    write_cards(CARDS, argv, HERE)


if __name__ == "__main__":
    main(sys.argv)
