#!/usr/bin/python3
"""Draw the Occupation cards that the icon sets have no picture for.

    make_people.py [SLUG ...]      (all when none)

Each drawing is a head-and-shoulders person in the flat emoji style, told apart by the tool,
uniform or setting of the job. The heads (face, ears, neck, hair) and a few props are taken
from Fluent Emoji Flat (MIT licence, Copyright (c) Microsoft Corporation), read from the
fetched icon set; the clothes, hats and most props are drawn here. The SVGs are written next
to this script as <slug>.svg, on the 32x32 grid of the emoji.
"""
import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from svgshapes import C, E, G, P, R  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ICONS = os.path.join(HERE, "..", "..", ".cache", "node_modules", "@iconify-json",
                     "fluent-emoji-flat", "icons.json")

_fluent = None


def fluent(name):
    """Body of a Fluent Emoji Flat icon (32x32), aliases followed."""
    global _fluent
    if _fluent is None:
        with open(ICONS, encoding="utf-8") as f:
            _fluent = json.load(f)
    seen = 0
    while name not in _fluent["icons"]:
        name = _fluent["aliases"][name]["parent"]
        seen += 1
        assert seen < 10
    body = _fluent["icons"][name]["body"]
    m = re.fullmatch(r'<g fill="none">(.*)</g>', body, re.S)
    return m.group(1) if m else body


def paths(body):
    return re.findall(r"<path\b[^>]*/>", body)


TONES = {
    # face, ears and hands, neck, nose
    "light": ("#ffd7c2", "#f4c6ad", "#f4c6ad", "#e5af93"),
    "medium-light": ("#eebfaa", "#e4b29a", "#e4b29a", "#d19479"),
    "medium": ("#c68d7b", "#bb806e", "#b87a66", "#ab6a55"),
    "medium-dark": ("#966661", "#8b5c56", "#8b5c56", "#75443e"),
    "dark": ("#573739", "#4e3233", "#452829", "#3d2123"),
}
SUIT = {"#433b6b", "#d3d3d3", "#8d65c5", "#321b41", "#e6e6e6"}
# the d= openings of the hair, the brows and the back hair in the office-worker heads
HAIR_TOP = ("m21.183 4.392", "M22.25 5.29")
BROWS = ("M19.24 8.932", "M19.73 9.02", "M12.345 8.427")
BACK_HAIR = ("M23.72 12.48",)


class Head:
    """A head from the office-worker emoji: its suit removed, its hair optionally recoloured."""

    def __init__(self, kind, tone, hair=None, brows=None, top_hair=True, back_hair=True):
        name = {"man": "man-", "woman": "woman-", "person": ""}[kind] + "office-worker-" + tone
        self.tone = tone
        self.face, self.ear, self.neck, self.nose = TONES[tone]
        back, front = [], []
        seen_suit = False
        for p in paths(fluent(name)):
            fill = re.search(r'fill="(#\w+)"', p).group(1)
            d = re.search(r' d="(.{12})', p).group(1)
            if fill in SUIT:
                seen_suit = True
                continue
            is_top = any(d.startswith(h[:12]) for h in HAIR_TOP)
            is_brow = any(d.startswith(h[:12]) for h in BROWS)
            is_back = any(d.startswith(h[:12]) for h in BACK_HAIR)
            if (is_top and not top_hair) or (is_back and not back_hair):
                continue
            if hair and (is_top or is_back):
                p = p.replace(f'fill="{fill}"', f'fill="{hair}"')
            if (brows or hair) and is_brow:
                p = p.replace(f'fill="{fill}"', f'fill="{brows or hair}"')
            (front if seen_suit else back).append(p)
        self.back = "".join(back)
        self.front = "".join(front)


TORSO = "M11.9 16.3A11 11 0 0 0 5 26.5V30h22v-3.5a11 11 0 0 0-6.9-10.2z"












def icon(name, x, y, size, rotate=0):
    """A Fluent icon scaled to size x size with its top left at (x, y)."""
    s = size / 32
    t = f"translate({x} {y}) scale({s:.4f})"
    if rotate:
        t += f" rotate({rotate} 16 16)"
    return G(fluent(name), t)


THUMB = "M26 23c.55 0 1 .41 1 .912V26h-2v-2.088c.01-.502.45-.912 1-.912"
FIST = ("M22.51 25.5c.008-.4.327-.75.7-.75h2.997c.438 0 .793.39.793.87v3.51c0 .48-.355.87-.793"
        ".87H23.21c-.373 0-.692-.31-.7-.72a.76.76 0 0 1 .3-.65a.74.74 0 0 1-.31-.62c0-.26.128"
        "-.49.31-.62a.74.74 0 0 1-.31-.62c0-.26.128-.49.31-.62a.79.79 0 0 1-.3-.65")
GRIP = (24.6, 27.2)   # where a held stick passes through the fist


def hand(head, x, y, mirror=False, scale=1.0, color=None, back_color=None, outline=None):
    """(behind, in front) parts of a fist whose grip is at (x, y), knuckles to the left."""
    sx = -scale if mirror else scale
    t = f"translate({x} {y}) scale({sx} {scale}) translate({-GRIP[0]} {-GRIP[1]})"
    extra = f' stroke="{outline}" stroke-width=".3"' if outline else ""
    return (G(P(back_color or head.ear, THUMB, extra), t), G(P(color or head.face, FIST, extra), t))


def open_hand(cx, cy, color, shade="#5a9ce8"):
    """A raised open hand, palm to the viewer, centred at (cx, cy), thumb to the right."""
    fingers = "".join(R(color, round(cx - 2.05 + i * 1.05, 2), cy - 3.6 + abs(i - 1.5) * .45, .95,
                        4.2 - abs(i - 1.5) * .45, .47) for i in range(4))
    palm = R(color, cx - 2.1, cy - 1.2, 4.2, 4.0, 1.3)
    thumb = R(color, cx + 1.3, cy - .6, 1.0, 3.0, .5, f' transform="rotate(35 {cx + 1.8} {cy + 1.5})"')
    cuff = R(shade, cx - 2.2, cy + 2.3, 4.4, 1.4, .4)
    return thumb + fingers + palm + cuff


def svg(*parts, view="0 0 32 32"):
    body = "".join(parts)
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="%s">\n'
            "<!-- Heads and some props from Fluent Emoji Flat (MIT, Copyright (c) Microsoft"
            " Corporation); the rest drawn for this app. -->\n%s\n</svg>\n" % (view, body))


def mirror_x(inner):
    return G(inner, "translate(32 0) scale(-1 1)")


# ---------------------------------------------------------------- the cards

def photographer():
    h = Head("woman", "medium-dark")
    strap = P("#3a3a48", "M12.3 17.2L11 22h1.2l1.1-4.4zm7.4 0L21 22h-1.2l-1.1-4.4z")
    cam = icon("camera-with-flash", 7.5, 15.5, 17)
    lb, lf = hand(h, 9.4, 26.0, mirror=True)
    rb, rf = hand(h, 22.6, 26.0)
    return svg(h.back, P("#2fa89a", TORSO), P("#24897e", "M13.2 16.05h5.6l-2.8 3z"),
               h.front, strap, lb, rb, cam, lf, rf)


def telemarketer():
    h = Head("man", "light")
    shirt = P("#6fb3e8", TORSO)
    collar = P("#ffffff", "M13.3 16.2l2.7 2.6l-1.6 1.8l-2.4-3.4zm5.4 0L16 18.8l1.6 1.8l2.4-3.4z")
    band = P("none", "M10.3 10.5C10.2 4.6 12.6 2.1 16 2.1s5.8 2.5 5.7 8.4",
             ' stroke="#454a5c" stroke-width="1.1" stroke-linecap="round"')
    cups = (R("#454a5c", 8.9, 8.8, 2.6, 4.0, 1.1) + R("#454a5c", 20.5, 8.8, 2.6, 4.0, 1.1)
            + R("#7c8296", 9.5, 9.5, 1.3, 2.6, .6))
    boom = P("none", "M10.4 12.2c.3 2.6 1.6 3.6 3.6 3.5",
             ' stroke="#454a5c" stroke-width=".8" stroke-linecap="round"')
    mic = C("#f8312f", 14.2, 15.7, .75)
    phone = icon("telephone", 16.5, 19.5, 13)
    bubble = (P("#ffffff", "M23.2 1.2h6.6a1.8 1.8 0 0 1 1.8 1.8v3.4a1.8 1.8 0 0 1-1.8 1.8h-3.4l-2.3 2"
                ".1v-2.1h-.9a1.8 1.8 0 0 1-1.8-1.8V3a1.8 1.8 0 0 1 1.8-1.8z",
                ' stroke="#9b9b9b" stroke-width=".4"')
              + C("#00a6ed", 24.4, 4.7, .65) + C("#00a6ed", 26.5, 4.7, .65) + C("#00a6ed", 28.6, 4.7, .65))
    return svg(h.back, shirt, collar, h.front, band, cups, boom, mic, phone, bubble)


