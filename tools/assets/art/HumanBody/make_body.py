#!/usr/bin/python3
"""Draw the HumanBody cards as one chart: organs in colour inside a simple body outline, bones
in ivory, and parts of a child's body with the part ringed, all in the same flat style.

    make_body.py [SLUG ...]      (all when none)

Drawn on a 128x128 grid; Abs, Back, Navel and Neck are drawn by hand in the same grid and only
framed here, and Eye, Nose and Foot are colour emoji reframed (Foot recoloured to the one skin).
Each picture is then measured with rsvg-convert and ImageMagick and its viewBox set so that the
drawing fills 224 of the card's 256 pixels along its longer side, centred,
as the colour emoji cards do. Each SVG is written next to this script as <slug>.svg; a rerun
writes the same bytes.
"""
import json
import math
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from svgshapes import C, E, G, P, R, S  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))

# the share of the frame the drawing fills along its longer side (224 of 256 px)
FILL = 0.875

# one skin for every body on the cards, and its shade (the emoji's medium-light tone)
SKIN, SKIN_SHADE = "#eebfaa", "#d6a089"
# body outline: the skin with a soft brown line
BODY, BODY_LINE = SKIN, "#c98f76"
LINE = 2.6
# bones
BONE, BONE_LINE, BONE_SHADE = "#f5edd8", "#b0976a", "#e4d5b0"
# the dashed ring that marks a part on the body
RING = "#ef5b44"


