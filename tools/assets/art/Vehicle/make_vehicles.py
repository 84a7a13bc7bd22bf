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
    """A rider standing on a self-balancing board, the board turned three-quarters: its top with
    the foot pads, its front with the lights, the far wheel behind and the near wheel's face."""
    parts = paths(fluent("person-standing-medium"))
    # The figure's own legs stand together; on the board the feet go onto the two pads.
    figure = "".join(p for p in parts if 'fill="#9b9b9b"' not in p and 'fill="#533566"' not in p)
    legs = P("#3f6fc4", "M12.59 15.6h5.98l3.2 13h-2.6l-3.18-10.2l-3.18 10.2h-2.6z")
    shoes = (P("#533566", "M8.4 30.1c0-1 .8-1.7 1.8-1.7h1.4c.9 0 1.5.7 1.5 1.7z")
             + P("#533566", "M18.6 30.1c0-1 .6-1.7 1.5-1.7h1.4c1 0 1.8.7 1.8 1.7z"))
    rider = G(legs + figure + shoes, "translate(6.33 6.24) scale(.62)")
    shadow = E("#000000", 16.6, 30.6, 10.8, 1.2, ' fill-opacity=".1"')
    far_wheel = E("#2b2d33", 8.3, 27.2, 1.4, 2.6)
    # The top leans back from the viewer, its far end a little higher than its near end.
    top = P("#5aaef5", "M9.6 23.2c.1-.5.6-.9 1.1-.9l5.4.3l.5.5l.5-.4l5.6.3c.6 0 1.1.4 1.2 1l.9 3.3L8.9 26.6z")
    front = P("#2e86de", "M8.9 26.6l15.9.7v2.3c0 .7-.6 1.2-1.3 1.2L10 30.1c-.6 0-1.1-.5-1.1-1.1z")
    lower = P("#1f6fbf", "M8.9 28.6l15.9.7v.3c0 .7-.6 1.2-1.3 1.2L10 30.1c-.6 0-1.1-.5-1.1-1.1z")
    seam = S("#1f6fbf", "M16.6 26.9v3.4", .35)
    pads = (P("#33363d", "M10.9 23.1l4.3.2l.1 2.6l-5 -.2z") + P("#33363d", "M17.9 23.4l4.4.2l.6 2.7l-5-.2z"))
    lights = R("#bff3ff", 10.8, 27.6, 3.2, .8, .4) + R("#bff3ff", 19.9, 28, 3.2, .8, .4)
    near_wheel = (E("#2b2d33", 25, 27.8, 2, 3.2) + E("#8a909b", 25.3, 27.8, 1.15, 1.9)
                  + E("#d5d9df", 25.4, 27.8, .45, .8))
    return svg(shadow, far_wheel, front, lower, seam, top, pads, lights, near_wheel, rider)


CARDS = {"hoverboard": hoverboard, "roller-skates": roller_skates, "underground-train": underground_train}


def main(argv):
    write_cards(CARDS, argv, HERE)


if __name__ == "__main__":
    main(sys.argv)
