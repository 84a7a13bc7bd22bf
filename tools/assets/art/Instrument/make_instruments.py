#!/usr/bin/python3
"""Draw the Instrument cards that the colour emoji have no picture for.

    make_instruments.py [SLUG ...]      (all when none)

Flat shapes in the style of the colour emoji, on a 128x128 grid with the drawing inside the
same 8-unit margin as the emoji; each SVG is written next to this script as <slug>.svg. The
look-alikes are told apart by what a child sees first: the size and the number of strings of
the ukulele and the guitar, the body of the domra, the stand and speakers of the keyboard.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from svgshapes import C, E, G, P, R, S, write_cards  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))


def f(x):
    return ("%.2f" % x).rstrip("0").rstrip(".")


def svg(comment, *parts, box=None):
    """The drawing; box (left, top, right, bottom) frames it so that its longer side takes
    the same 7/8 of the card as the emoji do."""
    view = "0 0 128 128"
    if box:
        x0, y0, x1, y1 = box
        side = max(x1 - x0, y1 - y0) * 8 / 7
        view = f"{f((x0 + x1 - side) / 2)} {f((y0 + y1 - side) / 2)} {f(side)} {f(side)}"
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="%s">\n'
            "<!-- %s -->\n%s\n</svg>\n" % (view, comment, "\n".join(parts)))


# ---------------------------------------------------------------- drums

def drum(cx, top, w, h, shell, head, hoop="#c9ccd3", ry=None):
    """A drum seen a little from above: shell, hoops and the pale head on top."""
    ry = ry or w * .2
    return (R(shell, cx - w / 2, top, w, h) + E(shell, cx, top + h, w / 2, ry)
            + R(hoop, cx - w / 2, top + h - 2.5, w, 2.5) + E(hoop, cx, top, w / 2 + 1, ry + 1)
            + E(head, cx, top, w / 2 - 1, ry - 1)
            + "".join(R(hoop, f(cx - w / 2 + w * t - 1), top + 1, 2, h - 3) for t in (.2, .5, .8)))


def cymbal(cx, cy, w, tilt=0):
    return G(E("#c9962a", 0, 1, w / 2, w * .09) + E("#f0c24a", 0, 0, w / 2, w * .08)
             + E("#d8a835", 0, -.5, w * .1, w * .05), f"translate({cx} {cy}) rotate({tilt})")


def drum_set():
    red, dark_red, head, metal = "#d43f3a", "#a82e2a", "#f7f2e6", "#8d939c"
    stands = (S(metal, "M16 30V104M8 118l8-14l8 14M108 22V104M100 118l8-14l8 14", 2.8)
              + S(metal, "M34 84v34M29 118l5-8l5 8", 2.6))
    bass = (C(dark_red, 64, 84, 32) + C("#c9ccd3", 64, 84, 29.5) + C(head, 64, 84, 27)
            + C(red, 64, 84, 12) + E("#ffffff", 60, 80, 4, 2.5, ' opacity=".6"')
            + R("#6d7078", 44, 114, 6, 4, 1) + R("#6d7078", 78, 114, 6, 4, 1))
    toms = drum(46, 42, 24, 16, red, head) + drum(82, 42, 24, 16, red, head)
    mount = S(metal, "M52 58l12 4l12-4", 2.4)
    snare = drum(32, 74, 28, 12, "#c9ccd3", head, "#a9adb6")
    floor_tom = drum(100, 70, 28, 36, red, head) + S(metal, "M90 104v12M110 104v12", 2.4)
    hihat = cymbal(16, 28, 28, -4) + cymbal(16, 33, 28, -4)
    crash = cymbal(108, 20, 34, 10)
    return svg("drum set: a red kit with a bass drum, two toms, a snare, a floor tom and cymbals",
               stands, hihat, crash, bass, mount, toms, snare, floor_tom, box=(2, 10, 125, 122))


# ---------------------------------------------------------------- brass

def french_horn():
    gold, dark, light, inside = "#e8b23a", "#b98316", "#ffd877", "#9a6a10"
    ring = ' stroke="%s" stroke-width="%s"'
    coil = (C("none", 60, 60, 36, ring % (dark, 11)) + C("none", 60, 60, 36, ring % (gold, 8))
            + C("none", 60, 60, 24, ring % (dark, 7)) + C("none", 60, 60, 24, ring % (gold, 4.6))
            + P("none", "M34 38a34 34 0 0 1 30-12", ring % (light, 2.4) + ' stroke-linecap="round"')
            + P("none", "M44 50a18 18 0 0 1 14-8", ring % (light, 1.6) + ' stroke-linecap="round"'))
    # the bell flares out from the lower right of the coil
    bell = (P(dark, "M80 86c10 2 16-2 22-10l16 20c-14 10-28 10-40-4z")
            + P(gold, "M78 84c10 3 18-1 24-10l12 16c-13 9-26 8-36-2z")
            + E(dark, 113, 90, 10, 19, ' transform="rotate(-40 113 90)"')
            + E(inside, 113, 90, 7.5, 16, ' transform="rotate(-40 113 90)"')
            + E("#7a520a", 114.5, 91.5, 4, 10, ' transform="rotate(-40 113 90)"'))
    # three rotary valves on the left of the coil, joined by a slide, each with its lever
    slide = R(dark, 24, 50, 14, 30, 5) + R(gold, 26, 52, 10, 26, 4)
    valves = "".join(C(dark, 31, y, 6) + C(light, 31, y, 4) + C(gold, 31, y, 2) for y in (56, 65, 74))
    levers = "".join(P("none", f"M26 {y}h-8l-4 -3", ring % ("#c0c4cc", 2.6) + ' stroke-linecap="round"')
                     for y in (56, 65, 74))
    pipe = (P("none", "M32 82c-4 10-12 16-22 16", ring % (dark, 5.4) + ' stroke-linecap="round"')
            + P("none", "M32 82c-4 10-12 16-22 16", ring % (gold, 3.2) + ' stroke-linecap="round"')
            + R("#c0c4cc", 6, 94, 8, 7, 2.5))
    return svg("French horn: gold tubing coiled round, three valves with their levers and a wide bell",
               coil, bell, pipe, slide, valves, levers, box=(6, 18, 126, 110))


# ---------------------------------------------------------------- keys

def white_keys(x, y, w, h, n, fill="#ffffff", line="#c8c8cc"):
    kw = w / n
    keys = R(fill, x, y, w, h, 1.2)
    keys += "".join(R(line, f(x + i * kw - .4), y, .8, h) for i in range(1, n))
    return keys


def black_keys(x, y, w, h, n, fill="#23232b"):
    kw = w / n
    out = []
    for i in range(n - 1):
        if i % 7 in (2, 6):
            continue
        out.append(R(fill, f(x + (i + 1) * kw - kw * .32), y, f(kw * .64), h, .8))
    return "".join(out)


def piano():
    wood, dark, light, trim = "#8a4b2b", "#66341c", "#a8623a", "#e0b04a"
    case = (R(dark, 14, 10, 100, 8, 3) + R(wood, 18, 16, 92, 52)
            + R(light, 26, 22, 76, 30, 3) + R(wood, 30, 26, 68, 22, 2)
            + R(dark, 18, 88, 92, 24) + R(light, 26, 92, 76, 16, 2))
    music = (R("#ffffff", 48, 26, 32, 20, 1) + S("#8a8a96", "M52 32h24M52 37h24M52 42h24", 1)
             + C("#3a3a48", 58, 37, 1.6) + C("#3a3a48", 66, 32, 1.6) + C("#3a3a48", 72, 42, 1.6))
    shelf = R(dark, 10, 66, 108, 8, 2)
    keys = white_keys(14, 74, 100, 14, 22) + black_keys(14, 74, 100, 8.5, 22)
    legs = R(dark, 10, 70, 8, 46, 2) + R(dark, 110, 70, 8, 46, 2) + R(dark, 8, 112, 112, 6, 2)
    pedals = "".join(R(trim, x, 108, 6, 3, 1.2) for x in (54, 61, 68))
    candle = E(light, 64, 13, 20, 2)
    return svg("piano: an upright wooden piano with its keys, a music sheet and three pedals",
               legs, case, candle, music, shelf, keys, pedals)


def keyboard():
    body, edge, grille, metal = "#dadde4", "#9fa5b0", "#3b3e48", "#7d838e"
    stand = (S(metal, "M24 70L104 118M104 70L24 118", 4.2) + C("#4f545e", 64, 94, 4)
             + R("#4f545e", 16, 115, 16, 4, 2) + R("#4f545e", 96, 115, 16, 4, 2))
    case = R(edge, 8, 40, 112, 34, 5) + R(body, 8, 40, 112, 26, 5)
    speakers = "".join(C(grille, f(x), f(y), 1.2) for cx in (19, 109)
                       for x in (cx - 5, cx, cx + 5) for y in (46, 51))
    screen = R("#7fd3e8", 52, 44, 24, 9, 1.5) + S("#2c7a8c", "M55 50l3-2l3 3l3-3l3 2", 1)
    buttons = "".join(R(c, x, 46, 4, 4, 1) for c, x in (("#f25a5a", 32), ("#f2c14a", 38),
                                                          ("#5ad27a", 82), ("#5aa9f2", 88), ("#f2f2f2", 94)))
    knob = C("#c9ccd3", 44, 48, 3)
    keys = white_keys(14, 56, 100, 16, 29) + black_keys(14, 56, 100, 10, 29)
    return svg("keyboard: a whole electronic keyboard with speakers and a small screen, on an X-shaped stand",
               stand, case, speakers, screen, buttons, knob, keys)


# ---------------------------------------------------------------- strings

def strings(x0, x1, top, bottom, n, color="#f4f1e8", width=.9):
    if n == 1:
        return S(color, f"M{f(x0)} {f(top)}V{f(bottom)}", width)
    d = "".join(f"M{f(x0 + (x1 - x0) * i / (n - 1))} {f(top)}V{f(bottom)}" for i in range(n))
    return S(color, d, width)


def guitar_body(cx, lower_y, lower_r, upper_y, upper_r, edge, top, rim=3):
    """A figure-of-eight body: two bouts, rimmed."""
    return (C(edge, cx, lower_y, lower_r + rim) + C(edge, cx, upper_y, upper_r + rim)
            + C(top, cx, lower_y, lower_r) + C(top, cx, upper_y, upper_r))


def acoustic_guitar():
    # a full-size guitar: big body, a long neck with many frets, six strings and six pegs
    edge, top, neck, head = "#5e2a0c", "#d9782a", "#4a2a12", "#2e1808"
    body = guitar_body(64, 92, 24, 60, 18, edge, top)
    burst = C("#eea04c", 64, 90, 15) + C("#eea04c", 64, 62, 10)
    guard = P("#4a2a14", "M72 68c8 0 12 6 10 12c-4 0-10-2-12-6z")
    hole = C("#5a3418", 64, 70, 8) + C("none", 64, 70, 10, ' stroke="#b86a24" stroke-width="1.6"') + C("#2a1608", 64, 70, 6.5)
    fretboard = R(neck, 59, 4, 10, 66, 1.5)
    frets = S("#c8b38c", "".join(f"M59 {y}h10" for y in (12, 19, 25.5, 31.5, 37, 42, 46.5, 51)), .9)
    headstock = P(head, "M57 -14h14l-1 18H58z")
    pegs = "".join(R(head, 54, y - .8, 20, 1.6) + C("#d9d2c0", x, y, 2) for x in (54, 74) for y in (-10, -4, 2))
    bridge = R(neck, 54, 100, 20, 5, 2)
    return svg("acoustic guitar: a full-size guitar with a long neck and six strings",
               G(headstock + pegs + body + burst + guard + hole + fretboard + frets + bridge
                 + strings(60.6, 67.4, -12, 102, 6, width=.75), "rotate(30 64 64)"), box=(23, -7.1, 112, 115.6))


def ukulele():
    # small and chubby: two nearly equal bouts, a short neck, four strings and four pegs
    edge, top, neck, head = "#a0602a", "#f8d592", "#6a3e1c", "#4a2a12"
    body = guitar_body(64, 88, 27, 58, 23, edge, top, rim=3.5)
    hole = C(neck, 64, 62, 9) + C("none", 64, 62, 11.5, ' stroke="#c98a3a" stroke-width="2"') + C("#2a1608", 64, 62, 7.5)
    flower = "".join(E("#ff7a9a", f(84 + 5 * math.cos(math.radians(a))), f(98 + 5 * math.sin(math.radians(a))), 4, 2.6,
                       f' transform="rotate({a} {f(84 + 5 * math.cos(math.radians(a)))} {f(98 + 5 * math.sin(math.radians(a)))})"')
                     for a in range(0, 360, 72)) + C("#ffd23f", 84, 98, 2.4)
    fretboard = R(neck, 57, 14, 14, 46, 2)
    frets = S("#d8c49a", "M57 22h14M57 29h14M57 35.5h14M57 41.5h14", 1.2)
    headstock = P(head, "M54 -6h20c1 7 0 14-2 20H56c-2-6-3-13-2-20z")
    pegs = "".join(R(head, 49, y - 1.2, 30, 2.4) + C("#e8e2d2", x, y, 3.2) for x in (49, 79) for y in (0, 9))
    bridge = R(neck, 54, 100, 20, 6, 2.5)
    return svg("ukulele: a small, chubby ukulele with a short neck and four strings",
               G(headstock + pegs + body + hole + fretboard + frets + bridge + flower
                 + strings(60.2, 67.8, -4, 103, 4, width=1.2), "rotate(30 64 64)"), box=(21.3, -2.5, 112.5, 115.7))


def domra():
    # a round lute all of wood, its neck shorter than a balalaika's (the banjo's round face is a pale drum head): a honey top with a
    # strong grain, a rosette of sound holes, three strings and three pegs
    edge, top, neck, head = "#5a2c10", "#d98a3a", "#4e2a12", "#3a1e0c"
    body = C(edge, 64, 82, 38) + C(top, 64, 82, 34)
    grain = S("#b4662a", "M31 74c10 2 22 2 33 1M30 84c12 1 24 1 36 0M32 94c12 1 26 1 38 0M37 104c10 1 22 1 30 0"
              "M70 72c8 0 16-1 24-2M72 90c8 0 16-1 24-2M72 102c6 0 12-1 18-2", 1.6)
    shine = S("#eaa75a", "M40 62c6-8 14-12 22-13", 3)
    holes = "".join(C("#2a1608", f(45 + 6.4 * math.cos(math.radians(a))), f(80 + 6.4 * math.sin(math.radians(a))), 1.7)
                    for a in range(0, 360, 45))
    rosette = (C("none", 45, 80, 10, ' stroke="#7a3e16" stroke-width="1.4"') + holes + C("#2a1608", 45, 80, 2.4))
    inlay = C("none", 64, 82, 31, ' stroke="#f0c27a" stroke-width="1.8"')
    fretboard = P(neck, "M59 6h10v64c0 4-10 4-10 0z")
    frets = S("#c8b38c", "".join(f"M59 {y}h10" for y in (14, 21.5, 28, 34, 39.5, 44.5)), 1)
    headstock = P(head, "M57 -10h14l-1 17H58z") + P(head, "M57 -10c2-4 12-4 14 0z")
    pegs = "".join(R(head, min(x, 64), y - 1, 11, 2) + C("#d9d2c0", x, y, 2.4) for x, y in ((53, -6), (53, 2), (75, -2)))
    bridge = R(neck, 56, 96, 16, 4, 1.5) + R(edge, 58, 112, 12, 4, 1.5)
    return svg("domra: a round wooden lute with a grained honey top, a rosette of sound holes, three strings",
               G(headstock + pegs + body + inlay + grain + shine + rosette + fretboard + frets + bridge
                 + strings(61.5, 66.5, -6, 114, 3, width=1.3), "rotate(24 64 64)"), box=(19, -8, 104, 118.9))


CARDS = {
    "acoustic-guitar": acoustic_guitar, "domra": domra, "drum-set": drum_set,
    "french-horn": french_horn, "keyboard": keyboard, "piano": piano, "ukulele": ukulele,
}


def main(argv):
    write_cards(CARDS, argv, HERE)


if __name__ == "__main__":
    main(sys.argv)