def thief():
    h = Head("man", "medium")
    stripes = "".join(R("#ffffff", 4, y, 24, 1.3) for y in (19.2, 21.8, 24.4, 27.0))
    body = (P("#2d2d3a", TORSO) +
            f'<clipPath id="t"><path d="{TORSO}"/></clipPath><g clip-path="url(#t)">{stripes}</g>')
    beanie = (P("#2d2d3a", "M9.6 8.3C9.6 3.9 12.4 1.6 16 1.6s6.4 2.3 6.4 6.7z")
              + R("#1b1b24", 9.2, 6.6, 13.6, 2.3, 1.1))
    mask = P("#1b1b24", "M9.7 9.4c2-.7 4.2-.6 6.3.3c2.1-.9 4.3-1 6.3-.3l-.3 2.4c-.2 1-1 1.6-2 1.6h-1.6"
             "c-.9 0-1.7-.4-2.4-1.1c-.7.7-1.5 1.1-2.4 1.1h-1.6c-1 0-1.8-.6-2-1.6z")
    holes = E("#ffffff", 13.5, 10.85, 1.2, .75) + E("#ffffff", 18.5, 10.85, 1.2, .75)
    pupils = C("#000", 13.7, 10.9, .48) + C("#000", 18.7, 10.9, .48)
    bag = icon("money-bag", 16.5, 14, 16.5)
    rb, rf = hand(h, 24.8, 16.0, scale=.9)
    return svg(h.back, body, h.front, beanie, mask, holes, pupils, bag, rf)


def welder():
    h = Head("person", "dark", top_hair=False)
    shirt = P("#3b7dd8", TORSO)
    apron = P("#8a5a3c", "M10.5 19h11l1 11h-13z") + R("#6e4429", 10.2, 18.6, 11.6, 1.1, .5)
    helmet = (P("#5c6470", "M9 9.5C9 4.6 12 2.2 16 2.2s7 2.4 7 7.3v4.2c0 2.8-2.6 4.9-7 4.9s-7-2.1-7-4.9z")
              + P("#7d8593", "M10.2 8.6C10.4 5 12.8 3.3 16 3.3s5.6 1.7 5.8 5.3z")
              + R("#1f2a2e", 11, 9.3, 10, 3.6, .8) + R("#3c5a5e", 11.7, 9.9, 3, .8, .4)
              + R("#4a515c", 14.6, 14.6, 2.8, 1.6, .6))
    torch = (P("#9b9b9b", "M21 22.5l-6.2 4.3l.6.9l6.4-4z") + R("#533566", 20.6, 20.6, 2.4, 4.6, .7,
                                                              ' transform="rotate(-55 21.8 22.9)"'))
    plate = R("#a7acb6", 3.5, 27.6, 25, 2.4, .6) + R("#8c919c", 3.5, 29.2, 25, .8)
    flame = (C("#fff478", 14.8, 27.4, 2.6, ' fill-opacity=".55"') + C("#b4f6fc", 14.8, 27.4, 1.2)
             + C("#ffffff", 14.8, 27.4, .55))
    sparks = "".join(P("none", d, ' stroke="#ffb02e" stroke-width=".7" stroke-linecap="round"')
                     for d in ("M13.6 26.4l-2-2", "M14.6 25.9l-.3-2.6", "M12.9 27.4l-2.6-.3",
                               "M15.9 26.2l1.4-1.7", "M12.2 25.3l-1.1-.5", "M11.3 28.2l-1.8.6"))
    sparks += "".join(C("#fcd53f", x, y, .35) for x, y in ((10.3, 23.6), (13.9, 22.8), (9.2, 26.4),
                                                          (17.8, 24.2)))
    rb, rf = hand(h, 23.0, 22.6, scale=.95)
    return svg(h.back, shirt, apron, h.front, helmet, rb, torch, rf, plate, flame, sparks)


def air_hostess():
    h = Head("woman", "light", hair="#7d4533", brows="#5a3322")
    jacket = P("#274b8f", TORSO)
    blouse = P("#ffffff", "M13.3 16.2h5.4L16 21.4z")
    lapel = P("#1d3a70", "M13 16.3l3 5.3l-2.2 2.4l-2.7-7.2zm6 0l-3 5.3l2.2 2.4l2.7-7.2z")
    scarf = (P("#f8312f", "M13.4 17.2c1.7.8 3.5.8 5.2 0l-.5 1.6c-1.4.6-2.8.6-4.2 0z")
             + P("#f8312f", "M15.6 18.6l-2 3.2l1.4.3l1-2.6zm.8 0l2 3.2l-1.4.3l-1-2.6z")
             + C("#d2202a", 16, 18.7, .8))
    wings = P("#fcd53f", "M20.6 21.2h3.3l-.5.6h-2.4zm.4.9h2.6l-.5.6h-1.7z")
    cap = (P("#274b8f", "M10.6 5.6c0-1.9 2.4-3.1 5.4-3.1s5.4 1.2 5.4 3.1v1.2H10.6z")
           + R("#fcd53f", 10.6, 5.6, 10.8, .7) + C("#fcd53f", 16, 4.2, .7))
    plane = icon("airplane", 21, 0.5, 11)
    return svg(h.back, jacket, blouse, lapel, scarf, wings, h.front, cap, plane)


def butler():
    h = Head("man", "medium-light", hair="#c9c9c9", brows="#9b9b9b")
    coat = P("#22222b", TORSO)
    shirt = P("#ffffff", "M13.1 16.25h5.8L16 26z")
    tie = P("#22222b", "M14.1 17.4l1.9.9l1.9-.9v1.9l-1.9-.9l-1.9.9z")
    studs = C("#9b9b9b", 16, 21, .3) + C("#9b9b9b", 16, 23, .3)
    lapel = P("#3a3a48", "M12.8 16.35l3.2 9.6l-3.5-3.6l1-1.6l-1.9-1.2zm6.4 0l-3.2 9.6l3.5-3.6l-1-1.6l1.9-1.2z")
    tray = E("#b8bcc6", 25, 15.8, 6.2, 1.1) + E("#d9dce3", 25, 15.5, 6.2, .9)
    dome = (P("#d3d6de", "M20 15.3a5 4.9 0 0 1 10 0z") + P("#eef0f4", "M21.6 13.4a3.6 3.3 0 0 1 3-2.2a3 3 0 0 0-2.3 2.4z")
            + C("#b8bcc6", 25, 10.2, .8))
    rb, rf = hand(h, 25.2, 17.6, scale=.85)
    arm = P("#22222b", "M22 19.5l2.3-1.9l1.6 1.6l-.6 5.8l-3.1.5z")
    cuff = R("#ffffff", 23.4, 18.3, 2.6, 1.0, .4, ' transform="rotate(10 24.7 18.8)"')
    return svg(h.back, coat, shirt, tie, studs, lapel, h.front, arm, cuff, rb, rf, tray, dome)


def juice(x, y, scale=1.0):
    """A tall glass of orange juice with a straw and a slice of orange, its foot at (x, y)."""
    t = f"translate({x} {y}) scale({scale})"
    glass = P("#dff1fb", "M-1.6 -6.4h3.2l-.3 6c0 .3-.2.4-.5.4h-1.6c-.3 0-.5-.1-.5-.4z",
              ' stroke="#9fc7dd" stroke-width=".25"')
    drink = P("#ffa52e", "M-1.4 -4.8h2.8l-.22 4.5c0 .2-.1.3-.35.3h-1.66c-.25 0-.35-.1-.35-.3z")
    straw = P("none", "M.5 -4.4l.9 -3.6l1.3 -.5", ' stroke="#f8312f" stroke-width=".45" stroke-linecap="round"')
    slice_ = P("#ffb02e", "M-2.4 -6.4a1.3 1.3 0 0 1 2.4 0z") + P("#ffd67a", "M-2 -6.4a.9 .9 0 0 1 1.6 0z")
    return G(straw + glass + drink + slice_, t)


