#!/usr/bin/python3
"""Draw the fruit and vegetable cards that the colour emoji have no picture for.

    make_produce.py [SLUG ...]      (all when none)

Flat shapes in the style of the colour emoji, on a 128x128 grid with the drawing inside the
same 8-unit margin as the emoji; each SVG is written next to this script as <slug>.svg.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from svgshapes import C, E, G, P, R, S, write_cards  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))


def f(x):
    return ("%.2f" % x).rstrip("0").rstrip(".")


def svg(comment, *parts):
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 128 128">\n'
            "<!-- %s -->\n%s\n</svg>\n" % (comment, "\n".join(parts)))


def bract(cx, base, w, h, fill, edge, tip):
    """A pointed artichoke scale, round at the foot and tipped purple, standing on its base."""
    l, r, top = cx - w / 2, cx + w / 2, base - h
    d = (f"M{f(cx)} {f(base)}C{f(l - w * .08)} {f(base - h * .05)} {f(l)} {f(base - h * .55)} "
         f"{f(cx - w * .1)} {f(top + h * .08)}L{f(cx)} {f(top)}L{f(cx + w * .1)} {f(top + h * .08)}"
         f"C{f(r)} {f(base - h * .55)} {f(r + w * .08)} {f(base - h * .05)} {f(cx)} {f(base)}z")
    out = P(fill, d, f' stroke="{edge}" stroke-width="2"')
    out += P(tip, f"M{f(cx - w * .13)} {f(top + h * .2)}L{f(cx)} {f(top)}L{f(cx + w * .13)} "
             f"{f(top + h * .2)}z")
    out += S("#b9db8e", f"M{f(cx)} {f(base - h * .18)}V{f(top + h * .34)}", 1.4)
    return out


def artichoke():
    dark, mid, light, edge, tip = "#5b8a3c", "#74a54a", "#93c062", "#3f6a2a", "#8a4f86"
    stem = P("#6d9440", "M56 102h16l-2 14c0 3-3 4-6 4s-6-1-6-4z") + P("#557a30", "M64 102h8l-2 14c0 3-3 4-6 4z")
    globe = "M64 8C92 8 110 34 110 60c0 26-20 46-46 46S18 86 18 60C18 34 36 8 64 8z"
    rows = []
    for n, (base, xs, w, h) in enumerate(((34, (64,), 26, 30), (50, (46, 82), 32, 32),
                                          (68, (28, 64, 100), 36, 34), (86, (46, 82, 10, 118), 38, 34),
                                          (104, (28, 64, 100), 40, 34))):
        for x in xs:
            fill = light if x == 64 or n == 1 else (mid if abs(x - 64) < 30 else dark)
            rows.append(bract(x, base, w, h, fill, edge, tip))
    body = (f'<clipPath id="globe"><path d="{globe}"/></clipPath>'
            + P(dark, globe) + G("".join(rows), extra=' clip-path="url(#globe)"')
            + P("none", globe, f' stroke="{edge}" stroke-width="2"'))
    return svg("artichoke: a globe of pointed green scales with purple tips, on a short stem",
               stem, body)


def spear(x0, y0, x1, y1, w, body, shade, scale, cut):
    """An asparagus spear from its cut foot (x0, y0) to its pointed tip (x1, y1)."""
    a = math.atan2(y1 - y0, x1 - x0)
    length = math.hypot(x1 - x0, y1 - y0)
    deg = math.degrees(a)
    parts = [R(body, 0, -w / 2, length - w, w, w / 2),
             R(shade, 0, 0, length - w, w / 2, 0),
             # the tip: a bud of overlapping scales
             P(scale, f"M{f(length - w * 2.6)} {f(-w * .62)}C{f(length - w * 1.2)} {f(-w * .7)} "
                      f"{f(length - w * .1)} {f(-w * .3)} {f(length)} 0C{f(length - w * .1)} "
                      f"{f(w * .3)} {f(length - w * 1.2)} {f(w * .7)} {f(length - w * 2.6)} "
                      f"{f(w * .62)}z"),
             P(body, f"M{f(length - w * 2.3)} {f(-w * .3)}L{f(length - w * 1.2)} 0L{f(length - w * 2.3)} "
                     f"{f(w * .3)}z")]
    # small scale leaves along the stalk
    for t in (.25, .48, .68):
        s = length * t
        side = -1 if int(t * 100) % 2 else 1
        parts.append(P(scale, f"M{f(s)} {f(side * w * .5)}L{f(s + w * 1.3)} {f(side * w * .15)}"
                              f"L{f(s + w * .3)} {f(side * w * .05)}z"))
    parts.append(E(cut, 0, 0, 1.6, w / 2))
    return G("".join(parts), f"translate({f(x0)} {f(y0)}) rotate({f(deg)})")


def asparagus():
    body, light, shade, scale, cut = "#8cc152", "#9ccc5e", "#74a843", "#4e7f2c", "#dbe8b0"
    # five spears fanned from a tight bunch: the outer ones behind, the middle one in front
    spears = [
        spear(50, 118, 24, 18, 12, body, shade, scale, cut),
        spear(78, 118, 104, 18, 12, body, shade, scale, cut),
        spear(57, 120, 44, 10, 12, light, shade, scale, cut),
        spear(71, 120, 84, 10, 12, light, shade, scale, cut),
        spear(64, 121, 64, 6, 12, body, shade, scale, cut),
    ]
    band = (P("#e25b45", "M40 84c16 5 32 5 48 0l1 9c-16 5-34 5-50 0z")
            + P("#c2412f", "M39 90c16 5 34 5 50 0v3c-16 5-34 5-50 0z")
            + P("#e25b45", "M62 92c-4 6-8 10-12 12l3 3c4-3 7-7 9-12zm4 0c4 6 8 10 12 12l-3 3c-4-3-7-7-9-12z"))
    return svg("asparagus: a bunch of green spears with budded tips, tied with a red band",
               *spears, band)


def cabbage():
    outer, outer_dark, head, head_light, vein = "#4f9a3c", "#3c7d2e", "#9fd06a", "#c2e48e", "#d7efb0"
    leaves = []
    # big outer leaves fanned behind the head, each with a wavy edge
    for ang in (-150, -105, -60, -15, 30, 75, 120, 165):
        a = math.radians(ang)
        cx, cy = 64 + 30 * math.cos(a), 66 + 28 * math.sin(a)
        leaves.append(E(outer if ang % 2 else outer_dark, f(cx), f(cy), 28, 24,
                        f' transform="rotate({ang + 90} {f(cx)} {f(cy)})"'))
    base = C(outer, 64, 66, 50)
    headball = C(head, 64, 60, 34) + P(head_light, "M40 52c4-16 18-24 32-24c8 0 14 3 18 7c-10-2-24 0-34 8c-6 5-12 10-16 9z")
    # folds of the inner leaves wrapped round the head
    folds = (S("#78b24c", "M36 70c8 10 20 14 30 12c12-2 22-10 26-22", 3)
             + S("#78b24c", "M48 34c-10 8-14 20-12 32", 3)
             + S("#78b24c", "M74 28c12 6 20 18 20 30", 3))
    veins = (S("#8cc763", "M64 116c-16-2-32-14-40-32M64 116c16-2 32-14 40-32", 2.4)
             + S("#8cc763", "M38 104c-4-6-6-10-6-16M90 104c4-6 6-10 6-16M48 110c-2-6-2-10-1-14M80 110c2-6 2-10 1-14", 1.8)
             + S("#78b24c", "M22 88c6 10 14 16 22 20M106 88c-6 10-14 16-22 20", 2.4))
    front = P(outer, "M26 84c8 18 22 30 38 30s30-12 38-30c-10 8-24 12-38 12s-28-4-38-12z")
    return svg("cabbage: a round pale green head wrapped in big veined outer leaves",
               *leaves, base, headball, folds, front, veins)


def pumpkin():
    dark, mid, light, hi = "#d9661f", "#ee8a2c", "#f7a23e", "#fbbf66"
    lobes = (E(dark, 31, 74, 23, 40) + E(dark, 97, 74, 23, 40)
             + E(mid, 44, 74, 26, 44) + E(mid, 84, 74, 26, 44)
             + E(light, 64, 74, 24, 46))
    shine = S(hi, "M56 42c-3 10-4 26 0 40", 4) + S(hi, "M36 52c-4 8-5 18-2 28", 3.5)
    grooves = (S(dark, "M50 34c-6 12-8 28-6 46c1 10 4 20 8 26", 2)
               + S(dark, "M78 34c6 12 8 28 6 46c-1 10-4 20-8 26", 2))
    stem = (P("#6b8e23", "M58 34c0-8 1-16 4-22c2-4 8-4 10 0l-2 3c-2 4-3 11-3 19z")
            + P("#55721a", "M66 34c0-7 1-14 3-19l-3-1c-2 5-3 12-3 20z"))
    leaf = P("#5fa83a", "M72 22c8-8 22-10 30-4c-6 8-18 12-30 4z") + S("#4a8a2c", "M74 21c8-2 16-2 24-2", 1.5)
    vine = S("#5fa83a", "M70 30c6 2 10-2 8-6c-2-3-6-1-5 2", 2)
    return svg("pumpkin: a round orange pumpkin with ribbed lobes, a green stalk and a leaf",
               lobes, grooves, shine, stem, leaf, vine)


def raspberry():
    red, dark, hi = "#e0245e", "#b51a4a", "#ff7aa2"
    beads = []
    rows = [(30, 3, 12), (44, 4, 12.5), (58, 5, 12.5), (72, 5, 12.5), (86, 4, 12), (99, 3, 11), (110, 2, 9)]
    for y, n, r in rows:
        span = (n - 1) * r * 1.55
        for i in range(n):
            x = 64 - span / 2 + i * r * 1.55 + (r * .35 if (y // 14) % 2 else 0) - (r * .17)
            beads.append(C(dark, f(x), f(y + 1.5), f(r)))
    for y, n, r in rows:
        span = (n - 1) * r * 1.55
        for i in range(n):
            x = 64 - span / 2 + i * r * 1.55 + (r * .35 if (y // 14) % 2 else 0) - (r * .17)
            beads.append(C(red, f(x), f(y), f(r * .86)))
            beads.append(C(hi, f(x - r * .32), f(y - r * .32), f(r * .22)))
    calyx = P("#3f9b3a", "M64 24l-22-8l14-1l-10-9l16 6l2-4l2 4l16-6l-10 9l14 1z")
    stalk = P("#2f7d2c", "M62 16c0-4 0-7 2-9c1-1 3 0 2 1c-1 2-1 5-1 8z")
    return svg("raspberry: a red berry made of round beads, with a green husk on top",
               *beads, calyx, stalk)


def star(cx, cy, r_out, r_in, rot=-90, rounding=0.0):
    pts = []
    for i in range(10):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 36)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    if not rounding:
        return "M" + "L".join(f"{f(x)} {f(y)}" for x, y in pts) + "z"
    # round the outer points with quadratic curves through them
    d = []
    n = len(pts)
    for i in range(n):
        x, y = pts[i]
        if i % 2 == 0:
            px, py = pts[i - 1]
            nx, ny = pts[(i + 1) % n]
            ax, ay = x + (px - x) * rounding, y + (py - y) * rounding
            bx, by = x + (nx - x) * rounding, y + (ny - y) * rounding
            d.append(("M" if not d else "L") + f"{f(ax)} {f(ay)}Q{f(x)} {f(y)} {f(bx)} {f(by)}")
        else:
            d.append(f"L{f(x)} {f(y)}")
    return "".join(d) + "z"


def carambola():
    # the whole ribbed fruit lying behind, a slice standing in front
    whole = G(P("#d9a21a", "M-50 0C-36 -28 36 -32 50 -2C36 28 -36 28 -50 0z")
              + P("#f2c83a", "M-50 0C-34 -24 34 -28 50 -2C30 -8 -30 -8 -50 0z")
              + P("#f9dc6a", "M-46 -3C-30 -20 30 -24 46 -4C28 -13 -28 -13 -46 -3z")
              + P("#e6b424", "M-50 0C-30 5 30 5 50 -2C34 18 -34 20 -50 0z")
              + S("#b98a12", "M-50 0C-30 -8 30 -8 50 -2M-50 0C-30 5 30 5 50 -2", 1.6)
              + P("#7a9a2c", "M49 -4l9-3l1 7l-9 1z"),
              "translate(58 42) rotate(-18)")
    rim = P("#e2a81c", star(70, 82, 44, 22, -90, .28))
    flesh = P("#f9d84a", star(70, 82, 38, 18, -90, .28))
    pale = P("#fcec9c", star(70, 82, 14, 8, -90, .0))
    ribs = "".join(S("#f2c53a", f"M70 82L{f(70 + 32 * math.cos(math.radians(-90 + i * 72)))} "
                     f"{f(82 + 32 * math.sin(math.radians(-90 + i * 72)))}", 1.6) for i in range(5))
    seeds = "".join(E("#8a5a1c", f(70 + 11 * math.cos(math.radians(-54 + i * 72))),
                      f(82 + 11 * math.sin(math.radians(-54 + i * 72))), 2, 3.2,
                      f' transform="rotate({-54 + i * 72 + 90} {f(70 + 11 * math.cos(math.radians(-54 + i * 72)))} '
                      f'{f(82 + 11 * math.sin(math.radians(-54 + i * 72)))})"') for i in (0, 2, 3))
    return svg("carambola: a yellow ribbed star fruit with a star-shaped slice cut from it",
               G(whole + rim + flesh + ribs + pale + seeds, "translate(-3 -8) scale(1.07)"))


def cucumber():
    body, dark, stripe = "#3f8f3a", "#2e7030", "#79b85a"
    g = G(R(dark, -64, -15, 128, 30, 15) + R(body, -64, -15, 128, 24, 12)
          + S(stripe, "M-50 -6h100M-42 3h84", 3, ' stroke-dasharray="22 9"')
          + S("#9fd07a", "M-48 -10h80", 2.4)
          + E("#a9c65a", -63, 0, 3, 6) + P("#5b7f2a", "M64 -4h5l2 4l-2 4h-5z"),
          "translate(64 64) rotate(-38)")
    return svg("cucumber: a long, smooth green cucumber with paler stripes, lying on a slant", g)


def courgette():
    skin, dark, fleck = "#2d6a2a", "#214f20", "#6aa84f"
    club = "M50 -8C30 -10 -10 -14 -34 -18C-50 -20 -58 -10 -58 0C-58 10 -50 20 -34 18C-10 14 30 10 50 8Z"
    shade = "M50 3C30 6 -10 10 -34 13C-46 15 -54 10 -57 4C-58 10 -50 20 -34 18C-10 14 30 10 50 8Z"
    flecks = "".join(E(fleck, x, y, 3.6, 1.1) for x, y in ((-40, -8), (-22, -7), (-4, -6), (14, -4), (32, -3),
                                                          (-30, 2), (-12, 3), (6, 2), (24, 3), (-44, 6)))
    stalk = P("#8aa34c", "M48 -6h10c3 0 5 3 5 6s-2 6-5 6h-10z") + P("#6d8a35", "M46 -9l6 3v12l-6 3z")
    # the yellow flower still on the blossom end
    petals = "".join(G(P("#ffc83d", "M0 0C-10 -8 -11 -20 -2 -27C0 -25 2 -25 4 -27C11 -20 10 -8 0 0Z", ' stroke="#f0a020" stroke-width="1.4"'),
                       f"rotate({a})") for a in range(0, 360, 72))
    flower = G(petals + C("#f08a1c", 0, 0, 7) + C("#ffe08a", -2, -2, 2.8), "translate(-66 0) rotate(90)")
    g = G(P(dark, club) + P(skin, club) + P(dark, shade, ' opacity=".6"') + flecks + stalk + flower,
          "translate(74 56) rotate(-32) scale(.88)")
    return svg("courgette: a thick dark green club, speckled, with its yellow flower on the blossom end", g)


CARDS = {
    "artichoke": artichoke, "asparagus": asparagus, "cabbage": cabbage, "carambola": carambola,
    "courgette": courgette, "cucumber": cucumber, "pumpkin": pumpkin, "raspberry": raspberry,
}


def main(argv):
    write_cards(CARDS, argv, HERE)


if __name__ == "__main__":
    main(sys.argv)
