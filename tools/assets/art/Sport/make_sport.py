#!/usr/bin/python3
"""Draw the Sport cards that the icon sets have no clear picture for.

    make_sport.py [SLUG ...]      (all when none)

Flat colour drawings in the style of the emoji pictures; the people are the full-figure emoji
of Fluent Emoji Flat (MIT licence, Copyright (c) Microsoft Corporation), read from the fetched
icon set, dressed and equipped here. The SVGs are written next to this script as <slug>.svg.
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from fluentparts import fluent, paths, svg  # noqa: E402
from svgshapes import C, E, G, P, R, S, write_cards  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))


def skateboard():
    """A skater in the middle of a jump, the board's nose up under the front foot."""
    parts = paths(fluent("person-surfing-medium"))
    # The surfer without the wave and the surfboard; the suit becomes jeans and a red T-shirt.
    suit = next(p for p in parts if 'fill="#ff6723"' in p)
    suit_d = re.search(r' d="([^"]+)"', suit).group(1)
    figure = []
    for p in parts:
        if 'fill="#26c9fc"' in p or 'fill="#d73b9a"' in p:
            continue
        if p is suit:
            p = (p.replace('fill="#ff6723"', 'fill="#3f6fc4"')
                 + f'<clipPath id="shirt"><path d="{suit_d}"/></clipPath>'
                 + R("#e8322f", 0, 0, 32, 15.6, 0, ' clip-path="url(#shirt)"'))
        elif 'fill="#f24827"' in p:
            p = p.replace('fill="#f24827"', 'fill="#c41f1c"')
        figure.append(p)
    helmet = (P("#00a6ed", "M11 5.3C11 2.9 12.5 1.6 14.2 1.6c1.9 0 3.4 1.3 3.4 3.5c-1.1-.5-2.2-.9-3.3-.9"
                "c-1.2 0-2.3.4-3.3 1.1z")
              + P("#0084ce", "M11 5.3c1-.7 2.1-1.1 3.3-1.1c1.1 0 2.2.4 3.3.9v.6c-1.1-.4-2.2-.7-3.3-.7"
                  "c-1.2 0-2.3.3-3.3.9z"))
    deck = (P("#7d4bc4", "M-9.6-.4h19.2c.9 0 1.3-.9 1.9-1.7l.6.4c-.6 1.2-1.3 2.5-2.5 2.5H-9.6c-1.2 0-1.9"
              "-1.3-2.5-2.5l.6-.4c.6.8 1 1.7 1.9 1.7z")
            + R("#9f74dc", -9.6, -.4, 19.2, .35))
    trucks = R("#9b9b9b", -7.4, .8, 2.6, .7, .3) + R("#9b9b9b", 4.8, .8, 2.6, .7, .3)
    wheels = "".join(C("#fcd53f", x, 2.1, .95) + C("#e19747", x, 2.1, .4) for x in (-6.1, 6.1))
    shoe = "c0-1.1.8-1.9 1.8-1.9h1.4c1 0 1.9.8 2.2 1.9z"
    shoes = (P("#533566", f"M-8.4-.4{shoe}") + P("#533566", f"M4.9-.4{shoe}")
             + R("#ffffff", -8.4, -.8, 5.4, .4) + R("#ffffff", 4.9, -.8, 5.4, .4))
    on_board = "translate(14 26.1) rotate(-18.7)"
    board = G(trucks + wheels + deck, on_board)
    shadow = E("#000000", 14.5, 30.6, 9.5, .9, ' fill-opacity=".1"')
    return svg(shadow, board, "".join(figure), G(shoes, on_board), helmet)


CARDS = {"skateboard": skateboard}


def main(argv):
    write_cards(CARDS, argv, HERE)


if __name__ == "__main__":
    main(sys.argv)
