#!/usr/bin/python3
"""Draw the Animal cards that the colour emoji have no whole picture for.

    make_animals.py [SLUG ...]      (all when none)

Flat shapes in the style of the colour emoji, on a 128x128 grid with the drawing inside the
same 8-unit margin as the emoji; each SVG is written next to this script as <slug>.svg.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from svgshapes import C, E, G, P, S, write_cards  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))


def svg(comment, *parts):
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 128 128">\n'
            "<!-- %s -->\n%s\n</svg>\n" % (comment, "\n".join(parts)))


def ray():
    # seen from above, gliding: two wide wings, the horn-like fins at the front, a thin tail
    top, ridge, spot, belly = "#3f74a3", "#5a8fbf", "#8fbbe0", "#e3eef6"
    half = ("M64 38C61 34 58 29 53 26C50 31 50 37 52 42C40 42 22 44 8 58C20 66 32 74 44 82"
            "C50 90 57 95 64 95")
    outline = half + "C71 95 78 90 84 82C96 74 108 66 120 58C106 44 88 42 76 42C78 37 78 31 75 26C70 29 67 34 64 38z"
    under = P(belly, "M8 58C22 70 34 78 46 86C52 93 58 97 64 97C70 97 76 93 82 86C94 78 106 70 120 58"
                     "C108 68 96 76 84 82C78 90 71 95 64 95C57 95 50 90 44 82C32 76 20 68 8 58z")
    tail = S("#2f5c86", "M64 94C66 104 72 112 82 120", 3.2)
    body = P(top, outline) + P(ridge, "M64 44C72 46 76 58 74 72C72 82 68 88 64 90C60 88 56 82 54 72C52 58 56 46 64 44z")
    spots = "".join(C(spot, x, y, r) for x, y, r in ((36, 58, 3), (28, 62, 2.2), (44, 66, 2.4),
                                                     (92, 58, 3), (100, 62, 2.2), (84, 66, 2.4)))
    eyes = (C("#ffffff", 55, 45, 4) + C("#1d2b3a", 55.6, 45.4, 2.3) + C("#ffffff", 56.4, 44.4, .8)
            + C("#ffffff", 73, 45, 4) + C("#1d2b3a", 72.4, 45.4, 2.3) + C("#ffffff", 73.2, 44.4, .8))
    return svg("ray: a blue manta ray seen from above, wings spread, with a thin tail",
               tail, under, body, spots, eyes)


def hen():
    # the whole bird standing side on, head to the left
    body, breast, wing, tail, dark = "#c8743a", "#e09a5e", "#a85a28", "#7a3e1c", "#5c2e14"
    red, beak, leg = "#e5332a", "#f6b73c", "#f0a030"
    tail_feathers = (P(tail, "M88 66C92 44 100 28 114 18C118 30 120 48 112 66z")
                     + P(dark, "M96 66C100 50 106 38 120 34C122 48 118 60 110 70z")
                     + P("#8e4a22", "M86 62C88 46 94 34 104 24C108 36 108 50 102 64z"))
    legs = (S(leg, "M56 98v16M52 120l4-6l5 6M70 98v16M66 120l4-6l5 6", 3.4)
            + S(leg, "M56 114l-6 2M70 114l-6 2", 3))
    torso = (P(body, "M24 56C24 44 32 36 42 36C50 36 54 42 56 50C62 52 80 52 92 58C104 64 108 78 100 90"
                     "C92 102 76 106 62 104C42 102 26 90 24 72z")
             + P(breast, "M24 60C24 78 34 94 50 100C42 90 38 78 40 66C38 60 30 58 24 60z"))
    feathers = (P(wing, "M52 70C60 62 80 62 92 72C92 84 82 92 70 92C60 92 52 84 52 70z")
                + S(dark, "M62 80c6 2 14 2 22 0M60 72c8-2 18-2 26 2", 2))
    head = (C(body, 40, 42, 16) + E(body, 36, 54, 12, 9)
            + P(red, "M30 30c-2-6 2-10 6-8c0-6 6-8 9-4c2-5 9-4 9 2c4 0 6 4 3 8c-8-2-18-2-27 2z")
            + P(beak, "M25 40l-11 5l11 4z") + P("#d99424", "M14 45l11 4l0-3z")
            + P(red, "M26 50c-2 6 0 11 4 11c4 0 5-5 3-10z")
            + C("#2a1a10", 33, 40, 2.8) + C("#ffffff", 34, 39, 1))
    return svg("hen: a whole brown hen standing side on, with a red comb and yellow feet",
               tail_feathers, legs, torso, feathers, head)


CARDS = {"hen": hen, "ray": ray}


def main(argv):
    write_cards(CARDS, argv, HERE)


if __name__ == "__main__":
    main(sys.argv)