def waiter():
    """A young waiter taking an order: a notepad and pencil in one hand, a tray of orange juice in
    the other, a long apron over the white shirt (unlike the butler's tailcoat and silver dome)."""
    h = Head("woman", "dark")
    shirt = P("#ffffff", TORSO) + P("#e6e6e6", "M13.1 16.3L16 20l2.9-3.7l.9.4L16 21.6l-3.8-4.9z")
    bow = P("#d2202a", "M14 17.3l2 1l2-1v2.1l-2-1l-2 1z") + C("#b0141e", 16, 18.35, .55)
    apron = (P("#2e7d5b", "M9.2 23.6h13.6l.9 6.4H8.3z") + R("#24684b", 8.9, 23.2, 14.2, 1.1, .4)
             + P("#3f9a72", "M13.4 25.4h5.2v2.2h-5.2z"))
    tray = E("#8a8f9c", 24.6, 15.9, 6.0, 1.0) + E("#b8bcc6", 24.6, 15.6, 6.0, .8)
    glasses = juice(22.6, 15.5, 1.05) + juice(26.6, 15.5, 1.05)
    rb, rf = hand(h, 24.8, 17.7, scale=.85)
    arm = P("#ffffff", "M21.6 19.6l2.4-1.8l1.5 1.7l-.5 5.8l-3.2.5z")
    pad = (R("#fff6d8", 3.6, 18.4, 5.2, 6.6, .4, ' stroke="#c9b27a" stroke-width=".3"')
           + R("#c9b27a", 3.6, 18.4, 5.2, 1.1, .3)
           + P("none", "M4.5 21h3.4M4.5 22.3h2.8M4.5 23.6h3.1", ' stroke="#8a8f9c" stroke-width=".3"'))
    pencil = (P("none", "M10.6 17.6l-3.4 5", ' stroke="#ffb02e" stroke-width=".8" stroke-linecap="round"')
              + P("#3a3a48", "M7.05 22.75l.15.9l.55-.6z"))
    lb, lf = hand(h, 8.6, 24.6, mirror=True, scale=.8)
    return svg(h.back, shirt, bow, apron, h.front, arm, rb, rf, tray, glasses, lb, pad, lf, pencil)


def ship_wheel(cx, cy, r):
    spokes = "".join(
        R("#8a5a3c", cx - .45, cy - r - 2.2, .9, 2 * r + 4.4, .45, f' transform="rotate({a} {cx} {cy})"')
        for a in (0, 45, 90, 135))
    knobs = "".join(
        E("#a06a43", cx, cy - r - 2.2, .75, 1.1, f' transform="rotate({a} {cx} {cy})"')
        for a in range(0, 360, 45))
    ring = (f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="none" stroke="#8a5a3c" stroke-width="1.4"/>'
            f'<circle cx="{cx}" cy="{cy}" r="{r - .75}" fill="none" stroke="#6e4429" stroke-width=".35"/>')
    hub = C("#6e4429", cx, cy, 1.3) + C("#fcd53f", cx, cy, .55)
    return knobs + spokes + ring + hub


def captain():
    h = Head("man", "medium-dark", hair="#e6e6e6", brows="#c9c9c9")
    beard = P("#e6e6e6", "M10.9 11.6c.2 3.4 1.9 6 5.1 6s4.9-2.6 5.1-6c-.9 1-1.7 1.7-2.9 1.6c-.6-.7-1.3-.9"
              "-2.2-.9s-1.6.2-2.2.9c-1.2.1-2-.6-2.9-1.6z")
    mouth = P("#75443e", "M14.7 14.3c.8.5 1.8.5 2.6 0c-.2.7-.7 1.1-1.3 1.1s-1.1-.4-1.3-1.1z")
    jacket = P("#1d3a70", TORSO)
    shirt = P("#ffffff", "M13.4 16.25h5.2L16 20.5z")
    lapel = P("#16305e", "M13 16.3l3 4.6l-2.4 2.2l-2.5-6.6zm6 0l-3 4.6l2.4 2.2l2.5-6.6z")
    stripes = R("#fcd53f", 5.3, 26.4, 3.4, .6) + R("#fcd53f", 23.3, 26.4, 3.4, .6)
    cap = (P("#ffffff", "M9.2 5.2C9.2 3.2 12.2 1.5 16 1.5s6.8 1.7 6.8 3.7c0 .8-.6 1.4-1.4 1.6H10.6c-.8-.2"
             "-1.4-.8-1.4-1.6z", ' stroke="#d3d3d3" stroke-width=".25"')
           + R("#1d3a70", 10.6, 5.5, 10.8, 1.5, .3)
           + P("#1b1b24", "M10.4 6.9h11.2c-.4 1-1.6 1.7-3 1.7h-5.2c-1.4 0-2.6-.7-3-1.7z")
           + P("#fcd53f", "M16 2.8a1.1 1.1 0 1 1 0 2.2a1.1 1.1 0 0 1 0-2.2z")
           + P("#fcd53f", "M12 5.9h8v.35h-8z"))
    wheel = ship_wheel(16, 27.5, 5.2)
    lb, lf = hand(h, 11.2, 23.6, mirror=True, scale=.85)
    rb, rf = hand(h, 20.8, 23.6, scale=.85)
    return svg(h.back, jacket, shirt, lapel, stripes, h.front, beard, mouth, cap,
               lb, rb, wheel, lf, rf)


def sailor():
    h = Head("person", "medium", hair="#3b2a22")
    top = P("#ffffff", TORSO)
    collar = P("#1d4f9c", "M11.2 16.6L8 18.4l1.6 4.5h12.8l1.6-4.5l-3.2-1.8l-4.8 6.6z")
    trim = P("none", "M9.2 19l1.1 3h11.4l1.1-3", ' stroke="#ffffff" stroke-width=".35"')
    scarf = P("#f8312f", "M13.8 21.2h4.4L16 24.4z") + P("#f8312f", "M15.2 23.6l-1.2 3h1.3l.7-2zm1.6 0l1.2 3h-1.3l-.7-2z")
    anchor = G(fluent("anchor"), "translate(20.5 23.5) scale(.17)")
    hat = (P("#ffffff", "M10.4 6.2C10.4 3.4 12.8 1.9 16 1.9s5.6 1.5 5.6 4.3z", ' stroke="#d3d3d3" stroke-width=".25"')
           + P("#f4f4f4", "M9.2 6.1c0-.6.5-1 1.1-1h11.4c.6 0 1.1.4 1.1 1v.6c0 .6-.5 1-1.1 1H10.3c-.6 0-1.1-.4"
               "-1.1-1z", ' stroke="#d3d3d3" stroke-width=".25"'))
    return svg(h.back, top, collar, trim, scarf, anchor, h.front, hat)


def nun():
    h = Head("woman", "medium-light", back_hair=False)
    veil_back = P("#1b1b24", "M7.8 10.6C7.8 5 11.3 1.8 16 1.8s8.2 3.2 8.2 8.8v9.6H7.8z")
    habit = P("#2a2a35", TORSO)
    collar = P("#ffffff", "M11.3 16.6c1.3 1.8 2.9 2.8 4.7 2.8s3.4-1 4.7-2.8l.9.5c-1.4 2.5-3.3 3.8-5.6 3.8s"
               "-4.2-1.3-5.6-3.8z")
    band = P("#ffffff", "M10.3 8.4C10.5 5 12.9 3.4 16 3.4s5.5 1.6 5.7 5c-1.6-.8-3.6-1.2-5.7-1.2s-4.1.4-5.7 1.2z")
    veil_front = P("#1b1b24", "M9.2 9.6C9 4.8 12 2.6 16 2.6s7 2.2 6.8 7l.6-.5C23.3 4.4 20.2 1.8 16 1.8S8.7"
                   " 4.4 8.6 9.1z")
    chain = P("none", "M13.8 18.9l2.2 3.4l2.2-3.4", ' stroke="#c9c9c9" stroke-width=".3"')
    cross = R("#fcd53f", 15.5, 22.1, 1, 4.2, .2) + R("#fcd53f", 14.4, 23.1, 3.2, 1, .2)
    return svg(veil_back, habit, collar, h.back, h.front, band, veil_front, chain, cross)


def priest():
    h = Head("man", "dark")
    shirt = P("#22222b", TORSO)
    collar = P("#2d2d3a", "M13.5 17.2h5v1.6c-.7.5-1.6.7-2.5.7s-1.8-.2-2.5-.7z") + R("#ffffff", 15.2, 17.5, 1.6, 1.3, .25)
    book = (R("#6e1f26", 17.4, 20.4, 8.6, 9.6, .8) + R("#f4f4f4", 25.2, 20.9, .8, 8.6, .2)
            + R("#fcd53f", 21.2, 22.6, 1, 5, .2) + R("#fcd53f", 19.7, 24.0, 4, 1, .2))
    lb, lf = hand(h, 18.2, 26.8, mirror=True, scale=.85)
    return svg(h.back, shirt, h.front, collar, lb, book, lf)


