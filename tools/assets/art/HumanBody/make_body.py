#!/usr/bin/python3
"""Draw the HumanBody cards as one chart: organs in colour inside a simple body outline, bones
in ivory, and parts of a child's body with the part ringed, all in the same flat style.

    make_body.py [SLUG ...]      (all when none)

Drawn on a 128x128 grid. Each picture is then measured with rsvg-convert and ImageMagick and its
viewBox set so that the drawing fills 224 of the card's 256 pixels along its longer side, centred,
as the colour emoji cards do. Each SVG is written next to this script as <slug>.svg; a rerun
writes the same bytes.
"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from svgshapes import C, E, G, P, R, S  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))

# the share of the frame the drawing fills along its longer side (224 of 256 px)
FILL = 0.875

# body outline: a pale skin with a soft brown line
BODY, BODY_LINE = "#fde4d5", "#dca48c"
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


def ghost(fill, line, d):
    """A neighbouring organ, faded into the skin, for where the card's organ sits."""
    return organ(tint(fill, .72), tint(line, .6), d, 1.4)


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
         "C21 110 22 115 24 120C50 123 78 123 104 120C106 115 107 110 106 103C104 93 102 83 104 73"
         "C106 63 112 57 112 45C112 34 107 28 97 26C87 24 76 23 74 18V9Z")


def torso(*inner):
    """The trunk from the neck to the hips, front view, with the organs drawn inside."""
    return svg(organ(BODY, BODY_LINE, TORSO, LINE), *inner)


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
                + S(tint(URINE_LINE, .6), URETERS, 1.6))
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
    return torso(lungs_parts())


def heart():
    return torso(lungs_parts(False), heart_parts())


def liver():
    shine = S("#c9695c", "M32 62C40 59 52 59 62 60", 2.4)
    ligament = S(LIVER_LINE, "M58 57C56 64 54 70 50 76", 1.4)
    return torso(ghost(STOMACH, STOMACH_LINE, STOMACH_D), organ(LIVER, LIVER_LINE, LIVER_D),
                 shine, ligament)


def gallbladder():
    duct = tube(GALL, "M47 76C50 72 56 70 60 72C63 74 64 80 64 86", 2, GALL_LINE)
    shine = S("#9ad190", "M44 80C43 83 43 85 44 86", 1.8)
    return torso(ghost(LIVER, LIVER_LINE, LIVER_D),
                 grown(duct + organ(GALL, GALL_LINE, GALL_D) + shine, 1.35, 50, 80))


def stomach():
    gullet = tube(STOMACH, "M64 24V44C64 49 66 53 68 56", 4.4, STOMACH_LINE)
    folds = S(STOMACH_LINE, "M70 62C78 62 86 66 88 74M66 84C74 84 82 80 86 76", 1.3)
    shine = S("#f8c3bb", "M80 57C88 60 92 66 92 72", 2.4)
    return torso(gullet, organ(STOMACH, STOMACH_LINE, STOMACH_D), folds, shine)


def pancreas():
    lobes = "".join(C("#f8cf82", x, y, 1.4) for x, y in ((48, 85), (56, 85), (64, 83), (72, 81),
                                                        (80, 78), (87, 76)))
    duct = S(PANCREAS_LINE, "M46 86C60 86 74 82 90 75", 1.2)
    return torso(ghost(STOMACH, STOMACH_LINE, STOMACH_D),
                 grown(organ(PANCREAS, PANCREAS_LINE, PANCREAS_D) + lobes + duct, 1.2, 66, 82))


def spleen():
    shine = S("#c07fbd", "M92 60C96 64 98 70 97 76", 2.4)
    notch = S(SPLEEN_LINE, "M85 70C87 72 88 75 87 78", 1.4)
    return torso(ghost(STOMACH, STOMACH_LINE, STOMACH_D),
                 grown(organ(SPLEEN, SPLEEN_LINE, SPLEEN_D) + shine + notch, 1.2, 91, 71))


def kidneys():
    return torso(kidneys_parts(), bladder_parts(False))


def bladder():
    return torso(kidneys_parts(False), bladder_parts())


def uterus():
    tubes = S(UTERUS_LINE, "M53 91C48 87 44 87 41 92M75 91C80 87 84 87 87 92", 4.2)
    tubes += S(UTERUS, "M53 91C48 87 44 87 41 92M75 91C80 87 84 87 87 92", 2)
    fringe = S(UTERUS_LINE, "M41 92l-3 3M41 92l-4 0M41 92l-2 4M87 92l3 3M87 92l4 0M87 92l2 4", 1.4)
    ovaries = E(OVARY, 45, 99, 5, 3.6, f' stroke="{OVARY_LINE}" stroke-width="1.6"') \
        + E(OVARY, 83, 99, 5, 3.6, f' stroke="{OVARY_LINE}" stroke-width="1.6"')
    inside = P("#f6a9b8", "M58 92H70C70 98 67 102 64 103C61 102 58 98 58 92Z")
    return torso(grown(tubes + fringe + ovaries + organ(UTERUS, UTERUS_LINE, UTERUS_D) + inside,
                       1.3, 64, 112))


def intestine():
    small = S(GUT_LINE, SMALL_GUT, 6.4) + S("#f4b39a", SMALL_GUT, 4)
    large = S(GUT_LINE, COLON, 10.4) + S(GUT, COLON, 8)
    pouches = S(GUT_LINE, "M35 86h6M35 96h6M35 104h6M52 72v6M64 72v6M76 72v6M87 86h6M87 96h6", 1.3)
    return torso(small, large, pouches)


CARDS = {
    "bladder": bladder, "gallbladder": gallbladder, "heart": heart, "intestine": intestine,
    "kidneys": kidneys, "liver": liver, "lungs": lungs, "pancreas": pancreas, "spleen": spleen,
    "stomach": stomach, "uterus": uterus,
}


# ---- fitting to the frame -----------------------------------------------------------------

def drawn_box(text):
    """(left, top, width, height) of what the SVG draws, in its 128-unit grid."""
    scale = 8
    with tempfile.TemporaryDirectory(prefix="body-") as tmp:
        src, png = os.path.join(tmp, "in.svg"), os.path.join(tmp, "out.png")
        with open(src, "w", encoding="utf-8") as f:
            f.write(text.replace('viewBox="0 0 128 128"',
                                 'viewBox="-32 -32 192 192" width="%d" height="%d"'
                                 % (192 * scale, 192 * scale), 1))
        subprocess.run(["rsvg-convert", "-o", png, src], check=True)
        box = subprocess.run(["convert", png, "-alpha", "extract", "-threshold", "0",
                              "-format", "%@", "info:"],
                             check=True, stdout=subprocess.PIPE).stdout.decode()
    size, x, y = box.replace("+", " ").split()
    w, h = (int(v) for v in size.split("x"))
    return int(x) / scale - 32, int(y) / scale - 32, w / scale, h / scale


def fitted(text):
    x, y, w, h = drawn_box(text)
    side = max(w, h) / FILL
    left, top = x + w / 2 - side / 2, y + h / 2 - side / 2
    return text.replace('viewBox="0 0 128 128"',
                        f'viewBox="{left:.2f} {top:.2f} {side:.2f} {side:.2f}"', 1)


def main(argv):
    for slug in argv[1:] or sorted(CARDS):
        with open(os.path.join(HERE, slug + ".svg"), "w", encoding="utf-8") as f:
            f.write(fitted(CARDS[slug]()))


if __name__ == "__main__":
    main(sys.argv)
