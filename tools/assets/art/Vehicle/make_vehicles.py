#!/usr/bin/python3
"""Draw the Vehicle cards that the icon sets have no clear picture for.

    make_vehicles.py [SLUG ...]      (all when none)

Flat colour drawings in the style of the emoji pictures, some with parts of Fluent Emoji Flat
(MIT licence, Copyright (c) Microsoft Corporation) read from the fetched icon set. The SVGs are
written next to this script as <slug>.svg.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from fluentparts import fluent, paths, svg  # noqa: E402
from svgshapes import C, G, P, R, S  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))


def recoloured(body, colours):
    for old, new in colours.items():
        body = body.replace(f'fill="{old}"', f'fill="{new}"')
    return body


def roller_skates():
    """A pair: the left skate a step behind the right one, in its shade."""
    skate = fluent("roller-skate")
    behind = recoloured(skate, {"#f92f60": "#d81e50", "#ca0b4a": "#9e0638", "#433b6b": "#2f2950",
                                "#9b9b9b": "#7a7a7a", "#d3d3d3": "#b4b4b4", "#321b41": "#26142f"})
    return svg(G(behind, "translate(9 -1.2) scale(.86)"), G(skate, "translate(0 3)"),
               view="0 0 36 36")


def underground_train():
    """An underground train coming out of its tunnel, head-on, on its rails."""
    ring = P("#8f8a99", "M1.5 30V14.5a14.5 14.5 0 0 1 29 0V30z")
    stones = "".join(S("#726d7c", f"M{16 + 11.2 * c:.2f} {14.5 - 11.2 * s:.2f}L{16 + 14.5 * c:.2f} {14.5 - 14.5 * s:.2f}", .4)
                     for c, s in ((1, 0), (.866, .5), (.5, .866), (0, 1), (-.5, .866), (-.866, .5), (-1, 0)))
    stones += S("#726d7c", "M1.5 20.5h3.3M27.2 20.5h3.3M1.5 25.5h3.3M27.2 25.5h3.3", .4)
    tunnel = P("#2b2238", "M4.8 30V14.5a11.2 11.2 0 0 1 22.4 0V30z")
    lamps = (C("#fcd53f", 7.4, 14.2, .8) + C("#fcd53f", 24.6, 14.2, .8)
             + C("#fcd53f", 7.4, 14.2, 1.7, ' fill-opacity=".25"') + C("#fcd53f", 24.6, 14.2, 1.7, ' fill-opacity=".25"'))
    ground = P("#4a4453", "M4.8 27.2h22.4l3.3 2.8H1.5z")
    rails = S("#c9c9c9", "M12.2 27.2L9.6 30M19.8 27.2l2.6 2.8", .7)
    sleepers = S("#6e6878", "M9.8 28.6h12.4", .5)
    train = "".join(p for p in paths(fluent("metro")) if 'fill="#321b41"' not in p)
    return svg(ring, stones, tunnel, lamps, ground, sleepers, rails,
               G(train, "translate(2.88 4.45) scale(.82)"))


CARDS = {"roller-skates": roller_skates, "underground-train": underground_train}


def main(argv):
    for slug in argv[1:] or sorted(CARDS):
        with open(os.path.join(HERE, slug + ".svg"), "w", encoding="utf-8") as f:
            f.write(CARDS[slug]())


if __name__ == "__main__":
    main(sys.argv)