def maid():
    h = Head("woman", "medium-dark")
    dress = P("#22222b", TORSO)
    apron = P("#ffffff", "M11.6 19.4h8.8l.7 10.6H10.9z")
    frill = "".join(C("#ffffff", x, 19.2, .6) for x in (12, 13.4, 14.8, 16.2, 17.6, 19, 20.2))
    straps = P("#ffffff", "M11.2 16.9l1.3-.5l.7 3.2h-1.4zm9.6 0l-1.3-.5l-.7 3.2h1.4z")
    collar = P("#ffffff", "M13.2 16.2l2.8 2l2.8-2l.6 1.1l-3.4 2.1l-3.4-2.1z")
    band = (P("#ffffff", "M10.4 5.6C11.9 3.8 13.8 3 16 3s4.1.8 5.6 2.6l-.9 1c-1.3-1.4-2.9-2-4.7-2s-3.4.6"
              "-4.7 2z") + "".join(C("#ffffff", 16 + 5.3 * __import__("math").cos(a), 5.6 - 2.4 * __import__("math").sin(a), .55)
                                   for a in (0.5, 0.9, 1.3, 1.57, 1.85, 2.25, 2.65)))
    duster_stick = R("#8a5a3c", 24.1, 15, 1, 13, .4)
    feathers = "".join(E(c, 24.6, 12.6, 1.5, 3.4, f' transform="rotate({a} 24.6 15.4)"')
                       for a, c in ((-40, "#ff6dc6"), (40, "#ff6dc6"), (-20, "#ffb02e"), (20, "#00a6ed"), (0, "#ff8257")))
    rb, rf = hand(h, 24.7, 26.2, scale=.9)
    return svg(h.back, dress, straps, apron, frill, collar, h.front, band, rb, duster_stick, feathers, rf)


def nurse():
    h = Head("woman", "light", hair="#b55f2a", brows="#8a4520")
    scrubs = P("#7fc4ee", TORSO)
    vneck = P("#5eaee0", "M13.2 16.2h5.6L16 20.6z")
    badge = R("#ffffff", 19.6, 21.3, 3.2, 3.2, .6) + R("#f8312f", 20.85, 21.7, .7, 2.4) + R("#f8312f", 20.0, 22.55, 2.4, .7)
    cap = (P("#ffffff", "M11.2 5.6L12.2 2.2h7.6l1 3.4c-1.5-.5-3.1-.7-4.8-.7s-3.3.2-4.8.7z",
             ' stroke="#d3d3d3" stroke-width=".25"')
           + R("#f8312f", 15.55, 2.6, .9, 2.6) + R("#f8312f", 14.7, 3.45, 2.6, .9))
    syringe = icon("syringe", 3.5, 16.5, 11)
    return svg(h.back, scrubs, vneck, badge, h.front, cap)


def surgeon():
    h = Head("man", "dark", top_hair=False)
    gown = P("#3fa47f", TORSO)
    neck = P("#33906e", "M13.2 16.2h5.6L16 19.6z")
    cap = (P("#3fa47f", "M9.9 9.6C9.7 4.6 12.4 2.2 16 2.2s6.3 2.4 6.1 7.4c-.4-.9-1.1-1.4-2-1.6l.1-1.4c-1.4"
             "-.5-2.7-.7-4.2-.7s-2.8.2-4.2.7l.1 1.4c-.9.2-1.6.7-2 1.6z")
           + "".join(C("#2f8a68", x, y, .25) for x, y in ((13, 4.2), (16, 3.4), (19, 4.2), (14.5, 5.8), (17.5, 5.8))))
    mask = (P("#9ad7f0", "M11.6 11.6c1.4-.6 2.9-.8 4.4-.8s3 .2 4.4.8l-.3 3.3c-.4 1.3-2.1 2.2-4.1 2.2s-3.7-.9"
              "-4.1-2.2z")
            + P("none", "M12.4 13h7.2M12.6 14.4h6.8", ' stroke="#6fbfe0" stroke-width=".3"')
            + P("none", "M11.6 11.8l-1.4-1M20.4 11.8l1.4-1", ' stroke="#f4f4f4" stroke-width=".35"'))
    lsleeve = P("#33906e", "M4.8 30l.6-5.6h4l.6 5.6z")
    rsleeve = P("#33906e", "M27.2 30l-.6-5.6h-4l-.6 5.6z")
    return svg(h.back, gown, neck, h.front, cap, mask, lsleeve, rsleeve,
               open_hand(7.4, 21.6, "#7ab8ff"), mirror_x(open_hand(7.4, 21.6, "#7ab8ff")))


def soldier():
    h = Head("man", "medium-dark", top_hair=False)
    camo = "".join(E(c, x, y, rx, ry, f' transform="rotate({a} {x} {y})"') for c, x, y, rx, ry, a in (
        ("#4f6b32", 8, 22, 2.2, 1.2, 30), ("#8a7a4a", 12.5, 26, 2.4, 1.3, -20), ("#3b4f26", 20, 21.5, 2.2, 1.1, 10),
        ("#8a7a4a", 23.5, 26.5, 2, 1.2, 40), ("#3b4f26", 16.5, 28.6, 2.4, 1, 0), ("#8a7a4a", 19.6, 18.3, 1.4, .8, -30),
        ("#3b4f26", 7, 27.5, 1.6, .9, -10), ("#4f6b32", 26, 23, 1.2, 1.6, 0)))
    uniform = (P("#6b8a45", TORSO) +
               f'<clipPath id="s"><path d="{TORSO}"/></clipPath><g clip-path="url(#s)">{camo}</g>')
    collar = P("#5a7639", "M12 16.3l4 2.9l4-2.9l.9.5L16 21l-4.9-4.2z")
    helmet = (P("#5a7639", "M9.2 9.4C9.2 4.6 12.2 1.8 16 1.8s6.8 2.8 6.8 7.6z")
              + P("#4a6330", "M8.2 9.1c0-.4.3-.7.7-.7h14.2c.4 0 .7.3.7.7v.4c0 .4-.3.7-.7.7H8.9c-.4 0-.7-.3-.7-.7z")
              + E("#6b8a45", 13.6, 5.2, 1.6, .9, ' transform="rotate(-20 13.6 5.2)"')
              + E("#3b4f26", 18.6, 4.6, 1.4, .8, ' transform="rotate(25 18.6 4.6)"'))
    strap = P("none", "M9.8 10.2c.3 3.5 1.3 5.6 2.7 6.5M22.2 10.2c-.3 3.5-1.3 5.6-2.7 6.5",
              ' stroke="#3b4f26" stroke-width=".45"')
    tags = P("none", "M13.6 18l2.4 3.4l2.4-3.4", ' stroke="#c9c9c9" stroke-width=".25"') + R("#c9c9c9", 15.4, 21.2, 1.2, 1.7, .3)
    return svg(h.back, uniform, collar, tags, h.front, strap, helmet)


def military():
    h = Head("woman", "medium", hair="#2d242d")
    jacket = P("#55663a", TORSO)
    shirt = P("#d9c9a0", "M13.2 16.25h5.6L16 21z")
    tie = P("#3b4629", "M15.4 17.6h1.2l.4 3.4l-1 1l-1-1z")
    lapel = P("#465630", "M12.9 16.3l3.1 5.1l-2.3 2.3l-2.6-7.1zm6.2 0l-3.1 5.1l2.3 2.3l2.6-7.1z")
    epaulettes = (R("#fcd53f", 6.2, 19.6, 4.2, 1.2, .5, ' transform="rotate(-28 8.3 20.2)"')
                  + R("#fcd53f", 21.6, 19.6, 4.2, 1.2, .5, ' transform="rotate(28 23.7 20.2)"'))
    medals = icon("military-medal", 17.8, 21.6, 5.6) + icon("military-medal", 21.2, 21.9, 5.6)
    ribbons = R("#f8312f", 9.6, 22.6, 1.6, .9) + R("#00a6ed", 11.2, 22.6, 1.6, .9) + R("#fcd53f", 9.6, 23.5, 3.2, .9)
    cap = (P("#55663a", "M8.6 5.3C8.6 3.3 11.9 1.6 16 1.6s7.4 1.7 7.4 3.7c0 .9-.7 1.5-1.6 1.7H10.2c-.9-.2"
             "-1.6-.8-1.6-1.7z")
           + R("#3b4629", 10.3, 5.6, 11.4, 1.5, .3)
           + P("#1b1b24", "M10.2 7h11.6c-.4 1-1.6 1.7-3.1 1.7h-5.4c-1.5 0-2.7-.7-3.1-1.7z")
           + P("#fcd53f", "M16 2.7l.55 1.1l1.2.15l-.9.8l.25 1.2l-1.1-.6l-1.1.6l.25-1.2l-.9-.8l1.2-.15z")
           + R("#fcd53f", 10.4, 6.5, 11.2, .35))
    # saluting: the right arm raised, a white glove flat at the brim of the cap
    line = ' stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"'
    arm = (P("none", "M7.4 20.2L4.2 13.8L9.4 9.4", line % ("#465630", 3.9))
           + P("none", "M7.4 20.2L4.2 13.8L9.4 9.4", line % ("#55663a", 3.1)))
    cuff = P("none", "M7.4 11.4l1.6 1.5", line % ("#fcd53f", .6))
    glove = (P("#ffffff", "M8.2 8.4c1.2-1.2 3.2-2 5.6-2.1c.7 0 1.1.6.9 1.1c-.2.4-.6.6-1.1.7l-3.2.7"
                          "c-.9.6-1.6 1.2-2.4 1.6z", ' stroke="#d3d3d3" stroke-width=".25"'))
    # the unit's flag on its pole behind, so that the card is the army and not one soldier
    pole = R("#8a5a3c", 27.2, 1.2, .9, 28.8, .45) + C("#fcd53f", 27.65, 1.1, .8)
    flag = (P("#3f7d3a", "M28.1 2.2c2.2-.8 4 .8 6.4 0v7.4c-2.4.8-4.2-.8-6.4 0z")
            + P("#fcd53f", "M31.3 4l.5 1.05l1.15.15l-.85.8l.22 1.15l-1.02-.55l-1.02.55l.22-1.15l-.85-.8l1.15-.15z"))
    return svg(pole, flag, h.back, jacket, shirt, tie, lapel, epaulettes, ribbons, medals, h.front, cap, arm,
               cuff, glove, view="0 0 36 32")