def tint(colour, amount):
    """colour mixed with the body's skin; amount 0 keeps it, 1 is the skin."""
    a = [int(colour[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(BODY[i:i + 2], 16) for i in (1, 3, 5)]
    return "#%02x%02x%02x" % tuple(round(x + (y - x) * amount) for x, y in zip(a, b))


def organ(fill, line, d, width=2.0):
    """A filled shape with a darker outline of its own colour."""
    return (f'<path fill="{fill}" stroke="{line}" stroke-width="{width}" stroke-linejoin="round" '
            f'd="{d}"/>')


# what is not the card's subject: neighbouring organs in grey
GREY, GREY_LINE = "#d9d5d3", "#a8a19d"


def ghost(fill, line, d):
    """A neighbouring organ, greyed out, for where the card's organ sits."""
    return organ(GREY, GREY_LINE, d, 1.4)


def tube(colour, d, width, line=None):
    """A pipe (windpipe, vessel, gut): a darker rim under a lighter core."""
    rim = line or colour
    return S(rim, d, width + 2.4) + S(colour, d, width)


def ring(cx, cy, rx, ry=None):
    ry = rx if ry is None else ry
    return (f'<ellipse fill="none" stroke="{RING}" stroke-width="4" stroke-dasharray="7 5" '
            f'cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}"/>')


def grown(inner, scale, cx, cy):
    """inner drawn larger about (cx, cy): small organs are shown bigger than life, as on a chart."""
    return G(inner, f"translate({cx} {cy}) scale({scale}) translate({-cx} {-cy})")


def svg(*parts):
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 128 128">\n%s\n</svg>\n'
            % "\n".join(parts))


# ---- the body outline ---------------------------------------------------------------------

TORSO = ("M54 9V18C52 23 41 24 31 26C21 28 16 34 16 45C16 57 22 63 24 73C26 83 24 93 22 103"
         "C21 110 22 115 24 120H58C60 120 62 118 64 114C66 118 68 120 70 120H104"
         "C106 115 107 110 106 103C104 93 102 83 104 73"
         "C106 63 112 57 112 45C112 34 107 28 97 26C87 24 76 23 74 18V9C68 10.5 60 10.5 54 9Z")
MARKS = ("M40 31C46 33 54 32 60 30M88 31C82 33 74 32 68 30"   # collarbones
         "M62 96C63 97.5 65 97.5 66 96")                        # navel


def cropped(window, *parts):
    """parts cut to the window (x, y, width, height) of the 128 grid, so that a part of the body
    fills the card and its organ is the subject."""
    x, y, w, h = window
    return (f'<clipPath id="crop"><rect x="{x}" y="{y}" width="{w}" height="{h}" rx="8"/></clipPath>'
            + G("".join(parts), extra=' clip-path="url(#crop)"'))


def torso(window, *inner):
    """The trunk from the neck to the hips, front view, with the organs drawn inside, cut to the
    window around the card's organ."""
    return svg(cropped(window, organ(BODY, BODY_LINE, TORSO, LINE),
                       S(tint(BODY_LINE, .25), MARKS, 1.6), *inner))


# ---- organs, in the trunk's coordinates (the person's left is the viewer's right) --------

LUNG_L = "M50 31C40 33 32 52 30 70C29 78 32 82 38 80C46 78 54 78 58 76V42C58 34 55 30 50 31Z"
LUNG_R = ("M78 31C88 33 96 52 98 70C99 78 96 82 90 80C82 78 77 78 72 76C70 70 65 66 69 59V42"
          "C70 34 73 30 78 31Z")
LUNG, LUNG_LINE = "#f59aa6", "#cf5f72"
AIRWAY, AIRWAY_LINE = "#f6d2b0", "#c89468"

HEART_BODY = "M58 50C49 50 47 62 53 69C59 75 70 79 77 76C85 72 87 58 80 50C74 44 64 46 58 50Z"
HEART, HEART_LINE = "#e0465a", "#a52435"

LIVER_D = ("M25 63C25 56 33 54 44 55C58 56 72 56 81 58C85 60 83 65 77 67C64 73 49 82 37 85"
           "C28 86 24 75 25 63Z")
LIVER, LIVER_LINE = "#a9483c", "#772c23"

GALL_D = "M46 74C50 73 53 76 52 81C51 86 47 90 43 89C39 88 39 84 41 80C42 77 43 75 46 74Z"
GALL, GALL_LINE = "#5fae55", "#3b7d34"

STOMACH_D = ("M67 55C72 52 79 52 85 54C95 58 97 72 91 82C85 90 71 93 61 89C54 86 52 80 56 77"
             "C62 80 70 80 74 74C78 68 73 62 68 60Z")
STOMACH, STOMACH_LINE = "#f29a8f", "#c8625a"

PANCREAS_D = ("M41 86C40 80 46 77 52 78C62 80 76 77 88 72C95 70 97 77 92 80C80 85 66 88 56 90"
              "C48 92 42 91 41 86Z")
PANCREAS, PANCREAS_LINE = "#f4b64e", "#c7861f"

SPLEEN_D = "M90 55C99 56 103 66 101 76C99 85 92 90 85 87C80 85 84 78 82 71C80 63 82 55 90 55Z"
SPLEEN, SPLEEN_LINE = "#9a4f97", "#6a2c68"

KIDNEY_L = ("M39 66C31 66 27 77 29 86C31 95 39 99 45 95C49 93 48 87 46 84C44 81 50 78 50 74"
            "C50 69 45 66 39 66Z")
KIDNEY_R = ("M89 66C97 66 101 77 99 86C97 95 89 99 83 95C79 93 80 87 82 84C84 81 78 78 78 74"
            "C78 69 83 66 89 66Z")
KIDNEY, KIDNEY_LINE = "#c4544c", "#8c2f29"
URETERS = "M46 85C50 92 54 100 56 106M82 85C78 92 74 100 72 106"
URINE, URINE_LINE = "#f2b441", "#bf8113"

BLADDER_D = ("M64 95C75 95 82 101 82 108C82 114 75 118 67 118H61C53 118 46 114 46 108"
             "C46 101 53 95 64 95Z")

UTERUS_D = ("M52 92C52 89 55 88 58 88H70C73 88 76 89 76 92C76 100 72 106 68 108V114C68 116 66 117"
            " 64 117C62 117 60 116 60 114V108C56 106 52 100 52 92Z")
UTERUS, UTERUS_LINE = "#ec7890", "#b8465f"
OVARY, OVARY_LINE = "#f7b0bf", "#c8687e"

COLON = "M38 110V80C38 77 40 75 43 75H85C88 75 90 77 90 80V104C90 110 84 112 78 111C72 110 70 114 66 116"
GUT, GUT_LINE = "#e58c6b", "#b45a3c"
SMALL_GUT = ("M48 86C52 82 58 84 60 88C62 92 68 92 70 88C72 84 78 82 80 86C82 90 78 94 74 94"
             "C68 94 64 96 62 100C60 104 54 104 52 100C50 96 46 94 48 90M54 104C58 108 66 108 70 104"
             "C74 100 80 100 80 104")


def lungs_parts(vivid=True):
    if not vivid:
        return ghost(LUNG, LUNG_LINE, LUNG_L) + ghost(LUNG, LUNG_LINE, LUNG_R)
    airway = tube(AIRWAY, "M64 14V40M64 40C60 43 57 45 54 50M64 40C68 43 71 45 74 50", 5, AIRWAY_LINE)
    rings = "".join(S(AIRWAY_LINE, f"M61.6 {y}h4.8", .9) for y in range(18, 38, 4))
    veins = S(LUNG_LINE, "M54 50C48 56 44 62 40 70M50 56C46 56 42 58 38 60M74 50C80 56 84 62 88 70"
              "M78 56C82 56 86 58 90 60", 1.3)
    shine = S("#fbc9d0", "M44 40C40 46 37 54 36 62M84 40C88 46 91 54 92 62", 2.2)
    return (organ(LUNG, LUNG_LINE, LUNG_L) + organ(LUNG, LUNG_LINE, LUNG_R) + shine + veins
            + airway + rings)


def heart_parts():
    vessels = (tube("#4f7fd0", "M56 52V36", 5, "#2e5aa0")
               + tube(HEART, "M63 50C62 40 66 34 72 34C78 34 80 40 79 46", 5.5, HEART_LINE)
               + tube("#4f7fd0", "M70 50C71 44 74 41 80 40", 4, "#2e5aa0"))
    groove = S(HEART_LINE, "M66 50C64 58 66 68 72 76", 1.6)
    shine = S("#f58a98", "M55 57C54 61 55 65 58 68", 2.4)
    return vessels + organ(HEART, HEART_LINE, HEART_BODY) + groove + shine


def kidneys_parts(vivid=True):
    if not vivid:
        return (ghost(KIDNEY, KIDNEY_LINE, KIDNEY_L) + ghost(KIDNEY, KIDNEY_LINE, KIDNEY_R)
                + S(GREY_LINE, URETERS, 1.6))
    inner = S("#e58a80", "M36 76C33 80 33 88 36 92M92 76C95 80 95 88 92 92", 2.2)
    return (S(URINE_LINE, URETERS, 3.4) + S(URINE, URETERS, 1.6)
            + organ(KIDNEY, KIDNEY_LINE, KIDNEY_L) + organ(KIDNEY, KIDNEY_LINE, KIDNEY_R) + inner)


def bladder_parts(vivid=True):
    if not vivid:
        return ghost(URINE, URINE_LINE, BLADDER_D)
    return (S(URINE_LINE, "M63 117V119.5", 4) + organ(URINE, URINE_LINE, BLADDER_D)
            + S("#f8d68a", "M52 104C54 100 58 98 62 98", 2.4))


# ---- the cards ----------------------------------------------------------------------------

def lungs():
    return torso((12, 6, 104, 88), lungs_parts())


def heart():
    return torso((30, 24, 68, 68), lungs_parts(False), heart_parts())


def liver():
    shine = S("#c9695c", "M32 62C40 59 52 59 62 60", 2.4)
    ligament = S(LIVER_LINE, "M58 57C56 64 54 70 50 76", 1.4)
    return torso((14, 36, 78, 70), ghost(STOMACH, STOMACH_LINE, STOMACH_D), organ(LIVER, LIVER_LINE, LIVER_D),
                 shine, ligament)


def gallbladder():
    duct = tube(GALL, "M48 76C50 72 54 68 58 66", 2.4, GALL_LINE)
    shine = S("#9ad190", "M44 80C43 83 43 85 44 86", 1.8)
    return torso((24, 52, 52, 52), ghost(LIVER, LIVER_LINE, LIVER_D),
                 grown(duct + organ(GALL, GALL_LINE, GALL_D) + shine, 1.35, 50, 80))


def stomach():
    gullet = tube(STOMACH, "M64 24V44C64 49 66 53 68 56", 4.4, STOMACH_LINE)
    folds = S(STOMACH_LINE, "M70 62C78 62 86 66 88 74M66 84C74 84 82 80 86 76", 1.3)
    shine = S("#f8c3bb", "M80 57C88 60 92 66 92 72", 2.4)
    return torso((36, 20, 70, 80), gullet, organ(STOMACH, STOMACH_LINE, STOMACH_D), folds, shine)


def pancreas():
    lobes = "".join(C("#f8cf82", x, y, 1.4) for x, y in ((48, 85), (56, 85), (64, 83), (72, 81),
                                                        (80, 78), (87, 76)))
    duct = S(PANCREAS_LINE, "M46 86C60 86 74 82 90 75", 1.2)
    return torso((28, 50, 78, 60), ghost(STOMACH, STOMACH_LINE, STOMACH_D),
                 grown(organ(PANCREAS, PANCREAS_LINE, PANCREAS_D) + lobes + duct, 1.2, 66, 82))


def spleen():
    shine = S("#c07fbd", "M92 60C96 64 98 70 97 76", 2.4)
    notch = S(SPLEEN_LINE, "M85 70C87 72 88 75 87 78", 1.4)
    return torso((60, 40, 60, 66), ghost(STOMACH, STOMACH_LINE, STOMACH_D),
                 grown(organ(SPLEEN, SPLEEN_LINE, SPLEEN_D) + shine + notch, 1.2, 91, 71))


def kidneys():
    return torso((18, 50, 92, 66), kidneys_parts(), bladder_parts(False))


def bladder():
    """The bladder, larger than life, with the tubes that fill it from the greyed kidneys."""
    ureters = S(URINE_LINE, URETERS, 3.4) + S(URINE, URETERS, 1.6)
    return torso((24, 62, 80, 60), ghost(KIDNEY, KIDNEY_LINE, KIDNEY_L), ghost(KIDNEY, KIDNEY_LINE, KIDNEY_R),
                 ureters, grown(bladder_parts(), 1.3, 64, 108))


def uterus():
    tubes = S(UTERUS_LINE, "M53 91C48 87 44 87 41 92M75 91C80 87 84 87 87 92", 4.2)
    tubes += S(UTERUS, "M53 91C48 87 44 87 41 92M75 91C80 87 84 87 87 92", 2)
    fringe = S(UTERUS_LINE, "M41 92l-3 3M41 92l-4 0M41 92l-2 4M87 92l3 3M87 92l4 0M87 92l2 4", 1.4)
    ovaries = E(OVARY, 45, 99, 5, 3.6, f' stroke="{OVARY_LINE}" stroke-width="1.6"') \
        + E(OVARY, 83, 99, 5, 3.6, f' stroke="{OVARY_LINE}" stroke-width="1.6"')
    inside = P("#f6a9b8", "M58 92H70C70 98 67 102 64 103C61 102 58 98 58 92Z")
    return torso((22, 74, 84, 48), grown(tubes + fringe + ovaries + organ(UTERUS, UTERUS_LINE, UTERUS_D) + inside,
                       1.3, 64, 112))


def intestine():
    small = S(GUT_LINE, SMALL_GUT, 6.4) + S("#f4b39a", SMALL_GUT, 4)
    large = S(GUT_LINE, COLON, 10.4) + S(GUT, COLON, 8)
    pouches = S(GUT_LINE, "M35 86h6M35 96h6M35 104h6M52 72v6M64 72v6M76 72v6M87 86h6M87 96h6", 1.3)
    return torso((22, 56, 84, 66), small, large, pouches)


# ---- bones --------------------------------------------------------------------------------

def bone(d, width=2.0):
    return organ(BONE, BONE_LINE, d, width)


def mirror(inner):
    return G(inner, "translate(128 0) scale(-1 1)")


def skull():
    head = ("M64 10C91 10 105 29 105 52C105 63 101 71 96 77V88C96 93 92 96 87 96H84V104"
            "C84 110 79 114 73 114H55C49 114 44 110 44 104V96H41C36 96 32 93 32 88V77"
            "C27 71 23 63 23 52C23 29 37 10 64 10Z")
    shade = (S(BONE_SHADE, "M34 44C36 30 46 20 58 17", 3)
             + S(BONE_SHADE, "M34 80C38 84 42 86 46 86M94 80C90 84 86 86 82 86", 2.4))
    hole = "#6e5b44"
    sockets = (organ(hole, BONE_LINE, "M37 58C37 50 43 47 50 48C57 49 60 53 59 60C58 68 52 71 46 71"
                     "C40 70 37 65 37 58Z", 1.6)
               + organ(hole, BONE_LINE, "M91 58C91 50 85 47 78 48C71 49 68 53 69 60C70 68 76 71 82 71"
                       "C88 70 91 65 91 58Z", 1.6))
    nose = organ(hole, BONE_LINE, "M64 72C61 76 58 81 59 85C60 87 62 87 64 85C66 87 68 87 69 85"
                 "C70 81 67 76 64 72Z", 1.4)
    teeth = R("#fffaf0", 47, 92, 34, 14, 3, f' stroke="{BONE_LINE}" stroke-width="1.6"')
    teeth += S(BONE_LINE, "M47 99H81" + "".join(f"M{x} 92.5V105.5" for x in range(52, 80, 5)), 1.2)
    return svg(bone(head), shade, sockets, nose, teeth)


def rib_cage():
    parts = [tube(BONE_SHADE, "M64 14V112", 7, BONE_LINE)]
    parts += ["".join(S(BONE_LINE, f"M60 {y}h8", 1) for y in range(20, 112, 7))]
    ribs = []
    for i in range(7):
        y = 32 + i * 9
        out = 92 + min(i, 4) * 2.5
        ribs.append(f"M67 {y}C{78 + i} {y - 4} {out - 4} {y} {out} {y + 10}C{out + 2} {y + 16} {out} {y + 22} {out - 3} {y + 26}")
    margin = "M66 80C76 86 86 94 92 102"
    rib = "".join(ribs)
    one_side = S(BONE_LINE, rib + margin, 6.4) + S(BONE, rib + margin, 4)
    collar = "M67 26C74 26 80 20 88 19C94 18 98 19 101 17"
    one_side += S(BONE_LINE, collar, 6.4) + S(BONE, collar, 4)
    parts += [one_side, mirror(one_side)]
    sternum = "M60 26C60 23 68 23 68 26V74L64 82L60 74Z"
    parts += [bone(sternum, 1.8), S(BONE_SHADE, "M62 32V70", 1.6)]
    return svg(*parts)


def pelvis():
    wing = ("M56 34C48 24 32 17 19 23C10 27 9 41 15 51C21 61 29 66 34 74C37 80 37 88 40 96"
            "C43 103 48 107 54 106C59 105 61 101 62 97C58 95 55 91 52 87C48 81 49 73 54 66"
            "C57 61 58 52 56 44Z")
    hole = organ(BONE_SHADE, BONE_LINE, "M46 86C45 80 49 78 53 82C56 86 58 92 55 95C51 97 47 92 46 86Z", 1.4)
    crest = S(BONE_SHADE, "M20 30C28 26 40 28 48 34", 2.6)
    side = bone(wing) + hole + crest
    sacrum = bone("M51 36C56 33 72 33 77 36C77 52 72 70 66 82L64 92L62 82C56 70 51 52 51 36Z", 1.8)
    holes = "".join(C(BONE_SHADE, x, y, 1.6) for y in (44, 54, 64) for x in (58, 70))
    return svg(side, mirror(side), sacrum, holes, S(BONE_LINE, "M64 96V104", 2))


SPINE_CURVE = ((0, 61), (.1, 66), (.22, 63), (.42, 55), (.62, 61), (.72, 67), (.82, 64),
               (.92, 56), (1, 58))


def f2(v):
    """A coordinate as short, stable text."""
    return ("%.2f" % v).rstrip("0").rstrip(".")


def curve_x(u):
    for (u0, x0), (u1, x1) in zip(SPINE_CURVE, SPINE_CURVE[1:]):
        if u <= u1:
            t = (u - u0) / (u1 - u0)
            return x0 + (x1 - x0) * (1 - math.cos(math.pi * t)) / 2
    return SPINE_CURVE[-1][1]


def spine():
    """The whole column from the side (front to the right): neck, chest and lower back
    vertebrae growing larger downwards, discs between them, then the sacrum and tailbone."""
    sizes = [4.2] * 7 + [5.0 + .12 * i for i in range(12)] + [7.0, 7.3, 7.6, 7.9, 8.2]
    widths = [17] * 7 + [19 + .5 * i for i in range(12)] + [27, 28, 29, 30, 31]
    gap = 1.3
    total = sum(sizes) + gap * len(sizes) + 20
    y, parts = 8.0, []
    for n, (h, w) in enumerate(zip(sizes, widths)):
        u = (y + h / 2 - 8) / total
        x = curve_x(u)
        slope = (curve_x(min(1, u + .01)) - curve_x(max(0, u - .01))) / (.02 * total)
        angle = -math.degrees(math.atan(slope)) * .6
        left, reach = x - w / 2, 5 + w * .25
        body = R(BONE, f2(left), f2(y), f2(w), f2(h), 1.4,
                 f' stroke="{BONE_LINE}" stroke-width="1.1"')
        spur = P(BONE, f"M{f2(left + .4)} {f2(y + .6)}L{f2(left - reach)} {f2(y + h * .9)}"
                 f"L{f2(left - reach + 1)} {f2(y + h + 1.8)}L{f2(left + .4)} {f2(y + h - .4)}Z",
                 f' stroke="{BONE_LINE}" stroke-width="1.1" stroke-linejoin="round"')
        disc = (R("#9fc8e6", f2(left + 1), f2(y + h - .5), f2(w - 2), f2(gap + 1), .6)
                if n < len(sizes) - 1 else "")
        parts.append(G(disc + spur + body, f"rotate({f2(angle)} {f2(x)} {f2(y + h / 2)})"))
        y += h + gap
    x = curve_x((y - 8) / total)
    sacrum = bone(f"M{f2(x - 12)} {f2(y)}H{f2(x + 12)}C{f2(x + 12)} {f2(y + 9)} {f2(x + 6)} {f2(y + 17)} "
                  f"{f2(x - 3)} {f2(y + 20)}L{f2(x - 7)} {f2(y + 24)}L{f2(x - 9)} {f2(y + 20)}"
                  f"C{f2(x - 13)} {f2(y + 13)} {f2(x - 13)} {f2(y + 6)} {f2(x - 12)} {f2(y)}Z", 1.2)
    return svg("".join(reversed(parts)), sacrum)


def joint():
    """The bones of a knee, front view: the thigh bone's end on the shin bone, the kneecap,
    the thin bone beside the shin and the cartilage between them."""
    femur = bone("M52 8H76V36C76 42 80 46 86 50C92 54 92 62 86 64C80 66 74 62 70 64C66 66 62 66 58 64"
                 "C54 62 48 66 42 64C36 62 36 54 42 50C48 46 52 42 52 36Z")
    tibia = bone("M40 76C40 72 46 70 52 71C58 72 70 72 76 71C82 70 88 72 88 76C88 82 82 86 76 90"
                 "C73 92 72 96 72 102V120H56V102C56 96 55 92 52 90C46 86 40 82 40 76Z")
    fibula = bone("M86 84C90 82 94 85 93 90C92 93 91 96 91 100V120H85V100C85 96 84 92 84 90C83 87 84 85 86 84Z")
    cartilage = (organ("#a9d3ee", "#5d9ccc", "M42 68C50 66 58 68 64 68C70 68 78 66 86 68"
                       "C86 71 80 72 76 71C70 72 58 72 52 71C46 70 42 71 42 68Z", 1.2))
    kneecap = organ(BONE, BONE_LINE, "M64 40C70 40 74 45 73 52C72 58 68 61 64 61C60 61 56 58 55 52"
                    "C54 45 58 40 64 40Z", 1.8)
    shade = S(BONE_SHADE, "M56 14V34M60 80C62 90 62 100 62 116", 2.6)
    return svg(fibula, tibia, cartilage, femur, shade, kneecap)


# ---- head and neck, cells, and the reproductive organs ------------------------------------

HEAD_FRONT = ("M64 8C80 8 90 20 90 36C90 46 86 54 80 58V66C80 70 84 72 92 74C104 77 112 84 114 96"
              "L116 120H12L14 96C16 84 24 77 36 74C44 72 48 70 48 66V58C42 54 38 46 38 36"
              "C38 20 48 8 64 8Z")
HEAD_SIDE = ("M58 10C82 10 100 26 100 48C100 54 99 58 98 62L106 74C107 76 106 78 104 78H98V84"
             "C98 88 96 90 92 90H84C80 90 78 94 78 98V120H36V100C26 94 18 82 18 60C18 30 34 10 58 10Z")


def thyroid():
    pipe = (tube(tint(AIRWAY, .3), "M64 64V108", 9, tint(AIRWAY_LINE, .3))
            + "".join(S(tint(AIRWAY_LINE, .3), f"M60.5 {y}h7", 1.2) for y in range(68, 106, 5)))
    lobes = ("M63 86C60 80 56 74 52 74C47 74 45 82 46 90C47 98 51 103 56 102C60 101 62 97 64 94"
             "C66 97 68 101 72 102C77 103 81 98 82 90C83 82 81 74 76 74C72 74 68 80 65 86Z")
    gland = organ("#d2555a", "#9a2f34", lobes)
    shine = S("#ea8a8c", "M51 82C50 86 50 90 52 94M77 82C78 86 78 90 76 94", 2)
    return svg(organ(BODY, BODY_LINE, HEAD_FRONT, LINE), pipe,
               G(gland + shine, "translate(64 78) scale(.85) translate(-64 -90)"))


def brain():
    shape = ("M30 50C28 34 40 22 56 20C66 14 80 16 88 24C98 28 102 40 98 50C100 58 94 66 86 66"
             "C80 72 70 72 64 68C56 72 44 70 40 64C32 64 28 58 30 50Z")
    folds = ("M44 32C48 36 46 42 50 44M60 24C58 30 64 34 62 40M76 26C74 32 80 36 78 42M88 36"
             "C84 40 88 46 84 50M36 50C42 48 46 52 50 50M54 54C58 50 64 52 66 56M72 50C76 54 82 52 86 56"
             "M46 62C50 58 54 60 56 64")
    stem = organ("#e98aa4", "#b7506d", "M62 66C66 66 70 68 70 72V94C70 97 66 98 64 98C61 98 60 96 60 94V70Z", 1.6)
    cerebellum = organ("#e98aa4", "#b7506d", "M40 64C44 70 52 74 60 72C58 78 52 82 46 80C40 78 38 70 40 64Z", 1.6)
    return svg(organ(BODY, BODY_LINE, HEAD_SIDE, LINE), stem, cerebellum,
               organ("#f39ab5", "#c25a7a", shape), S("#c25a7a", folds, 1.6))


def fetus():
    womb = organ("#f6b8c4", "#c8687e", "M64 8C94 8 116 30 116 62C116 94 94 116 64 116"
                 "C34 116 12 94 12 62C12 30 34 8 64 8Z", 2.4)
    water = E("#fde7ec", 64, 62, 45, 46)
    skin, line = SKIN, BODY_LINE
    trunk = organ(skin, line, "M46 52C36 62 36 82 48 92C58 100 74 98 80 88C84 80 80 70 72 64"
                  "C66 58 58 52 52 50Z", 1.8)
    leg = tube(skin, "M56 90C64 84 74 76 82 68C86 76 86 86 84 94", 10, line)
    foot = organ(skin, line, "M78 96C80 92 88 92 90 96C90 99 84 100 80 99Z", 1.4)
    hand = tube(skin, "M52 60C56 66 60 68 64 64C66 60 66 56 64 54", 6.4, line)
    head = (organ(skin, line, "M56 18C68 18 76 26 76 37C76 48 67 55 56 55C45 55 37 47 37 36"
                  "C37 26 45 18 56 18Z", 1.8)
            + organ(skin, line, "M44 36C41 34 41 40 44 40", 1.2)
            + S(line, "M58 36C60 38 63 38 65 36", 1.4) + C("#f2a890", 62, 44, 3)
            + S(line, "M71 40C73 41 73 43 71 44", 1.2))
    baby = trunk + hand + leg + foot + head
    cord = S("#c8687e", "M70 82C78 84 86 84 94 80C98 78 100 74 102 70", 4.4) + \
        S("#e9a3b4", "M70 82C78 84 86 84 94 80C98 78 100 74 102 70", 2.4)
    placenta = organ("#d86c86", "#a8445e", "M96 50C104 52 108 62 106 72C104 80 98 82 96 78"
                     "C94 68 94 58 96 50Z", 1.6)
    return svg(womb, water, placenta, cord, baby)


def neuron():
    body, line = "#9b7ede", "#5f45a8"
    dendrites = ("M40 44L24 28M24 28L14 30M24 28L22 16M40 44L18 50M18 50L10 44M18 50L12 60"
                 "M44 58L30 76M30 76L20 78M30 76L30 88M52 38L54 18M54 18L46 10M54 18L62 10"
                 "M56 52L72 62")
    soma = organ(body, line, "M38 46C36 38 42 32 50 34C58 34 62 40 60 48C58 56 50 60 44 58C40 56 38 52 38 46Z")
    axon = "M58 52C66 58 72 66 78 74C84 82 92 90 100 96"
    sheath = "".join(G(R("#f6d676", -5, -3.4, 10, 6.8, 3.4, ' stroke="#c49a2a" stroke-width="1.4"'),
                       f"translate({x} {y}) rotate(50)")
                     for x, y in ((68, 61), (76, 71), (84, 81), (93, 90)))
    ends = "M100 96L112 98M100 96L106 108M100 96L114 90"
    buttons = "".join(C(body, x, y, 2.6, f' stroke="{line}" stroke-width="1.2"')
                      for x, y in ((112, 98), (106, 108), (114, 90)))
    return svg(S(line, dendrites + axon + ends, 5.2), S(body, dendrites + axon + ends, 3),
               sheath, soma, C("#6a4cb8", 49, 46, 5), C("#c9b8f0", 47, 44, 1.6), buttons)


def sperm():
    cells = []
    for x, y, a in ((26, 24, 28), (62, 58, 16), (30, 96, 36)):
        tail = "M-8 0C-14 -5 -19 5 -25 0C-31 -5 -36 5 -42 0C-48 -5 -53 5 -59 0"
        cell = (S("#5b86b8", tail, 4.4) + S("#9cc0e6", tail, 2.2)
                + R("#b9d2ec", -12, -3, 9, 6, 3, ' stroke="#5b86b8" stroke-width="1.4"')
                + E("#e8f1fb", 6, 0, 13, 9.4, ' stroke="#5b86b8" stroke-width="2"')
                + E("#bcd3ee", 9, 0, 7, 5.6))
        cells.append(G(cell, f"translate({x + 40} {y}) rotate({a})"))
    return svg(*cells)


def breast():
    """The chest as on a clinic's chart: the outline of each breast and its nipple, no more."""
    outline = "M30 50C26 62 32 74 45 74C55 74 61 66 61 58M98 50C102 62 96 74 83 74C73 74 67 66 67 58"
    fill = ("M30 50C26 62 32 74 45 74C55 74 61 66 61 58C56 52 44 48 30 50Z"
            "M98 50C102 62 96 74 83 74C73 74 67 66 67 58C72 52 84 48 98 50Z")
    return torso((14, 22, 100, 66), P(SKIN_SHADE, fill, ' opacity=".45"'),
                 S("#b0715a", outline, 2.4), C("#c98874", 46, 63, 3.2), C("#c98874", 82, 63, 3.2))


HIPS = ("M28 8C24 30 16 44 18 62C20 82 24 102 26 120H58C60 104 61 94 64 88C67 94 68 104 70 120H102"
        "C104 102 108 82 110 62C112 44 104 30 100 8Z")
PENIS, PENIS_LINE = "#e0727f", "#a8434f"
TESTIS, TESTIS_LINE = "#c482c0", "#84487f"
SHAFT = "M58 60C58 57 70 57 70 60V88C70 92 68 95 64 95C60 95 58 92 58 88Z"


def hips(window, *inner):
    """The lower trunk and the tops of the legs, front view, cut to the window."""
    return svg(cropped(window, organ(BODY, BODY_LINE, HIPS, LINE), *inner))


def penis():
    return hips((30, 20, 68, 92), ghost(URINE, URINE_LINE, "M64 26C72 26 78 31 78 38C78 44 72 48 64 48C56 48 50 44 50 38C50 31 56 26 64 26Z"),
                S(GREY_LINE, "M64 48V60", 2),
                ghost(TESTIS, TESTIS_LINE, "M64 80C74 80 80 86 80 94C80 102 72 106 64 106C56 106 48 102 48 94C48 86 54 80 64 80Z"),
                organ(PENIS, PENIS_LINE, SHAFT), S(PENIS_LINE, "M59 84C62 86 66 86 69 84", 1.4),
                S("#f2a3ab", "M61 63V82", 2))


def testicle():
    sac = ghost(PENIS, PENIS_LINE, "M64 74C76 74 84 82 84 92C84 102 76 108 64 108C52 108 44 102 44 92C44 82 52 74 64 74Z")
    tubes = S("#9a7fd0", "M53 86C50 74 52 60 58 50M75 86C78 74 76 60 70 50", 2)
    testes = ""
    for cx in (54, 74):
        testes += organ(TESTIS, TESTIS_LINE, f"M{cx} 82C{cx + 7} 82 {cx + 9} 88 {cx + 9} 93C{cx + 9} 99 {cx + 5} 103 {cx} 103"
                        f"C{cx - 5} 103 {cx - 9} 99 {cx - 9} 93C{cx - 9} 88 {cx - 7} 82 {cx} 82Z")
        testes += S("#dcaad8", f"M{cx - 4} 90C{cx - 2} 94 {cx + 2} 94 {cx + 4} 90M{cx - 4} 96C{cx - 2} 99 {cx + 2} 99 {cx + 4} 96", 1.2)
    return hips((30, 44, 68, 72), ghost(PENIS, PENIS_LINE, "M58 56C58 53 70 53 70 56V76H58Z"), sac, tubes, testes)


# ---- a child's body from outside, the part ringed (flat, like the Knee and Elbow cards) ----

HAIR = "#3b2a20"
# the throat seen through the cut-away neck
THROAT, THROAT_LINE = "#f08b98", "#c4566b"


def limb(colour, d, width):
    return (f'<path fill="none" stroke="{colour}" stroke-width="{width}" stroke-linecap="round" '
            f'stroke-linejoin="round" d="{d}"/>')


def ring_along(cx, cy, rx, ry, angle):
    return G(ring(0, 0, rx, ry), f"translate({cx} {cy}) rotate({angle})")


def face(cx, cy, r, skin, shade, smile=True):
    """A child's head, front view: ears, hair, eyes and (unless smile is False) a smile."""
    return (E(skin, cx - r, cy + 2, r * .22, r * .32) + E(skin, cx + r, cy + 2, r * .22, r * .32)
            + E(skin, cx, cy, r, r * 1.08)
            + P(HAIR, f"M{cx - r} {cy - 1}C{cx - r - 2} {cy - r * 1.5 - 4} {cx + r + 2} {cy - r * 1.5 - 4} {cx + r} {cy - 1}"
                f"C{cx + r * .6} {cy - r * .5} {cx - r * .2} {cy - r * .8} {cx - r} {cy - 1}Z")
            + E(HAIR, cx - r * .36, cy + r * .12, r * .1, r * .14) + E(HAIR, cx + r * .36, cy + r * .12, r * .1, r * .14)
            + C("#f39b8f", cx - r * .58, cy + r * .42, r * .13) + C("#f39b8f", cx + r * .58, cy + r * .42, r * .13)
            + (S(shade, f"M{cx - r * .26} {cy + r * .5}C{cx - r * .1} {cy + r * .66} {cx + r * .1} {cy + r * .66} {cx + r * .26} {cy + r * .5}", r * .1)
               if smile else ""))


def arm():
    skin, shade = SKIN, SKIN_SHADE
    shirt, shirt_dark = "#3aa0e0", "#2a7fba"
    down = limb(skin, "M36 64L30 92L30 108", 11) + C(skin, 30, 112, 6.4)
    raised = (limb(skin, "M70 64L90 46", 13) + limb(skin, "M90 46L106 28", 11)
              + S(shade, "M80 58L92 48", 2.4, ' opacity=".6"'))
    hand = (C(skin, 110, 22, 8) + limb(skin, "M110 18L112 6M114 19L119 9M105 17L103 7M116 24L124 20", 4.4)
            + limb(skin, "M103 26L97 22", 4.4))
    body = P(shirt, "M34 56C34 52 40 50 50 50C60 50 70 52 70 56V112C70 116 66 118 62 118H42C38 118 34 116 34 112Z")
    sleeves = (P(shirt, "M35 55C30 57 28 62 28 68L40 70L42 58Z")
               + P(shirt, "M66 54C72 52 78 54 82 60L74 70L64 62Z"))
    neck = R(skin, 45, 42, 10, 10, 3)
    return svg(down, body, sleeves, neck, S(shirt_dark, "M42 52C46 56 54 56 58 52", 3),
               face(50, 28, 16, skin, shade), raised, hand, ring_along(89, 44, 33, 13, -43))


def profile(cx, cy, r, skin, shade, smile=True):
    """A child's head seen from the side, facing right: hair, ear, eye, nose and (unless smile is
    False) a smile."""
    return (C(skin, cx, cy, r)
            + P(skin, f"M{cx + r * .8} {cy - r * .1}L{cx + r * 1.14} {cy + r * .22}L{cx + r * .86} {cy + r * .36}Z")
            + P(HAIR, f"M{cx - r} {cy + r * .2}C{cx - r * 1.2} {cy - r * 1.1} {cx + r * .4} {cy - r * 1.45} {cx + r * .95} {cy - r * .45}"
                f"C{cx + r * .4} {cy - r * .6} {cx - r * .1} {cy - r * .5} {cx - r * .3} {cy - r * .1}"
                f"C{cx - r * .5} {cy + r * .3} {cx - r * .7} {cy + r * .5} {cx - r} {cy + r * .2}Z")
            + E(shade, cx - r * .12, cy + r * .12, r * .2, r * .26)
            + E(HAIR, cx + r * .5, cy - r * .02, r * .09, r * .13)
            + C("#f39b8f", cx + r * .42, cy + r * .36, r * .13)
            + (S(shade, f"M{cx + r * .55} {cy + r * .6}C{cx + r * .68} {cy + r * .66} {cx + r * .78} {cy + r * .6} {cx + r * .84} {cy + r * .52}", r * .08)
               if smile else ""))


def knee():
    """A child side-on, marching: the front leg lifted with the thigh level, so that the knee is
    the front of the drawing, its kneecap ringed."""
    skin, shade = SKIN, SKIN_SHADE
    shirt, shirt_dark, shorts, shorts_dark, shoe = "#3aa0e0", "#2a7fba", "#f1a33b", "#d68a26", "#e24a4a"
    far_arm = limb(shade, "M58 40L70 52L80 46", 8) + C(shade, 82, 45, 4.6)
    back_leg = (limb(shade, "M50 76L49 110", 12)
                + P(shoe, "M42 108H56C62 108 66 111 67 116V120H42Z"))
    front_leg = (limb(skin, "M56 76L90 74", 14) + limb(skin, "M91 75L87 106", 12)
                 + P(shoe, "M80 104H93C99 104 103 107 104 112V116H80Z"))
    kneecap = E("#f6cfbd", 95, 73, 4.6, 6, f' stroke="{BODY_LINE}" stroke-width="1.6"')
    pants = (P(shorts, "M38 62H66C70 64 72 68 72 72V82H58L50 86L38 84Z")
             + S(shorts_dark, "M46 66V82", 2))
    body = P(shirt, "M38 38C38 34 42 32 52 32C62 32 66 34 66 38V66H38Z")
    near_arm = (limb(shirt, "M50 38L42 52", 10) + limb(skin, "M42 52L36 64", 8) + C(skin, 35, 67, 5))
    neck = R(skin, 47, 26, 10, 9, 3)
    return svg(far_arm, back_leg, front_leg, kneecap, pants, body, neck,
               profile(52, 18, 14, skin, shade), S(shirt_dark, "M44 34C48 36 56 36 60 34", 2.4),
               near_arm, ring(93, 74, 17))


def elbow():
    """A bent arm with its hand open, the elbow, the point where it bends, ringed."""
    skin, shade = SKIN, SKIN_SHADE
    upper = limb(shade, "M34 22L38 86", 26) + limb(skin, "M30 24L33 88", 16)
    fore = limb(skin, "M38 88L96 70", 21)
    hand = (P(skin, "M92 58C100 54 110 56 114 62C117 68 114 76 106 80L94 82Z")
            + limb(skin, "M108 60L114 38M112 64L122 44M114 70L124 56", 7)
            + limb(skin, "M102 60L104 36", 7) + limb(skin, "M96 66L86 54", 7.4)
            + S(shade, "M100 70C104 68 108 68 110 70", 1.8))
    sleeve = P("#2e9e5b", "M14 4h40l2 26c-8 6-32 6-42 0z") + P("#23804a", "M14 26c10 6 32 6 42 0v6c-10 6-32 6-42 0z")
    crease = S(shade, "M28 96c2 4 8 4 10 0", 2.5)
    return svg(upper, fore, hand, sleeve, crease, ring(34, 92, 20))


def head():
    skin, shade = SKIN, SKIN_SHADE
    shirt, shirt_dark = "#f08a3c", "#d26e22"
    shoulders = P(shirt, "M14 124C14 106 24 96 42 92L64 88L86 92C104 96 114 106 114 124Z")
    neck = P(shade, "M54 70H74V92C68 97 60 97 54 92Z")
    return svg(shoulders, S(shirt_dark, "M50 92C56 98 72 98 78 92", 4), neck,
               face(64, 50, 28, skin, shade), ring(64, 46, 42, 44))


def tongue():
    """A child putting out the tongue, the tongue ringed."""
    skin, shade = SKIN, SKIN_SHADE
    shirt, shirt_dark = "#9b6cd6", "#7e50bb"
    shoulders = P(shirt, "M14 124C14 106 24 96 42 92L64 88L86 92C104 96 114 106 114 124Z")
    neck = P(shade, "M54 70H74V92C68 97 60 97 54 92Z")
    mouth = P("#7a2a2e", "M52 64C56 62 72 62 76 64C75 70 70 73 64 73C58 73 53 70 52 64Z")
    out = P("#f0607a", "M55 66C58 64 70 64 73 66V78C73 85 69 89 64 89C59 89 55 85 55 78Z")
    groove = S("#c8405a", "M64 68V82", 1.8)
    lip = S(shade, "M50 63C56 60 72 60 78 63", 2.6)
    return svg(shoulders, S(shirt_dark, "M50 92C56 98 72 98 78 92", 4), neck,
               face(64, 46, 28, skin, shade, smile=False), mouth, out, groove, lip, ring(64, 74, 20, 20))


def throat():
    """A child side-on saying "ahh", mouth wide open, the neck cut away to show the throat: the
    pipe from the back of the mouth down into the chest, ringed."""
    skin, shade = SKIN, SKIN_SHADE
    shirt, shirt_dark = "#5cb85c", "#449d44"
    shoulders = P(shirt, "M22 124C22 106 30 98 44 96H76C92 98 100 108 100 124Z")
    neck = P(skin, "M48 64H80C80 78 82 90 84 100H50C50 88 49 76 48 64Z")
    head = P(skin, "M58 8C80 8 94 22 96 40L104 50C105 52 104 54 102 54H98L98 60C98 64 98 70 94 74"
             "C88 78 80 78 72 76C62 80 50 78 42 70C30 64 24 50 26 36C28 18 40 8 58 8Z")
    hair = P(HAIR, "M28 38C24 20 38 6 58 6C76 6 90 14 94 28C82 20 70 18 60 20C52 30 46 36 46 46"
             "C40 42 34 40 28 38Z")
    ear = E(shade, 50, 44, 6, 8) + E(skin, 51, 44, 4, 6)
    eye = E(HAIR, 84, 36, 2.6, 3.4)
    cut = organ("#f9d9d4", tint(THROAT_LINE, .3),
                "M90 56C78 55 68 62 66 72L64 104H84C82 94 81 84 81 78C81 72 85 68 92 68Z", 1.6)
    pipe = tube(THROAT, "M92 62C82 62 74 68 73 78V108", 10, THROAT_LINE)
    mouth = E("#7a2a2e", 95, 62, 5.4, 7) + E("#f0607a", 95, 66.5, 3.6, 2.4)
    return svg(shoulders, S(shirt_dark, "M50 98C60 102 74 102 84 98", 3), neck, head, hair, ear, eye,
               cut, pipe, mouth, ring(74, 88, 16, 19))


def buttocks():
    """A child from behind, in shorts, with the bottom ringed."""
    skin, shade = SKIN, SKIN_SHADE
    shorts, shorts_dark = "#f1a33b", "#d68a26"
    legs = limb(skin, "M47 70L46 110", 20) + limb(skin, "M81 70L82 110", 20)
    calves = S(shade, "M40 84C40 92 42 98 44 102M88 84C88 92 86 98 84 102", 2.4, ' opacity=".6"')
    shoes = (P("#e24a4a", "M34 116C34 110 39 106 46 106C53 106 58 110 58 116V120C58 122 56 123 54 123H38"
               "C36 123 34 122 34 120Z")
             + P("#e24a4a", "M70 116C70 110 75 106 82 106C89 106 94 110 94 116V120C94 122 92 123 90 123H74"
                 "C72 123 70 122 70 120Z")
             + S("#ffffff", "M40 112H52M76 112H88", 2.4))
    pants = P(shorts, "M30 30H98C104 44 106 62 102 80C92 82 76 82 68 80L64 74L60 80C52 82 36 82 26 80"
              "C22 62 24 44 30 30Z")
    seam = (S(shorts_dark, "M64 33V72", 2.6)
            + S(shorts_dark, "M34 66C40 74 54 74 61 68M94 66C88 74 74 74 67 68", 2.6)
            + R(shorts_dark, 29, 30, 70, 5, 1))
    shirt = (P("#3aa0e0", "M34 4H94C98 12 101 22 102 32C90 35 38 35 26 32C27 22 30 12 34 4Z")
             + S("#2a7fba", "M28 28C44 31 84 31 100 28", 2.4))
    return svg(legs, calves, shoes, pants, seam, shirt, ring(64, 54, 42, 26))


def skin():
    """A forearm under a magnifying glass: in the lens the skin's fine lines, pores and hairs."""
    tone, shade = SKIN, SKIN_SHADE
    forearm = limb(tone, "M16 100L112 68", 30)
    sleeve = G(R("#8e6cc8", -10, -19, 20, 38, 5) + R("#7353ad", 4, -19, 6, 38, 3),
               "translate(14 104) rotate(-18)")
    lens_at, r = (62, 58), 30
    clip = f'<clipPath id="lens"><circle cx="{lens_at[0]}" cy="{lens_at[1]}" r="{r}"/></clipPath>'
    lines = "".join(f"M{x} 20L{x + 40} 100" for x in range(14, 110, 9))
    lines += "".join(f"M{x} 20L{x - 40} 100" for x in range(20, 120, 9))
    pores = "".join(C(shade, x, y, 1.3) for x, y in ((52, 44), (70, 50), (58, 66), (76, 70), (46, 60),
                                                      (64, 36), (82, 56)))
    hairs = S("#8a5a44", "M50 50C52 44 56 42 58 40M72 64C76 60 80 60 84 58M56 76C58 72 62 70 64 68", 1.6)
    inside = G(C("#f6cdb8", lens_at[0], lens_at[1], r) + S("#e2ab92", lines, .9) + pores + hairs,
               extra=' clip-path="url(#lens)"')
    rim = C("none", lens_at[0], lens_at[1], r, ' stroke="#5b6b7c" stroke-width="6"')
    handle = limb("#5b6b7c", "M84 80L102 98", 7) + limb("#3d4a57", "M92 88L110 106", 11)
    glare = S("#ffffff", "M44 40C48 36 52 34 56 33", 3, ' opacity=".8"')
    fist = G(R(tone, -10, -12, 22, 24, 9) + S(shade, "M4 -8V8M-2 -9V9", 1.8), "translate(114 67) rotate(-18)")
    return svg(clip, sleeve, forearm, fist, handle, inside, rim, glare)


# ---- colour emoji that need only a new frame ------------------------------------------------

ICONSETS = os.path.join(HERE, "..", "..", ".cache", "node_modules", "@iconify-json")
NOTES = {
    "fluent-emoji-flat": "<!-- Fluent Emoji Flat, (c) Microsoft Corporation, MIT licence -->",
    "noto": "<!-- Noto Emoji, (c) Google Inc., Apache License 2.0; recoloured to the cards' skin -->",
}


def emoji(name, iconset="fluent-emoji-flat", colours=None):
    """A colour emoji picture from the fetched icon set, on the 128 grid, for cards whose emoji
    sits too small or too close to the edge of its own box; colours maps its fills to ours."""
    with open(os.path.join(ICONSETS, iconset, "icons.json"), encoding="utf-8") as f:
        data = json.load(f)
    while name not in data["icons"]:
        name = data["aliases"][name]["parent"]
    icon = data["icons"][name]
    size = icon.get("width", data.get("width", 16))
    body = icon["body"]
    for old, new in (colours or {}).items():
        body = re.sub(re.escape(old), new, body, flags=re.IGNORECASE)
    return svg(NOTES[iconset], G(body, f"scale({128 / size:g})"))


def nose():
    return emoji("nose-medium-light")


def foot():
    """Noto's foot, which shows the toes and the arch, in the skin of the other cards."""
    return emoji("foot-medium-light-skin-tone", "noto",
                 {"#e0bb95": SKIN, "#d19661": SKIN_SHADE, "#8d542e": BODY_LINE})


def eye():
    return emoji("eye")


CARDS = {
    "bladder": bladder, "gallbladder": gallbladder, "heart": heart, "intestine": intestine,
    "kidneys": kidneys, "liver": liver, "lungs": lungs, "pancreas": pancreas, "spleen": spleen,
    "stomach": stomach, "uterus": uterus,
    "skull": skull, "rib-cage": rib_cage, "pelvis": pelvis, "spine": spine, "joint": joint,
    "thyroid": thyroid, "brain": brain, "fetus": fetus, "neuron": neuron, "sperm": sperm,
    "breast": breast, "penis": penis, "testicle": testicle,
    "nose": nose, "foot": foot, "eye": eye,
    "tongue": tongue, "arm": arm, "knee": knee, "elbow": elbow, "head": head, "throat": throat, "buttocks": buttocks, "skin": skin,
}


# ---- fitting to the frame -----------------------------------------------------------------

def drawn_box(text):
    """(left, top, width, height) of what the SVG draws, in its 128-unit grid."""
    scale, pad = 5, 128
    with tempfile.TemporaryDirectory(prefix="body-") as tmp:
        src, png = os.path.join(tmp, "in.svg"), os.path.join(tmp, "out.png")
        with open(src, "w", encoding="utf-8") as f:
            f.write(text.replace('viewBox="0 0 128 128"',
                                 'viewBox="%d %d %d %d" width="%d" height="%d"'
                                 % (-pad, -pad, 128 + 2 * pad, 128 + 2 * pad,
                                    (128 + 2 * pad) * scale, (128 + 2 * pad) * scale), 1))
        subprocess.run(["rsvg-convert", "-o", png, src], check=True)
        box = subprocess.run(["convert", png, "-alpha", "extract", "-threshold", "0",
                              "-format", "%@", "info:"],
                             check=True, stdout=subprocess.PIPE).stdout.decode()
    size, x, y = box.replace("+", " ").split()
    w, h = (int(v) for v in size.split("x"))
    return int(x) / scale - pad, int(y) / scale - pad, w / scale, h / scale


def fitted(text):
    x, y, w, h = drawn_box(text)
    side = max(w, h) / FILL
    left, top = x + w / 2 - side / 2, y + h / 2 - side / 2
    return text.replace('viewBox="0 0 128 128"',
                        f'viewBox="{left:.2f} {top:.2f} {side:.2f} {side:.2f}"', 1)


# drawn by hand in the 128 grid; only their frame is set here, like the others'
KEPT = ("abs", "back", "navel", "neck")


def refitted(slug):
    with open(os.path.join(HERE, slug + ".svg"), encoding="utf-8") as f:
        text = f.read()
    return fitted(re.sub(r'viewBox="[^"]*"', 'viewBox="0 0 128 128"', text, count=1))


def main(argv):
    for slug in argv[1:] or sorted(set(CARDS) | set(KEPT)):
        text = refitted(slug) if slug in KEPT else fitted(CARDS[slug]())
        with open(os.path.join(HERE, slug + ".svg"), "w", encoding="utf-8") as f:
            f.write(text)


if __name__ == "__main__":
    main(sys.argv)
