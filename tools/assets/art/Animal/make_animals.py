#!/usr/bin/python3
"""Draw the Animal cards that the colour emoji have no whole picture for.

    make_animals.py [SLUG ...]      (all when none)

Flat shapes in the style of the colour emoji, on a 128x128 grid with the drawing inside the
same 8-unit margin as the emoji; each SVG is written next to this script as <slug>.svg.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from fluentparts import fluent  # noqa: E402
from svgshapes import C, E, G, P, S, write_cards  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))


def svg(comment, *parts):
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 128 128">\n'
            "<!-- %s -->\n%s\n</svg>\n" % (comment, "\n".join(parts)))


def ray():
    # seen from above, gliding: two wide wings, the horn-like fins at the front, a thin tail
    top, ridge, spot, belly = "#3f74a3", "#5a8fbf", "#8fbbe0", "#e3eef6"
    half = ("M64 38C61 34 58 29 53 26C50 31 50 37 52 42C40 42 22 44 8 58C20 66 32 74 44 82"
            "C50 90 57 95 64 95")
    outline = half + "C71 95 78 90 84 82C96 74 108 66 120 58C106 44 88 42 76 42C78 37 78 31 75 26C70 29 67 34 64 38z"
    under = P(belly, "M8 58C22 70 34 78 46 86C52 93 58 97 64 97C70 97 76 93 82 86C94 78 106 70 120 58"
                     "C108 68 96 76 84 82C78 90 71 95 64 95C57 95 50 90 44 82C32 76 20 68 8 58z")
    tail = S("#2f5c86", "M64 94C66 104 72 112 82 120", 3.2)
    body = P(top, outline) + P(ridge, "M64 44C72 46 76 58 74 72C72 82 68 88 64 90C60 88 56 82 54 72C52 58 56 46 64 44z")
    spots = "".join(C(spot, x, y, r) for x, y, r in ((36, 58, 3), (28, 62, 2.2), (44, 66, 2.4),
                                                     (92, 58, 3), (100, 62, 2.2), (84, 66, 2.4)))
    eyes = (C("#ffffff", 55, 45, 4) + C("#1d2b3a", 55.6, 45.4, 2.3) + C("#ffffff", 56.4, 44.4, .8)
            + C("#ffffff", 73, 45, 4) + C("#1d2b3a", 72.4, 45.4, 2.3) + C("#ffffff", 73.2, 44.4, .8))
    return svg("ray: a blue manta ray seen from above, wings spread, with a thin tail",
               tail, under, body, spots, eyes)


def hen():
    # the whole bird standing side on, head to the left
    body, breast, wing, tail, dark = "#c8743a", "#e09a5e", "#a85a28", "#7a3e1c", "#5c2e14"
    red, beak, leg = "#e5332a", "#f6b73c", "#f0a030"
    tail_feathers = (P(tail, "M88 66C92 44 100 28 114 18C118 30 120 48 112 66z")
                     + P(dark, "M96 66C100 50 106 38 120 34C122 48 118 60 110 70z")
                     + P("#8e4a22", "M86 62C88 46 94 34 104 24C108 36 108 50 102 64z"))
    legs = (S(leg, "M56 98v16M52 120l4-6l5 6M70 98v16M66 120l4-6l5 6", 3.4)
            + S(leg, "M56 114l-6 2M70 114l-6 2", 3))
    torso = (P(body, "M24 56C24 44 32 36 42 36C50 36 54 42 56 50C62 52 80 52 92 58C104 64 108 78 100 90"
                     "C92 102 76 106 62 104C42 102 26 90 24 72z")
             + P(breast, "M24 60C24 78 34 94 50 100C42 90 38 78 40 66C38 60 30 58 24 60z"))
    feathers = (P(wing, "M52 70C60 62 80 62 92 72C92 84 82 92 70 92C60 92 52 84 52 70z")
                + S(dark, "M62 80c6 2 14 2 22 0M60 72c8-2 18-2 26 2", 2))
    head = (C(body, 40, 42, 16) + E(body, 36, 54, 12, 9)
            + P(red, "M30 30c-2-6 2-10 6-8c0-6 6-8 9-4c2-5 9-4 9 2c4 0 6 4 3 8c-8-2-18-2-27 2z")
            + P(beak, "M25 40l-11 5l11 4z") + P("#d99424", "M14 45l11 4l0-3z")
            + P(red, "M26 50c-2 6 0 11 4 11c4 0 5-5 3-10z")
            + C("#2a1a10", 33, 40, 2.8) + C("#ffffff", 34, 39, 1))
    return svg("hen: a whole brown hen standing side on, with a red comb and yellow feet",
               tail_feathers, legs, torso, feathers, head)


def anteater():
    # side on, walking to the right: the long thin snout, the black-and-white shoulder stripe,
    # and the big bushy tail carried low behind like a long flag of coarse hair (not raised and
    # curled like a squirrel's)
    fur, dark, pale, tail_fur, tail_tip = "#9c8670", "#6f5c4a", "#efe6da", "#7e6a57", "#5d4c3d"
    tail = (P(tail_fur, "M46 66C34 60 18 60 8 66C2 70 0 78 2 86L4 102L9 95L12 104L17 96L21 104L25 96"
                        "L29 102L32 94L36 96C40 92 44 88 46 82Z")
            + S(tail_tip, "M40 68C28 66 16 68 8 74M40 76C28 74 18 78 10 86M40 84C30 84 22 88 16 96", 2))
    far_legs = (P(dark, "M50 84H60L58 110C58 113 56 114 54 114H48C46 114 46 112 48 110Z")
                + P(dark, "M84 84H94L96 110C96 113 94 114 92 114H86C84 114 84 112 86 110Z"))
    body = P(fur, "M38 80C36 64 50 54 70 54C84 54 94 56 100 62C104 66 104 74 100 80"
                  "C94 90 80 94 64 94C50 94 40 90 38 80Z")
    stripe = (P("#2b2521", "M66 55C76 60 88 72 94 86L86 90C80 78 72 68 60 62Z")
              + P(pale, "M60 62C72 68 80 78 86 90L80 92C74 82 66 74 56 68Z"))
    head = P(fur, "M94 60C100 56 106 58 110 62L126 76C127 78 126 79 124 79L108 76C102 75 96 72 94 68Z")
    near_legs = (P(fur, "M44 84H56L56 112C56 115 54 116 52 116H42C40 116 40 114 42 112L46 108Z")
                 + P(fur, "M80 86H92L94 112C94 115 92 116 90 116H82C80 116 80 114 82 112Z")
                 + S("#3d3530", "M42 114l2-3M46 114l2-3M82 114l2-3M86 114l2-3", 1.6))
    face = C("#2b2521", 104, 63, 1.8) + E(dark, 98, 58, 3, 2.4) + C("#2b2521", 125.5, 77.4, 1.2)
    return svg("anteater: a grey-brown anteater side on, with a long thin snout, a black and white "
               "shoulder stripe and a big bushy tail carried low", tail, far_legs, body, stripe, near_legs, head, face)


def macaw():
    # a scarlet macaw perched side on: red head and body, a yellow and blue wing, a long red and
    # blue tail hanging down, a white face and a pale hooked beak
    red, red_dark, yellow, blue, blue_dark = "#e3262f", "#b5141d", "#ffc531", "#1f7fd8", "#15569a"
    branch = S("#8a5a32", "M16 82H112", 7) + S("#a8723f", "M20 80H108", 2)
    tail = (P(red_dark, "M70 74C72 90 76 106 84 124L90 122C86 104 82 88 82 72Z")
            + P(blue, "M76 74C80 90 86 104 96 120L101 116C94 102 90 88 88 72Z"))
    body = P(red, "M44 40C44 26 54 18 64 18C76 18 84 28 84 42C84 58 86 70 78 80"
                  "C70 88 56 86 50 76C44 66 44 54 44 40Z")
    wing = (P(yellow, "M60 42C70 38 82 42 86 52C90 62 88 74 82 82L70 78C64 68 60 56 60 42Z")
            + P("#2ea34a", "M64 58C72 58 80 62 86 68L84 76C76 72 70 68 66 64Z")
            + P(blue, "M68 66C76 68 84 74 86 82C88 90 86 98 82 104C76 96 70 86 68 76Z")
            + S(blue_dark, "M72 76C76 82 80 90 82 98", 2))
    face = (P("#fbf3ea", "M48 30C52 24 60 24 62 30C64 36 60 42 54 42C50 42 47 36 48 30Z")
            + S("#d9c7b5", "M51 33h6M52 37h5", 1))
    beak = (P("#f1e6d2", "M50 30C42 28 34 32 32 40C31 46 34 52 38 52C38 46 42 42 48 42Z")
            + P("#2b2521", "M38 52C38 46 42 42 48 42L50 46C46 46 42 48 38 52Z"))
    eye = C("#ffffff", 56, 31, 3.2) + C("#1d1d1d", 56, 31, 1.9) + C("#ffffff", 56.8, 30.2, .6)
    feet = S("#5b5b5b", "M56 84v4M64 85v3", 4)
    return svg("macaw: a scarlet macaw perched side on, red with a yellow and blue wing and a long "
               "red and blue tail", tail, branch, body, wing, feet, face, beak, eye)


def swan():
    # the swan of the colour emoji on water: its white made a pale cream so it stands out on a
    # white card, and ripples under it
    bird = fluent("swan")
    for old, new in (("#9b9b9b", "#b9c3cc"), ("#fff", "#f8f4ea")):
        bird = bird.replace(f'fill="{old}"', f'fill="{new}"')
    water = (P("#8fd0f2", "M-2 28.5C2 27 5 30 9 28.5C13 27 16 30 20 28.5C24 27 27 30 31 28.5C33 27.8 34 28 34 28.5"
                          "V33H-2Z")
             + S("#3d9fd8", "M0 29C3 27.8 5.5 30.2 9 29C12.5 27.8 15 30.2 18 29C21 27.8 24 30.2 27 29"
                            "C29.5 28 31 29.5 32 29", .8))
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="-2 0 36 34">\n'
            "<!-- swan: the Fluent Emoji Flat swan (MIT, Copyright (c) Microsoft Corporation), "
            "recoloured, on water drawn for this app -->\n%s\n</svg>\n" % (G(bird) + water))


CARDS = {"anteater": anteater, "hen": hen, "macaw": macaw, "ray": ray, "swan": swan}


def main(argv):
    write_cards(CARDS, argv, HERE)


if __name__ == "__main__":
    main(sys.argv)