def pilot():
    """An airline pilot in the cockpit's headset: cap, wings and stripes, the earcups over the ears
    and the microphone at the mouth."""
    person = fluent("woman-pilot-dark")
    band = P("none", "M8.4 10.6C8.2 4.6 11.6 .9 16 .9s7.8 3.7 7.6 9.7",
             ' stroke="#3a3a48" stroke-width="1.1" stroke-linecap="round"')
    cups = (R("#3a3a48", 7.1, 8.2, 2.9, 5.2, 1.2) + R("#4f5a6b", 7.6, 8.9, 1.6, 3.8, .7)
            + R("#3a3a48", 22, 8.2, 2.9, 5.2, 1.2) + R("#4f5a6b", 22.8, 8.9, 1.6, 3.8, .7))
    boom = (P("none", "M9 13.2c.4 2.2 2.2 3.2 4.6 3.1", ' stroke="#3a3a48" stroke-width=".7" stroke-linecap="round"')
            + C("#1b1b24", 13.9, 16.2, .9))
    return svg(person, band, cups, boom)


def programmer():
    """A programmer beside a big screen turned towards us, coloured code and the sign of a tag on
    it, the keyboard in front (the hacker's laptop is green on black, under a hood)."""
    h = Head("man", "medium-dark")
    tee = P("#f9a03f", TORSO) + P("#e08a2c", "M12.6 16.3c.6 1.6 1.9 2.4 3.4 2.4s2.8-.8 3.4-2.4z")
    person = G(h.back + tee + h.front, "translate(-5.5 0)")
    frame = R("#3a3d45", 14.6, 10.2, 19.8, 14.2, 1.2)
    screen = R("#1e2a44", 15.6, 11.2, 17.8, 12.2, .5)
    tag = P("none", "M19.4 12.9l-1.6 1.5l1.6 1.5M22.4 12.9l1.6 1.5l-1.6 1.5M21.5 12.5l-1.2 3.8",
            ' stroke="#ffffff" stroke-width=".6" stroke-linecap="round" stroke-linejoin="round"')
    code = "".join(R(c, x, y, w, .7, .35) for c, x, y, w in (
        ("#ff6dae", 17, 17.4, 3), ("#ffd43b", 20.6, 17.4, 4.2), ("#5ed3f3", 18.6, 18.9, 2.8), ("#9be36b", 22, 18.9, 5.6),
        ("#ffd43b", 18.6, 20.4, 4.4), ("#5ed3f3", 23.6, 20.4, 2.6), ("#ff6dae", 17, 21.9, 2.2)))
    stand = P("#9aa0aa", "M22.8 24.4h3.4l.8 3.2h-5z") + R("#7c828c", 19.8, 27.4, 9.4, 1, .5)
    keyboard = (R("#d9dce3", 4.8, 27.8, 14, 2.6, .6) + "".join(
        R("#aab0ba", round(5.6 + i * 1.55, 2), 28.4 + j * .9, 1.15, .55, .2) for i in range(8) for j in range(2)))
    return svg(person, frame, screen, tag, code, stand, keyboard, view="-1 0 36 32")


def student():
    """A schoolchild: a young face, a backpack on the shoulder and an armful of books."""
    face = icon("child-medium-light", 8.4, .6, 15.2)
    bag = icon("backpack", 19.6, 14.4, 14)
    tee = P("#3aa0e0", "M12.2 16.6A10 10 0 0 0 6.6 25.6V30h18.8v-4.4a10 10 0 0 0-5.6-9z")
    collar = P("#2a7fba", "M13 16.5c.6 1.4 1.7 2.1 3 2.1s2.4-.7 3-2.1z")
    straps = P("none", "M20.4 16.8l1.6 5.6", ' stroke="#c23a30" stroke-width="1.4" stroke-linecap="round"')
    books = icon("books", 9.4, 19.6, 13.4)
    lb, lf = hand(None, 10.4, 27.6, mirror=True, scale=.8, color="#eebfaa", back_color="#e4b29a")
    rb, rf = hand(None, 21.6, 27.6, scale=.8, color="#eebfaa", back_color="#e4b29a")
    return svg(tee, collar, bag, straps, face, lb, rb, books, lf, rf, view="0 0 34 32")


def chequer(x, y, w, h, n, m, a="#1b1b24", b="#ffffff"):
    cw, ch = w / n, h / m
    out = R(b, x, y, w, h)
    for i in range(n):
        for j in range(m):
            if (i + j) % 2 == 0:
                out += R(a, round(x + i * cw, 3), round(y + j * ch, 3), round(cw, 3), round(ch, 3))
    return out


def racer():
    h = Head("woman", "medium-dark", hair="#2d242d")
    suit = P("#e8322f", TORSO)
    stripe = P("#ffffff", "M14.6 19.3h2.8l.6 10.7h-4z")
    collar = P("#ffffff", "M12.4 16.2l3.6 1.8l3.6-1.8l.3 1.4l-3.9 2l-3.9-2z")
    patches = R("#fcd53f", 20.4, 21.8, 3.2, 1.8, .4) + R("#00a6ed", 8.6, 21.8, 3.2, 1.8, .4)
    helmet = (P("#fcd53f", "M19.6 27.6c0-4.2 2.7-7 6.2-7s5.8 2.5 5.8 6.4v2.3c0 .4-.3.7-.7.7H21c-.8 0-1.4-.6-1.4-1.4z",
                ' stroke="#e0a800" stroke-width=".3"')
              + P("#1b1b24", "M19.7 25.2c.5-2.6 2.2-4.3 4.5-4.6l.4 1.2c-1.8.4-3.3 1.7-3.8 3.8z")
              + P("#1f2a2e", "M26.2 23.6h4.8c.4.8.6 1.7.6 2.7v.9h-5.2c-.7 0-1.2-.5-1.2-1.2v-1.2c0-.7.4-1.2 1-1.2z")
              + R("#4a6a7a", 26.6, 24.2, 2.2, .6, .3)
              + R("#1b1b24", 19.6, 28.3, 12, .9))
    flag = G(chequer(1.5, 2.5, 7.5, 5, 5, 4), "rotate(-8 5 5)") + R("#9b9b9b", 1.0, 2.3, .6, 13, .3, ' transform="rotate(-8 5 5)"')
    return svg(h.back, suit, stripe, collar, patches, h.front, flag, helmet)


def courier():
    h = Head("man", "medium-dark")
    shirt = P("#f28c28", TORSO)
    collar = P("#d9731a", "M13 16.2l3 2.4l3-2.4l.8.9l-3.8 3.2l-3.8-3.2z")
    cap = (P("#f28c28", "M9.9 7.6C9.9 3.9 12.6 1.8 16 1.8s6.1 2.1 6.1 5.8z")
           + P("#d9731a", "M9.6 7.1h13.6c.8 0 1.3.5 1.1 1.1c-1.2.1-2.4.3-3.5.3H9.6z")
           + C("#d9731a", 16, 1.9, .6))
    box = icon("package", 8.5, 17.5, 15)
    lb, lf = hand(h, 9.4, 27.0, mirror=True, scale=.85)
    rb, rf = hand(h, 22.6, 27.0, scale=.85)
    return svg(h.back, shirt, collar, h.front, cap, lb, rb, box, lf, rf)


