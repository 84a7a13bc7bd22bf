#!/usr/bin/python3
"""Draw the Food cards of the seasonings.

    make_condiments.py [SLUG ...]      (all when none)

Flat shapes in the style of the colour emoji, on a 128x128 grid with the drawing inside the
same 8-unit margin as the emoji; each SVG is written next to this script as <slug>.svg.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from svgshapes import C, E, P, R, S, write_cards  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))


def svg(comment, *parts, view="0 0 128 128"):
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="%s">\n'
            "<!-- %s -->\n%s\n</svg>\n" % (view, comment, "\n".join(parts)))


def shaker(x, top, w, h, glass, fill, fill_top, cap, cap_dark, grain):
    """A glass shaker with a domed metal cap: (x, top) is the top left of the cap."""
    body_top = top + w * .42
    glass_d = (f"M{x + 2} {body_top}h{w - 4}c2 0 3 2 3 4v{h - 12}c0 4-3 7-7 7"
               f"H{x + 6}c-4 0-7-3-7-7v{-(h - 12)}c0-2 1-4 4-4z")
    level = body_top + h * .3
    fill_d = (f"M{x + 3} {level}h{w - 6}v{h - level + body_top - 8}c0 3-2 5-5 5"
              f"H{x + 8}c-3 0-5-2-5-5z")
    dome = (f"M{x} {body_top + 1}c0-{w * .36:.1f} {w * .2:.1f}-{w * .42:.1f} {w / 2:.1f}-{w * .42:.1f}"
            f"s{w / 2:.1f} {w * .06:.1f} {w / 2:.1f} {w * .42:.1f}z")
    holes = "".join(C(cap_dark, round(x + w / 2 + dx, 1), round(top + w * .2 + dy, 1), 1.6)
                    for dx, dy in ((-7, 4), (0, 2), (7, 4), (-3.5, 8.5), (3.5, 8.5)))
    grains = "".join(C(grain, round(x + w * px, 1), round(level + (h - level + body_top) * py, 1), 1.1)
                     for px, py in ((.3, .2), (.55, .35), (.7, .15), (.4, .55), (.65, .6), (.25, .7)))
    shine = S("#ffffff", f"M{x + 7} {body_top + 8}v{h * .55:.1f}", 3, ' opacity=".7"')
    return (P(glass, glass_d, ' stroke="#b3c0c8" stroke-width="1.6"') + P(fill, fill_d) + E(fill_top, x + w / 2, level, w / 2 - 3, 2.4)
            + grains + shine + P(cap, dome) + R(cap_dark, x - 1, body_top - 1, w + 2, 6, 2) + holes)


def pepper():
    # a wooden pepper mill with black peppercorns spilled round its foot: no salt shaker beside
    # it, so that it is not the Salt card's white shaker
    wood, dark, light = "#7a4a2c", "#5a3420", "#9c6640"
    knob = C(dark, 64, 10, 6) + R("#b9bfc8", 62, 14, 4, 6, 1)
    head = P(wood, "M44 34C44 24 52 18 64 18S84 24 84 34C84 40 80 44 76 46H52C48 44 44 40 44 34Z")
    waist = P(dark, "M52 46H76C74 52 72 56 72 60H56C56 56 54 52 52 46Z")
    body = P(wood, "M56 60H72C80 68 86 80 86 94C86 106 82 114 78 116H50C46 114 42 106 42 94C42 80 48 68 56 60Z")
    base = R(dark, 40, 112, 48, 8, 3)
    shine = (S(light, "M50 28C50 34 52 38 56 40", 3.4) + S(light, "M52 76C48 84 48 98 51 106", 4))
    ring = R(dark, 44, 44, 40, 3.2, 1.6)
    corns = "".join(C("#2b2826", x, y, r) + C("#5a534e", x - r * .35, y - r * .35, r * .3)
                    for x, y, r in ((22, 118, 4.4), (32, 121, 4), (100, 120, 4.4), (110, 116, 3.8),
                                    (14, 121, 3.4), (118, 121, 3.6), (28, 112, 3.2)))
    return svg("pepper: a wooden pepper mill with black peppercorns", knob, head, ring, waist, body,
               base, shine, corns)


CARDS = {"pepper": pepper}


def main(argv):
    write_cards(CARDS, argv, HERE)


if __name__ == "__main__":
    main(sys.argv)
