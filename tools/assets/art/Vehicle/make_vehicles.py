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
from svgshapes import C, E, G, P, R, S, write_cards  # noqa: E402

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


def hoverboard():
    """A self-balancing board on its own, large and turned three-quarters: the top with its two
    foot pads, the front with its lights, a big wheel under a housing at each end, the far one
    behind and smaller."""
    body, top, dark, tyre, rim = "#2e86de", "#5aaef5", "#1f6fbf", "#2b2d33", "#8a909b"
    shadow = E("#000000", 16.6, 26.2, 13, 1.3, ' fill-opacity=".1"')
    far_wheel = E(tyre, 5.6, 19.4, 2.4, 4.2) + E(rim, 5.4, 19.4, 1.2, 2.2)
    deck = P(top, "M6.4 13.4c.2-1 1-1.6 2-1.5l16.6 2.8c1 .2 1.7 1 1.6 2l-.2 1.8L5.8 15.3z")
    front = P(body, "M5.8 15.3l20.6 3.2l-.3 4.2c-.1 1-.9 1.6-1.9 1.5L7 21.4c-.9-.1-1.5-.9-1.4-1.8z")
    under = P(dark, "M5.7 19.2l20.5 3.2l-.1.3c-.1 1-.9 1.6-1.9 1.5L7 21.4c-.9-.1-1.5-.9-1.4-1.8z")
    housings = (P(body, "M4.6 16.2c0-3 1.4-5 3.4-5.2c1.2-.1 2 .8 2.2 2l.4 3.4z")
                + P(body, "M22.4 18.8c.2-3 1.8-5 3.8-5c1.6 0 2.6 1.4 2.6 3.4v3.4z")
                + P(top, "M23.4 16.4c.4-1.4 1.4-2.2 2.6-2.2c1 0 1.8.8 2 2z"))
    pads = (P("#33363d", "M9.6 13.4l5 .8l-.4 2.4l-5.2-.8z") + P("#33363d", "M16.8 14.6l5 .8l-.2 2.4l-5.2-.8z")
            + S("#4a4e57", "M10.4 14.4l3.6.6M10.2 15.4l3.6.6M17.6 15.6l3.6.6M17.4 16.6l3.6.6", .3))
    seam = S(dark, "M16.2 16.9l-.2 5.4", .4)
    lights = (P("#bff3ff", "M8.6 18.2l4.4.7v1l-4.4-.7z") + P("#bff3ff", "M19.2 19.8l4.4.7v1l-4.4-.7z")
              + C("#7cf0b4", 16.1, 19.6, .5))
    near_wheel = (E(tyre, 26.4, 21.4, 3, 5.2) + E(rim, 26.8, 21.4, 1.7, 3.1) + E("#d5d9df", 27, 21.4, .7, 1.2))
    return svg(shadow, far_wheel, front, under, deck, housings, pads, seam, lights, near_wheel)


CARDS = {"hoverboard": hoverboard, "roller-skates": roller_skates, "underground-train": underground_train}


def main(argv):
    write_cards(CARDS, argv, HERE)


if __name__ == "__main__":
    main(sys.argv)