def postman():
    h = Head("man", "medium-light", hair="#7d4533", brows="#5a3322")
    shirt = P("#2f6fc0", TORSO)
    collar = P("#ffffff", "M13.3 16.2l2.7 2.6l-1.6 1.8l-2.4-3.4zm5.4 0L16 18.8l1.6 1.8l2.4-3.4z")
    strap = P("#8a5a3c", "M19.6 16.5l1.4.6l-11.4 13H7.8z")
    bag = R("#8a5a3c", 4.6, 24.2, 8.8, 5.8, 1) + R("#6e4429", 4.6, 24.2, 8.8, 2.4, 1) + R("#fcd53f", 8.4, 25.9, 1.2, 1.0, .2)
    letters = R("#ffffff", 6.2, 22.8, 5, 2.2, .2, ' transform="rotate(-8 8.7 23.9)"')
    cap = (P("#2f6fc0", "M9.4 5.6C9.4 3.4 12.3 1.8 16 1.8s6.6 1.6 6.6 3.8c0 .8-.6 1.4-1.4 1.6H10.8c-.8-.2"
             "-1.4-.8-1.4-1.6z")
           + R("#1d4f9c", 10.8, 5.7, 10.4, 1.5, .3)
           + P("#1b1b24", "M10.6 7.1h10.8c-.4 1-1.5 1.6-2.9 1.6h-5c-1.4 0-2.5-.6-2.9-1.6z")
           + R("#fcd53f", 14.8, 3.4, 2.4, 1.6, .3))
    env = icon("envelope", 17.6, 15.8, 11)
    rb, rf = hand(h, 24.6, 25.6, scale=.85)
    return svg(h.back, shirt, collar, strap, h.front, letters, bag, cap, rb, env, rf)


def diver():
    """A scuba diver in a wetsuit: a clear mask over the eyes, a snorkel, the tank on the back,
    bubbles rising."""
    h = Head("person", "medium-dark", hair="#2d242d")
    suit = P("#2d2d3a", TORSO) + P("#00a6ed", "M7.4 20.4l2.8-2.3l.4 11.9H7.9zm17.2 0l-2.8-2.3l-.4 11.9h2.7z")
    hood_neck = P("#2d2d3a", "M12.2 15.6c1 1.4 2.3 2.1 3.8 2.1s2.8-.7 3.8-2.1l.6 1.4c-1.2 1.5-2.7 2.3-4.4 2.3"
                  "s-3.2-.8-4.4-2.3z")
    tank = R("#fcd53f", 23.2, 14.2, 3.6, 10.4, 1.7) + R("#9b9b9b", 24.2, 12.6, 1.6, 1.8, .4)
    hose = P("none", "M24.6 13.2c-.6-1.6-2-2.2-3.4-1.6", ' stroke="#1b1b24" stroke-width=".7" stroke-linecap="round"')
    strap = (P("#1b1b24", "M9.9 9.2h1.4v1.8H9.9z") + P("#1b1b24", "M20.7 9.2h1.4v1.8h-1.4z"))
    # The glass is clear, so the eyes show through it.
    frame = ("M11.3 8.6c0-.7.5-1.2 1.2-1.2h7c.7 0 1.2.5 1.2 1.2v2.8c0 .8-.6 1.4-1.4 1.4h-1.8c-.5 0-.9-.3-1.1-.7"
             "l-.4-.8l-.4.8c-.2.4-.6.7-1.1.7h-1.8c-.8 0-1.4-.6-1.4-1.4z")
    glass = ("M12.2 8.9c0-.4.3-.6.6-.6h6.4c.3 0 .6.2.6.6v2.4c0 .4-.3.7-.7.7h-1.6c-.3 0-.5-.2-.6-.4l-.9-1.6"
             "l-.9 1.6c-.1.2-.3.4-.6.4h-1.6c-.4 0-.7-.3-.7-.7z")
    mask = (P("#f8312f", frame + glass, ' fill-rule="evenodd"') + P("#bfe9ff", glass, ' fill-opacity=".35"')
            + P("#ffffff", "M12.8 8.9h1.6l-1.6 1.6z", ' fill-opacity=".7"'))
    snorkel = (P("none", "M16.9 13.8c1.6.4 3.4.2 4.4-.8c.7-.7.9-1.7.9-2.9V2.6",
                 ' stroke="#fcd53f" stroke-width="1.2" stroke-linecap="round"')
               + R("#f8312f", 21.4, .8, 1.6, 2.4, .5) + R("#1b1b24", 15.2, 13.1, 2.6, 1.4, .6))
    bubbles = "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#ffffff" fill-opacity=".8" stroke="#7fc4ee" '
                      f'stroke-width=".3"/>' for x, y, r in ((25.6, 4.6, 1.2), (27.4, 7.6, .8), (24.6, 1.8, .7)))
    return svg(h.back, tank, hose, suit, hood_neck, h.front, strap, mask, snorkel, bubbles)


def guide():
    h = Head("woman", "dark")
    shirt = P("#c9a86a", TORSO)
    pockets = R("#b3924f", 8.8, 21.4, 3.4, 2.8, .4) + R("#b3924f", 19.8, 21.4, 3.4, 2.8, .4)
    collar = P("#b3924f", "M13 16.2l3 2.4l3-2.4l.8.9l-3.8 3.2l-3.8-3.2z")
    lanyard = P("none", "M13.2 17.4l2.8 5.2l2.8-5.2", ' stroke="#00a6ed" stroke-width=".4"') + R("#ffffff", 14.9, 22.2, 2.2, 2.8, .3) + R("#00a6ed", 15.3, 22.6, 1.4, .6)
    hat = (E("#b3924f", 16, 5.6, 8.6, 1.4) + P("#c9a86a", "M10.6 5.6C10.6 2.9 13 1.4 16 1.4s5.4 1.5 5.4 4.2z")
           + R("#8a6a34", 10.6, 4.4, 10.8, 1, .3))
    pole = R("#9b9b9b", 25.2, 4.8, .8, 21, .3)
    flag = P("#f8312f", "M26 4.8l5.4 2.6L26 10z")
    mapp = icon("world-map", 2.8, 19.2, 10.5)
    rb, rf = hand(h, 25.6, 24.5, scale=.85)
    return svg(h.back, shirt, pockets, collar, lanyard, h.front, hat, rb, pole, flag, rf, mapp)


def hacker():
    h = Head("person", "light", top_hair=False)
    hood_back = P("#3a3f4f", "M7.4 12C7.4 5.4 11 1.6 16 1.6s8.6 3.8 8.6 10.4v6.2H7.4z")
    body = P("#3a3f4f", TORSO)
    strings = P("none", "M14.2 17.6v4M17.8 17.6v4", ' stroke="#c9c9c9" stroke-width=".35" stroke-linecap="round"')
    hood_rim = P("#4a5063", "M9.1 11.4C8.8 5.6 11.8 2.8 16 2.8s7.2 2.8 6.9 8.6l1.2 1.4C24.9 5.6 21.5 1.8 16 1.8S7.1"
                 " 5.6 7.9 12.8z")
    fringe = P("#212121", "M10.6 8.3C11 5.4 13.1 3.6 16 3.6s5 1.8 5.4 4.7c-1.1-.9-2.4-1.5-3.7-1.6l-1.7 1-1.7-1c"
               "-1.3.1-2.6.7-3.7 1.6z")
    lid = P("#2d2d3a", "M7.6 19.4c0-.6.5-1 1-1h14.8c.6 0 1 .4 1 1v8.8H7.6z")
    screen = R("#0b1f12", 8.6, 19.4, 14.8, 7.8, .3)
    code = "".join(R("#3cdc6a", x, y, w, .55, .25) for x, y, w in (
        (9.6, 20.5, 4.2), (14.4, 20.5, 2.4), (9.6, 21.8, 2.2), (12.4, 21.8, 5.6), (10.8, 23.1, 3.4),
        (14.8, 23.1, 3.6), (9.6, 24.4, 5.2), (15.4, 24.4, 1.6), (10.8, 25.7, 2.8)))
    skull = C("#3cdc6a", 20.4, 23.2, 1.5) + R("#3cdc6a", 19.5, 24.2, 1.8, 1, .2) + C("#0b1f12", 19.85, 23.1, .42) + C("#0b1f12", 20.95, 23.1, .42)
    base = P("#9b9b9b", "M5.6 28.2h20.8l-1.2 1.8H6.8z")
    return svg(hood_back, body, strings, h.back, h.front, fringe, hood_rim, lid, screen, code, skull, base)


