#!/usr/bin/python3
"""Draw the Clothes cards that the icon sets have no picture for.

    make_clothes.py [SLUG ...]      (all when none)

Flat shapes in the style of the colour emoji, on a 32x32 grid; each SVG is written next to
this script as <slug>.svg.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from svgshapes import C, E, G, P, R, S, write_cards  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))














def clip(name, d, inner):
    return f'<clipPath id="{name}"><path d="{d}"/></clipPath><g clip-path="url(#{name})">{inner}</g>'


def mirror_x(inner):
    return G(inner, "translate(32 0) scale(-1 1)")


def svg(*parts):
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 32 32">\n%s\n</svg>\n'
            % "".join(parts))


def basketball_jersey():
    body = ("M10.2 2.5h3.2c.3 2.3 1.2 3.6 2.6 3.6s2.3-1.3 2.6-3.6h3.2c.1 3.2 1.4 5.4 3.4 6.4v19.6c0 .8-.7"
            " 1.5-1.5 1.5H8.3c-.8 0-1.5-.7-1.5-1.5V8.9c2-1 3.3-3.2 3.4-6.4z")
    trim = (S("#ffffff", "M13.4 2.6c.3 2.3 1.2 3.6 2.6 3.6s2.3-1.3 2.6-3.6", .9)
            + S("#ffffff", "M10.3 2.6c-.1 3.2-1.4 5.4-3.4 6.3M21.7 2.6c.1 3.2 1.4 5.4 3.4 6.3", .9))
    sides = R("#ffffff", 6.8, 12, 1.3, 18) + R("#ffffff", 23.9, 12, 1.3, 18)
    digits = (S("#ffffff", "M10.6 13.6c.3-1.5 1.4-2.3 2.6-2.3c1.4 0 2.5 1 2.5 2.4c0 2.2-3.4 4.2-5.1 6.9h5.2", 1.5)
              + S("#ffffff", "M17.2 12.1c.7-.6 1.5-.8 2.3-.8c1.3 0 2.4.8 2.4 2.1s-1 2-2.4 2c1.5 0 2.6.8 2.6"
                  " 2.2c0 1.4-1.1 2.4-2.6 2.4c-.9 0-1.8-.4-2.4-1", 1.5))
    ball = C("#ff822d", 16, 25.4, 2.2) + S("#7d3b12", "M13.8 25.4h4.4M16 23.2v4.4M14.4 23.9c.9.9.9 2.1 0"
                                          " 3M17.6 23.9c-.9.9-.9 2.1 0 3", .3)
    return svg(P("#e8322f", body), clip("j", body, sides), trim, digits, ball)


def sleeves(color, cuff):
    left = P(color, "M9.3 5.6L5.2 8.4c-1 .7-1.5 1.8-1.6 3L2.8 25h4.4l1.1-11.4z")
    left += R(cuff, 2.6, 24.2, 4.8, 2.4, .8)
    return left + mirror_x(left)


def jacket():
    body = "M9.3 5.6l3.2-1.4h7l3.2 1.4l.9 21.6H8.4z"
    parts = [sleeves("#e8632b", "#b9471a"), P("#f07a3c", body)]
    parts.append(R("#b9471a", 8.3, 25.4, 15.4, 2.6, .8))
    parts.append(P("#c9541f", "M12.5 4.2h7l-1.2 2.5c-.7.5-1.4.7-2.3.7s-1.6-.2-2.3-.7z"))
    parts.append(P("#b9471a", "M12.2 4.2l-1.6 1.4l2.4 3.2l1.6-2.2zm7.6 0l1.6 1.4l-2.4 3.2l-1.6-2.2z"))
    parts.append(R("#9b9b9b", 15.7, 7.3, .6, 18.2))
    parts.append(R("#d3d3d3", 15.3, 10.4, 1.4, 2.4, .4))
    parts.append(R("#d65a24", 10.2, 17.6, 3.8, .9, .45) + R("#d65a24", 18, 17.6, 3.8, .9, .45))
    return svg(*parts)


def lingerie():
    # a satin slip: thin straps, a lace top with a little bow, a straight cut and a deep lace hem
    pink, shade, deep, lace, lace_dark = "#ffc9dc", "#f7aac6", "#f27aa6", "#fff6f9", "#eea0bd"
    straps = S(deep, "M11.8 8.6L12.6 2.2M20.2 8.6L19.4 2.2", .6)
    body = P(pink, "M10.8 8.4h10.4c.1 1.8.4 3.4 1 4.8c1.2 3.6 2.2 8.4 2.6 13.6H7.2c.4-5.2 1.4-10 2.6-13.6"
                   ".6-1.4.9-3 1-4.8z")
    fold = (P(shade, "M16 14c-.4 4.2-1.2 8.4-2.6 12.8h2c.4-4.2.6-8.4.6-12.8z")
            + P(shade, "M20.2 13.8c1.2 4 2 8.2 2.4 13h1.4c-.4-4.8-1.4-9.2-2.8-13z")
            + P(shade, "M11.8 13.8c-1.4 3.8-2.4 8-2.8 13h1.4c.4-4.8 1.2-9 2.4-13z"))
    sheen = S("#ffe6ef", "M13.6 15.4c-.6 3-1.2 6-2.2 9", .8)
    waist = S(deep, "M10 13.4c4 .8 8 .8 12 0", .5)
    top = (P(lace, "M10.6 8h10.8v1.4l-1.35 1.2l-1.35-1.2l-1.35 1.2L16 9.4l-1.35 1.2l-1.35-1.2l-1.35 1.2"
                   "l-1.35-1.2z", f' stroke="{lace_dark}" stroke-width=".35"'))
    bow = P(deep, "M14.5 10.4l1.5.8l1.5-.8v1.7l-1.5-.8l-1.5.8z") + C("#ff5c97", 16, 11.2, .45)
    hem = ("".join(C(lace_dark, f"{7.8 + i * 1.64:.2f}", 28.7, 1.05) for i in range(11))
           + P(lace, "M7.3 25.6h17.4l.3 2.6H7z", f' stroke="{lace_dark}" stroke-width=".25"')
           + "".join(C(lace, f"{7.8 + i * 1.64:.2f}", 28.7, .8) for i in range(11))
           + "".join(C(lace_dark, f"{8.6 + i * 1.64:.2f}", 26.9, .35) for i in range(10)))
    return svg(straps, body, fold, sheen, waist, top, bow, hem)


def mittens():
    def mitten(color, dark):
        shape = ("M9.6 27.4V14.2c0-3.8 2-6.4 4.8-6.4s4.8 2.6 4.8 6.4v2.2l1.3-1.6c.8-1 2.2-1 2.9-.1c.7.8.6"
                 " 2-.2 2.8l-3.5 4.2v5.7z")
        cuff = R("#ffffff", 8.8, 24.6, 10.9, 4.6, 1.4, ' stroke="#d0d0d0" stroke-width=".35"')
        ribs = "".join(R("#e6e6e6", x, 25.2, .5, 3.4, .25) for x in (10.2, 11.8, 13.4, 15, 16.6, 18.2))
        heart = P(dark, "M14.4 19.2c-1.7-1.1-2.6-2.1-2.6-3.1c0-.8.6-1.3 1.3-1.3c.5 0 1 .3 1.3.8c.3-.5.8-.8"
                  " 1.3-.8c.7 0 1.3.5 1.3 1.3c0 1-.9 2-2.6 3.1z")
        return P(color, shape) + heart + cuff + ribs
    # A pair held together by a cord: it runs out of one cuff, hangs below and into the other.
    string = S("#b3201d", "M9.4 25c.3 4.6 3.3 5.4 6.6 5.4s6.3-.8 6.6-5.4", .95)
    left = G(mitten("#e8322f", "#ffffff"), "translate(-7.2 -3) rotate(-10 14 20)")
    right = G(mirror_x(mitten("#e8322f", "#ffffff")), "translate(7.2 -3) rotate(10 18 20)")
    return svg(G(string + left + right, "translate(16 16) scale(.86) translate(-16 -16)"))


def parka():
    hood = P("#5a6b3a", "M9.6 3.8c1.4-1.8 3.8-2.8 6.4-2.8s5 1 6.4 2.8l.6 3.8H9z")
    fur = "".join(C("#e8d9b8", 16 + 7.2 * math.cos(a), 5.4 - 3.8 * math.sin(a), 1.15)
                  for a in [i * math.pi / 10 for i in range(11)])
    opening = P("#3b4629", "M11.4 6.6c.9-1.7 2.6-2.6 4.6-2.6s3.7.9 4.6 2.6l-.8 1.6h-7.6z")
    body = "M9 6.6l-.6 23.4h15.2L23 6.6c-1.8.9-4.1 1.4-7 1.4s-5.2-.5-7-1.4z"
    arm = P("#6b7d45", "M9.2 6.8L5.3 9.6C4.4 10.3 4 11.3 4 12.4L3.4 26.2h4.2L8.6 13z")
    parts = [arm, mirror_x(arm), R("#e8d9b8", 3.2, 25.4, 4.6, 2.2, 1), mirror_x(R("#e8d9b8", 3.2, 25.4, 4.6, 2.2, 1)),
             P("#6b7d45", body), hood, opening, fur]
    parts.append(R("#4a5a2f", 15.6, 8.2, .8, 21.8))
    parts += [R("#c9b48a", 14.2, y, 1.5, .7, .35) + R("#c9b48a", 16.3, y, 1.5, .7, .35) for y in (11, 14.5, 18, 21.5)]
    parts.append(R("#5a6b3a", 9.6, 20.6, 4.6, 4, .6) + R("#5a6b3a", 17.8, 20.6, 4.6, 4, .6))
    parts.append(R("#4a5a2f", 9.6, 20.6, 4.6, 1.1, .5) + R("#4a5a2f", 17.8, 20.6, 4.6, 1.1, .5))
    return svg(*parts)


def raincoat():
    yellow, shade = "#fcd53f", "#e0a800"
    drops = "".join(P("#00a6ed", f"M{x} {y}c.7 1 1.2 1.7 1.2 2.3a1.2 1.2 0 0 1-2.4 0c0-.6.5-1.3 1.2-2.3z")
                    for x, y in ((3.2, 2.2), (28.4, 3.6), (2.4, 11.6), (29.4, 13), (27.4, 21.4), (4.2, 20.6)))
    arm = P(shade, "M9.6 8.6L6.6 11c-.8.6-1.2 1.5-1.3 2.5l-.6 13h4l.9-11.8z")
    body = "M9.7 8.4L8.6 29.2c0 .5.4.8.8.8h13.2c.4 0 .8-.3.8-.8L22.3 8.4c-1.8 1-3.9 1.5-6.3 1.5s-4.5-.5-6.3-1.5z"
    hood = P(yellow, "M9.4 9.2C9.2 4.8 12 1.6 16 1.6s6.8 3.2 6.6 7.6c-1.8 1.1-4 1.6-6.6 1.6s-4.8-.5-6.6-1.6z")
    inner = P("#d49a00", "M11.2 8.6c.2-3 2.2-5 4.8-5s4.6 2 4.8 5c-1.4.6-3 .9-4.8.9s-3.4-.3-4.8-.9z")
    parts = [drops, arm, mirror_x(arm), P(yellow, body), hood, inner]
    parts.append(R(shade, 15.6, 10.6, .8, 19.4))
    parts += [C("#2f6fc0", 17.6, y, .65) for y in (13, 17, 21, 25)]
    parts.append(S(shade, "M10.6 22.6h3.4M18.4 22.6h3", .8))
    return svg(*parts)


def shirt():
    blue, shade = "#8fcaf5", "#6fb3e8"
    arm = P(blue, "M10 4.4L5.6 6.8C4.6 7.4 4 8.4 3.9 9.6l-.9 15.2h4.2L9 11z")
    cuff = R(shade, 2.9, 23.8, 4.4, 2.4, .6)
    body = P(blue, "M10 4.4l3.4-1.2h5.2L22 4.4l1.4 24.4c0 .7-.5 1.2-1.2 1.2H9.8c-.7 0-1.2-.5-1.2-1.2z")
    collar = (P("#ffffff", "M13.4 3.2L16 6.4l-2 2.6l-2.4-4.4zm5.2 0L16 6.4l2 2.6l2.4-4.4z",
                ' stroke="#d3d3d3" stroke-width=".3" stroke-linejoin="round"'))
    placket = R(shade, 15.4, 6.4, 1.2, 23.6)
    buttons = "".join(C("#ffffff", 16, y, .45, ' stroke="#9b9b9b" stroke-width=".15"') for y in (9, 13, 17, 21, 25))
    pocket = P(shade, "M18.6 10.6h3.2v3.2c0 .5-.4.9-.9.9h-1.4c-.5 0-.9-.4-.9-.9z")
    return svg(arm, cuff, mirror_x(arm + cuff), body, placket, buttons, pocket, collar)


def skirt():
    body = "M10.2 6.2h11.6l6.4 20.4c.2.7-.3 1.4-1 1.4H4.8c-.7 0-1.2-.7-1-1.4z"
    pleats = "".join(S("#a24fc9", f"M{16 + k * 1.5:.2f} 7.8L{16 + k * 3.6:.2f} 28", .45) for k in range(-3, 4))
    hem = S("#c77fe8", "M4 26.6h24", .5)
    band = R("#7a35a3", 9.8, 3.8, 12.4, 3.2, .8) + C("#fcd53f", 19.6, 5.4, .65)
    return svg(P("#b965e0", body), clip("k", body, pleats), hem, band)


def slippers():
    def slipper():
        sole = E("#c77fe8", 10.6, 17, 5.4, 11.6)
        foot = E("#e8c9f5", 10.6, 17.4, 4.2, 10.2)
        band = P("#9b59d0", "M5.4 12.8c0-4.6 2.3-7.6 5.2-7.6s5.2 3 5.2 7.6v4.2c-1.6.9-3.3 1.3-5.2 1.3s-3.6"
                 "-.4-5.2-1.3z")
        fluff = "".join(C("#ffffff", 10.6 + 5.2 * math.cos(a), 16.8 + .9 * math.sin(a), .9)
                        for a in [math.pi * (1 + i / 8) for i in range(9)])
        heart = P("#ff7fae", "M10.6 12.8c-1.5-1-2.3-1.9-2.3-2.8c0-.7.5-1.2 1.2-1.2c.5 0 .9.3 1.1.7c.2-.4.6-.7"
                  " 1.1-.7c.7 0 1.2.5 1.2 1.2c0 .9-.8 1.8-2.3 2.8z")
        return sole + foot + band + fluff + heart
    return svg(G(slipper(), "translate(-1.4 0) rotate(-6 10.6 17)"), G(slipper(), "translate(11.6 1.4) rotate(6 10.6 17)"))


def sweater():
    green, dark, light = "#3a9d5d", "#2c7d49", "#ffffff"
    arm = P(green, "M9.6 4.6L5.6 7C4.6 7.6 4 8.7 3.9 9.9l-.7 15.3h4.2l1.6-13z")
    cuff = R(dark, 3.1, 24.4, 4.4, 2.6, .8) + "".join(R("#25693d", x, 24.6, .35, 2.2) for x in (4, 5.2, 6.4))
    body = "M9.6 4.6c1.6-1 3.8-1.6 6.4-1.6s4.8.6 6.4 1.6l1.1 21.4H8.5z"
    neck = P(dark, "M12 3.7c1.1-.4 2.5-.7 4-.7s2.9.3 4 .7c-.5 1.8-2 2.9-4 2.9s-3.5-1.1-4-2.9z")
    neck_in = P("#25693d", "M13.4 3.7c.8-.2 1.7-.3 2.6-.3s1.8.1 2.6.3c-.4 1-1.4 1.6-2.6 1.6s-2.2-.6-2.6-1.6z")
    hem = R(dark, 8.3, 25.6, 15.4, 3.4, .8) + "".join(R("#25693d", x, 26, .35, 2.6) for x in range(10, 23, 2))
    zig = "".join(S(light, f"M{x} 15.4l1.1-1.4l1.1 1.4", .45) for x in range(9, 23, 2))
    band = R("#e8322f", 8.7, 12.6, 14.6, 4, 0)
    dots = "".join(C(light, x + .5, 10.9, .35) + C(light, x + .5, 18.3, .35) for x in range(9, 23, 2))
    hearts = "".join(P(light, f"M{x} 20.6h.01") for x in ())
    stitches = "".join(S(dark, f"M{x} 20v4.6", .35, ' stroke-dasharray=".6 .6"') for x in (11, 14, 18, 21))
    return svg(arm, cuff, mirror_x(arm + cuff), P(green, body),
               clip("w", body, band + zig + dots + stitches + hearts), hem, neck, neck_in)


def sweatshirt():
    grey, dark = "#9aa3b5", "#7d869a"
    hood = P(dark, "M10.4 6.4C10 3.4 12.6 1.4 16 1.4s6 2 5.6 5l-2 1.6h-7.2z")
    arm = P(grey, "M10 5.6L5.8 8C4.8 8.6 4.2 9.7 4.1 10.9l-.7 14.3h4.2l1.6-12z")
    cuff = R(dark, 3.3, 24.4, 4.4, 2.6, .8)
    body = P(grey, "M10 5.6c1.2-.6 2.1-.5 3.1.5c.7.7 1.8 1.2 2.9 1.2s2.2-.5 2.9-1.2c1-1 1.9-1.1 3.1-.5l1.3 20.4H8.7z")
    opening = P("#5b6478", "M12.4 5.2c.8-1.2 2.1-1.9 3.6-1.9s2.8.7 3.6 1.9c-.6 1.1-2 1.9-3.6 1.9s-3-.8-3.6-1.9z")
    strings = S("#ffffff", "M14.4 7.4v5.2M17.6 7.4v5.2", .45) + C("#ffffff", 14.4, 12.8, .45) + C("#ffffff", 17.6, 12.8, .45)
    pocket = P(dark, "M11.6 18.4h8.8l1.6 5.2H10z") + P(grey, "M12.6 19.4h6.8l.9 3.2h-8.6z")
    hem = R(dark, 8.6, 25.4, 14.8, 3, .8)
    return svg(arm, cuff, mirror_x(arm + cuff), body, hood, opening, strings, pocket, hem)


def underwear():
    """A matching set of underwear, vest and boxer shorts in the same green with white dots (the
    Underpants card is one pair of blue briefs, the Vest card one yellow vest)."""
    green, band_c, dot = "#3fb97a", "#238a55", "#ffffff"
    vest = ("M8.8 2.8h2.6c.3 2.4 1.4 3.8 3 3.8s2.7-1.4 3-3.8H20c0 3 .9 4.9 2.6 6.1v11.3c0 .7-.5 1.2-1.2"
            " 1.2H7.4c-.7 0-1.2-.5-1.2-1.2V8.9c1.7-1.2 2.6-3.1 2.6-6.1z")
    vest_dots = "".join(C(dot, x, y, .55) for x, y in (
        (9.2, 11), (12.6, 9.4), (16.4, 10.6), (19.6, 12.2), (10.4, 14.6), (14.4, 13.4), (8.6, 18), (12.4, 17.4)))
    vest_g = (P(green, vest) + clip("w", vest, vest_dots)
              + S(band_c, "M11.5 2.9c.3 2.4 1.4 3.8 3 3.8s2.7-1.4 3-3.8", .6)
              + P("none", vest, f' stroke="{band_c}" stroke-width=".4" stroke-linejoin="round"'))
    boxers = "M12.2 16.4h16.2l1.4 12.4c.1.6-.4 1.2-1 1.2h-5.4c-.5 0-.9-.3-1-.8l-1.9-6.8l-1.9 6.8c-.1.5-.5.8-1"
    boxers += " .8h-5.4c-.6 0-1.1-.6-1-1.2z"
    pattern = "".join(C(dot, x, y, .55) for x, y in (
        (14.2, 20.2), (17.6, 21.8), (23.4, 20), (26.8, 21.6), (14.6, 25.6), (26.6, 26), (21, 19.6)))
    band = R(band_c, 12, 15.6, 16.6, 2.4, .6) + S("#9fe3bf", "M12.6 16.8h15.4", .35, ' stroke-dasharray=".8 .6"')
    fly = S(band_c, "M20.3 18.2v3.4", .4)
    edge = P("none", boxers, f' stroke="{band_c}" stroke-width=".5" stroke-linejoin="round"')
    return svg(vest_g, P(green, boxers), clip("u", boxers, pattern), edge, band, fly)


def vest():
    """A plain ribbed undershirt in sunny yellow: scoop neck, deep armholes, no sleeves."""
    body = ("M10.4 2.6h2.8c.2 4 1.3 6.2 2.8 6.2s2.6-2.2 2.8-6.2h2.8c.2 5.2 1.6 8.4 4 9.6v16c0 .8-.6 1.4-1.4"
            " 1.4H7.8c-.8 0-1.4-.6-1.4-1.4v-16c2.4-1.2 3.8-4.4 4-9.6z")
    ribs = "".join(R("#f5b820", x, 0, .45, 32) for x in (8.6, 10.8, 13, 15.2, 17.4, 19.6, 21.8, 24))
    shade = P("#f7c12e", "M25.6 12.2v16c0 .8-.6 1.4-1.4 1.4h-2.6c1.8-4.4 2.2-10.6 1.4-19.6c.7 1 1.6 1.7 2.6 2.2z")
    bindings = (S("#e09a10", "M13.2 2.8c.2 4 1.3 6.2 2.8 6.2s2.6-2.2 2.8-6.2", .6)
                + S("#e09a10", "M10.4 2.8c-.2 5.2-1.6 8.3-3.9 9.5M21.6 2.8c.2 5.2 1.6 8.3 3.9 9.5", .6)
                + S("#e09a10", "M6.6 27.6h18.8", .5))
    return svg(P("#ffd447", body), clip("v", body, ribs + shade), bindings,
               P("none", body, ' stroke="#d08a0c" stroke-width=".35" stroke-linejoin="round"'))


def winter_hat():
    red, white = "#e8322f", "#ffffff"
    dome = "M5.4 22c0-8 4.6-13.6 10.6-13.6S26.6 14 26.6 22z"
    stripes = R(white, 4, 13.6, 24, 2.2) + R(white, 4, 18.2, 24, 2.2)
    knit = "".join(S("#c41f1c", f"M{x} 9.6v12.2", .35, ' stroke-dasharray="1 .7"') for x in (9, 12.5, 16, 19.5, 23))
    cuff = R(red, 4, 21, 24, 6.6, 2) + "".join(R("#c41f1c", x, 21.6, .8, 5.4, .4) for x in range(6, 27, 2))
    pom = "".join(C(white, 16 + 2.1 * math.cos(a), 6.2 + 2.1 * math.sin(a), 1.6)
                  for a in [i * math.pi / 4 for i in range(8)]) + C(white, 16, 6.2, 2.4) + C("#e6e6e6", 17.2, 7.2, .9)
    return svg(P(red, dome), clip("h", dome, stripes + knit), cuff, pom)


CARDS = {
    "basketball-jersey": basketball_jersey, "jacket": jacket, "lingerie": lingerie,
    "mittens": mittens, "parka": parka, "raincoat": raincoat, "shirt": shirt, "skirt": skirt,
    "slippers": slippers, "sweater": sweater, "sweatshirt": sweatshirt, "underwear": underwear,
    "vest": vest, "winter-hat": winter_hat,
}


def main(argv):
    write_cards(CARDS, argv, HERE)


if __name__ == "__main__":
    main(sys.argv)