def hunter():
    h = Head("man", "medium-light", hair="#a0622d", brows="#7d4533")
    shirt = P("#5a7639", TORSO)
    vest = P("#f28c28", "M11.9 16.3A11 11 0 0 0 7.2 19.7l.9 10.3h5.6L15.4 20zm8.2 0a11 11 0 0 1 4.7 3.4l-.9 10.3"
             "h-5.6L16.6 20z")
    pocket = R("#d9731a", 8.8, 23.4, 3.8, 2.6, .4) + R("#d9731a", 19.4, 23.4, 3.8, 2.6, .4)
    rifle = (R("#4a4f5a", 24.1, 2.6, 1.1, 17, .4) + P("#8a5a3c", "M23.6 18.8h2.2l.5 9.6l-1.4 1.6l-1.5-1.6z")
             + R("#4a4f5a", 23.9, 16.4, 1.5, 1.2, .3))
    strap = P("#6e4429", "M19.8 16.6l1.2-.4l3.2 11.4l-1.2.4z")
    hat = (E("#3f5a2b", 16, 6.2, 8.4, 1.5) + P("#5a7639", "M10.7 6.3C10.7 3.3 13 1.6 16 1.6s5.3 1.7 5.3 4.7z")
           + R("#3f5a2b", 10.7, 4.9, 10.6, 1.1, .3)
           + P("#f8312f", "M20.2 5.3c1.2-2 2.6-3.4 4.4-4.1c-.6 1.8-1.9 3.3-3.8 4.5z"))
    return svg(h.back, rifle, shirt, vest, pocket, strap, h.front, hat)


def lumberjack():
    h = Head("man", "medium", hair="#7a3d1f", brows="#5a2a12")
    lines = ("".join(R("#1b1b24", x, 14, 1.2, 17, 0, ' fill-opacity=".55"') for x in (6.2, 10.2, 14.2, 18.2, 22.2, 26.2))
             + "".join(R("#1b1b24", 4, y, 24, 1.2, 0, ' fill-opacity=".55"') for y in (18.2, 22.2, 26.2)))
    shirt = (P("#d2202a", TORSO) +
             f'<clipPath id="l"><path d="{TORSO}"/></clipPath><g clip-path="url(#l)">{lines}</g>')
    collar = P("#a3151d", "M13 16.2l3 2.6l3-2.6l.8.9l-3.8 3.4l-3.8-3.4z")
    beard = P("#7a3d1f", "M10.9 10.8c.1 4.4 2 7.4 5.1 7.4s5-3 5.1-7.4c-.6 1.4-1.3 2.1-2.4 2.2c-.7-.6-1.6-.8-2.7"
              "-.8s-2 .2-2.7.8c-1.1-.1-1.8-.8-2.4-2.2z")
    mouth = P("#990838", "M14.6 13.9c.9.5 1.9.5 2.8 0c-.2.8-.7 1.2-1.4 1.2s-1.2-.4-1.4-1.2z")
    beanie = (P("#2f6fc0", "M10 7.6C10 3.8 12.6 1.6 16 1.6s6 2.2 6 6z") + R("#1d4f9c", 9.6, 6.2, 12.8, 2.2, 1))
    axe = icon("axe", 17.5, 12.5, 14.5)
    rb, rf = hand(h, 24.5, 23.8, scale=.9)
    return svg(h.back, shirt, collar, h.front, beard, mouth, beanie, rb, axe, rf)


def mafia():
    h = Head("man", "light")
    lines = "".join(R("#6a6a78", x, 14, .25, 17) for x in (6.5, 8.5, 10.5, 12.5, 19.5, 21.5, 23.5, 25.5))
    suit = (P("#33333f", TORSO) +
            f'<clipPath id="m"><path d="{TORSO}"/></clipPath><g clip-path="url(#m)">{lines}</g>')
    shirt = P("#1b1b24", "M13.1 16.25h5.8L16 27z")
    tie = P("#ffffff", "M15.3 17h1.4l.5 6.6l-1.2 1.4l-1.2-1.4z")
    lapel = P("#26262f", "M12.8 16.35l3.2 10.6l-3.6-4.4l1.1-1.6l-2-1.4zm6.4 0L16 26.95l3.6-4.4l-1.1-1.6l2-1.4z")
    flower = C("#f8312f", 21.5, 20.6, .8)
    hat = (E("#22222b", 16, 6.3, 9.2, 1.6) + P("#2d2d3a", "M10.8 6.4c-.3-3 1.9-4.9 3.4-4.9c.7 0 1.2.5 1.8.5s1.1"
                                             "-.5 1.8-.5c1.5 0 3.7 1.9 3.4 4.9z")
           + R("#9b3b3b", 10.8, 4.6, 10.4, 1.3, .2))
    glasses = G(fluent("sunglasses"), "translate(10.3 5.2) scale(.36)")
    case = R("#3a2418", 1.6, 22.4, 5.4, 7.6, 2.4) + R("#fcd53f", 3.8, 21.6, 1, 1.2, .3)
    return svg(h.back, suit, shirt, tie, lapel, flower, h.front, glasses, hat)


def engineer():
    h = Head("woman", "medium", hair="#2d242d")
    shirt = P("#4a86c8", TORSO)
    collar = P("#3a6fa8", "M13 16.2l3 2.4l3-2.4l.8.9l-3.8 3.2l-3.8-3.2z")
    helmet = (P("#ffffff", "M9.6 7.8C9.6 4 12.4 1.6 16 1.6s6.4 2.4 6.4 6.2z", ' stroke="#d3d3d3" stroke-width=".3"')
              + P("#f4f4f4", "M8.6 7.5h14.8c.6 0 1 .4 1 .9c0 .5-.4.9-1 .9H8.6c-.6 0-1-.4-1-.9c0-.5.4-.9 1-.9z",
                  ' stroke="#d3d3d3" stroke-width=".3"')
              + R("#e6e6e6", 15.1, 1.8, 1.8, 6, .6))
    sheet = (R("#2f6fc0", 3.2, 18.6, 12.6, 11.4, .5) +
             P("none", "M5.4 27.6h8.2v-4.8l-4.1-3l-4.1 3zm1.6 0v-2.6h2v2.6m2.4-3.2h1.4v1.4h-1.4z",
               ' stroke="#ffffff" stroke-width=".35"')
             + P("none", "M4.2 20h2M4.2 21h1.2", ' stroke="#ffffff" stroke-width=".3"'))
    roll = R("#5ea0e0", 20.4, 18, 2.4, 12, 1.2) + E("#2f6fc0", 21.6, 18.2, 1.2, .5)
    pencil = icon("pencil", 22.5, 21.5, 8.5)
    rb, rf = hand(h, 24.6, 27.0, scale=.85)
    return svg(h.back, shirt, collar, h.front, helmet, sheet, rb, pencil, rf)


def taxi_driver():
    h = Head("man", "medium")
    inside = R("#5a4a6a", 3, 6, 26, 17)
    window = R("#bfe9ff", 4.2, 7.2, 23.6, 14.6, 1.2)
    seat = P("#3a3f4f", "M9 8.5c0-1 .8-1.6 1.6-1.6h10.8c.8 0 1.6.6 1.6 1.6V21H9z")
    shirt = P("#ffffff", TORSO)
    vest = P("#2d2d3a", "M11.9 16.3A11 11 0 0 0 7.2 19.7l.9 10.3h5.6L15.4 20zm8.2 0a11 11 0 0 1 4.7 3.4l-.9 10.3"
             "h-5.6L16.6 20z")
    cap = (P("#2d2d3a", "M9.9 7.6C9.9 3.9 12.6 1.8 16 1.8s6.1 2.1 6.1 5.8z")
           + P("#1b1b24", "M9.6 7.1h13.6c.8 0 1.3.5 1.1 1.1c-1.2.1-2.4.3-3.5.3H9.6z"))
    person = G(h.back + shirt + vest + h.front + cap, "translate(3.2 4.6) scale(.8)")
    roof = P("#fcd53f", "M1.5 7.2c0-1.1.9-2 2-2h25c1.1 0 2 .9 2 2v1H1.5z")
    sign = R("#fcd53f", 10.5, 1, 11, 4.2, .8) + chequer(11.6, 2.1, 8.8, 2, 8, 2)
    pillars = R("#fcd53f", 1.5, 7.6, 2.8, 14.6) + R("#fcd53f", 27.7, 7.6, 2.8, 14.6)
    wheel = (f'<circle cx="9.6" cy="22.6" r="4.2" fill="none" stroke="#1b1b24" stroke-width="1.2"/>')
    door = (P("#fcd53f", "M.8 21.6h30.4V29a2 2 0 0 1-2 2H2.8a2 2 0 0 1-2-2z") + chequer(.8, 24.2, 30.4, 2, 19, 2)
            + R("#e0a800", 18.4, 22.4, 3.4, .9, .45) + R("#e0a800", 0.8, 21.6, 30.4, .6))
    return svg(inside, window, seat, person, pillars, roof, sign, wheel, door)


def cooker():
    """A home cook in an apron (no chef's hat or jacket), frying an egg in the pan held over a small
    stove: the cook is the picture, the stove under the pan tells the word's other sense."""
    h = Head("woman", "medium-light", hair="#b5651d", brows="#8a4520")
    top = P("#ff8fb8", TORSO)
    apron = (P("#ffffff", "M11.4 18.8h9.2l1.2 11.2H10.2z") + P("#ffffff", "M11.4 19l-.2-2.2l1-.3l.6 2.5zm9.2 0l.2-2.2l"
                                                                "-1-.3l-.6 2.5z")
             + R("#ff8fb8", 13.6, 24.2, 4.8, 2.6, .5))
    stove = (R("#e4e7ec", 17.4, 27.4, 15, 4.6, .6) + R("#3a3d45", 17, 26.6, 15.8, 1.2, .4)
             + R("#30343c", 19.6, 28.4, 10, 2.6, .5) + C("#5c6470", 18.8, 27.7, .4) + C("#5c6470", 31, 27.7, .4))
    flames = "".join(P("#3fa9f5", f"M{x - 1.2:.1f} 26.6c0-.6.5-1 .7-1.4c.2.4.3.7.5.7c.2-.5.4-.9.6-1.1"
                                  f"c.3.5.8 1 .8 1.8z") for x in (21.4, 24.4))
    pan = icon("cooking", 16.4, 15.2, 13)
    rb, rf = hand(h, 27.4, 26, scale=.85)
    arm = P("#ff8fb8", "M22.6 21.4l3.6 2.6l-1 2.6l-3.6-1.4z")
    spatula = (P("none", "M10.2 23.6L16.4 19.4", ' stroke="#c98b4e" stroke-width=".8" stroke-linecap="round"')
               + R("#9aa0aa", 16, 17.4, 2.6, 3.4, .5, ' transform="rotate(56 17.3 19.1)"'))
    lb, lf = hand(h, 10.6, 23.4, mirror=True, scale=.8)
    return svg(h.back, top, apron, h.front, arm, stove, flames, pan, rb, rf, lb, spatula, lf,
               view="0 0 34 32")


def secretary():
    h = Head("woman", "medium", hair="#2d242d")
    bun = C("#2d242d", 16, 2.2, 2.2)
    blazer = P("#8d65c5", TORSO)
    blouse = P("#ffffff", "M13.2 16.25h5.6L16 21.4z")
    lapel = P("#7a52b3", "M12.9 16.3l3.1 5.1l-2.3 2.3l-2.6-7.1zm6.2 0l-3.1 5.1l2.3 2.3l2.6-7.1z")
    glasses = (f'<g fill="none" stroke="#533566" stroke-width=".45"><rect x="11.5" y="9.4" width="4" height="2.8" rx="1"/>'
               f'<rect x="16.7" y="9.4" width="4" height="2.8" rx="1"/><path d="M15.5 10.6h1.2"/></g>')
    desk = R("#c08a5a", 0, 26.6, 32, 5.4) + R("#a06a43", 0, 26.6, 32, .9)
    calendar = icon("spiral-calendar", 1.6, 17.4, 10.5)
    pad = R("#ffffff", 19.8, 22.4, 7.6, 5.6, .4, ' transform="rotate(-6 23.6 25.2)" stroke="#d3d3d3" stroke-width=".3"')
    padlines = P("none", "M21 24.2h4.8M21.1 25.5h4M21.2 26.8h4.4", ' stroke="#9b9b9b" stroke-width=".3" transform="rotate(-6 23.6 25.2)"')
    pen = icon("pen", 23.2, 18.6, 7.5)
    return svg(h.back, bun, blazer, blouse, lapel, h.front, glasses, desk, calendar, pad, padlines, pen)


def athlete():
    """A runner in a race: a number pinned on the vest and a gold medal flying from the neck."""
    runner = fluent("woman-running-facing-right-medium")
    bib = G(R("#ffffff", -2.3, -1.9, 4.6, 3.8, .3, ' stroke="#c9c9c9" stroke-width=".2"')
            + R("#f8312f", -2.3, -1.9, 4.6, .8, .2)
            + P("none", "M-1.2-.2l.5-.4v2.4M.3-.4c.2-.3.5-.4.8-.4c.4 0 .7.3.7.7c0 .8-1.5 1.2-1.5 2h1.6",
                ' stroke="#1b1b24" stroke-width=".38" stroke-linecap="round" stroke-linejoin="round"')
            + C("#9b9b9b", -1.8, -1.4, .18) + C("#9b9b9b", 1.8, -1.4, .18), "translate(17.3 14.3) rotate(8)")
    ribbon = (P("#00a6ed", "M18.2 8.4l1.6 3.8l.9-.3l-1.4-3.7z") + P("#f8312f", "M20.6 8.4l.2 3.9l-.9.1l-.3-3.9z"))
    medal = (C("#ffb02e", 20.6, 13.2, 1.5) + C("#fcd53f", 20.6, 13.2, 1.05)
             + P("#e19747", "M20.6 12.4l.25.5l.55.08l-.4.4l.1.55l-.5-.26l-.5.26l.1-.55l-.4-.4l.55-.08z"))
    return svg(runner, bib, ribbon, medal)


def office_worker():
    """A worker in a suit at an office desk, a computer turned towards them, keyboard, mouse and mug."""
    person = fluent("man-office-worker-light")
    desk = R("#b7c2cf", 0, 24.6, 32, 7.4) + R("#d3dbe4", 0, 24.6, 32, 1.1) + R("#9aa6b4", 0, 31, 32, 1)
    # The screen is turned half towards the worker: its near edge is taller than its far one.
    stand = P("#5c6470", "M6.6 21.6h1.6l.4 2.6H6.2z") + E("#5c6470", 7.4, 24.8, 3, .7)
    monitor = (P("#3a3f4f", "M1.2 11.6l11 2.2c.5.1.8.5.8 1v7.4c0 .5-.4.9-.9.9l-10.9.2c-.5 0-.9-.4-.9-.9V12.5"
                 "c0-.6.4-1 .9-.9z")
               + P("#26c9fc", "M1.9 12.8l10.1 2v6.9l-10.1.2z")
               + P("#ffffff", "M3 14.6l5.6 1.1v.9L3 15.5z") + P("#ffffff", "M3 16.6l7.6 1.5v.8L3 17.5z")
               + P("#00a6ed", "M3 18.6l4.2.8v1.8H3z"))
    keyboard = (P("#e6e6e6", "M11.2 25.8h10.6l1 2.6H10.2z", ' stroke="#9b9b9b" stroke-width=".3"')
                + "".join(R("#9b9b9b", 11.6 + i * 1.3, 26.4, .8, .5, .15) for i in range(8))
                + "".join(R("#9b9b9b", 11.2 + i * 1.3, 27.3, .8, .5, .15) for i in range(9)))
    mouse = E("#e6e6e6", 24.6, 27.2, .9, 1.2, ' stroke="#9b9b9b" stroke-width=".3"')
    mug = (R("#f8312f", 26.4, 20.8, 3.6, 4.4, .6) + P("none", "M30 21.8c1.4 0 1.4 2.4 0 2.4",
                                                      ' stroke="#f8312f" stroke-width=".7"')
           + E("#8a4a20", 28.2, 21.1, 1.5, .35))
    return svg(person, desk, stand, monitor, keyboard, mouse, mug)


CARDS = {
    "air-hostess": air_hostess, "athlete": athlete, "butler": butler, "captain": captain, "cooker": cooker,
    "courier": courier, "diver": diver, "engineer": engineer, "guide": guide, "hacker": hacker,
    "hunter": hunter, "lumberjack": lumberjack, "mafia": mafia, "maid": maid, "military": military,
    "nun": nun, "nurse": nurse, "office-worker": office_worker, "photographer": photographer, "pilot": pilot, "postman": postman, "priest": priest,
    "programmer": programmer, "student": student,
    "racer": racer, "sailor": sailor, "secretary": secretary, "soldier": soldier, "surgeon": surgeon,
    "taxi-driver": taxi_driver, "telemarketer": telemarketer, "thief": thief, "waiter": waiter,
    "welder": welder,
}


def main(argv):
    out_dir = argv[1] if len(argv) > 1 and argv[1].startswith("--out=") else None
    names = [a for a in argv[1:] if not a.startswith("--out=")] or sorted(CARDS)
    target = out_dir[6:] if out_dir else HERE
    for slug in names:
        with open(os.path.join(target, slug + ".svg"), "w", encoding="utf-8") as f:
            f.write(CARDS[slug]())


if __name__ == "__main__":
    main(sys.argv)
