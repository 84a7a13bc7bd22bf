#!/usr/bin/env python3
"""What a screen shows, from the app's own `dump` of it, as the list of things bare_sdl draws:

    clear RRGGBB                              the background behind everything
    scroller X Y W H                          the scrolling grid's visible area (its viewport)
    fill LAYER X Y W H RRGGBBAA               a plain box
    picture LAYER X Y W H PATH                a picture (a resource path without .png) at that size
    text LAYER X Y W H PX BOLD RRGGBBAA TEXT  a text of PX pixels, its lines wrapped to the box's
                                              width and centred in it

LAYER is `grid` for what lies in the scroller (it moves when the grid scrolls, and shows only
inside it) and `screen` for the rest. Everything active and not covered is listed, also what lies
outside the screen or the scroller: bare_sdl draws, and decodes, only what can be seen.

    draw_list.py DUMP_REPLY_FILE [LINE]   (LINE: which line of the file holds the dump, the last by default)"""
import json
import sys


def colour(text):
    return text.lstrip("#")


def sizes(objects, found):
    """The pixel size of each text box's size, from the texts the dump measured: a text outside the
    screen is measured by nobody, and takes the size of one in a box like its own."""
    for o in objects:
        if "text_px" in o:
            found.setdefault((o["rect"][2], o["rect"][3]), o["text_px"])
        sizes(o["children"], found)
    return found


def walk(objects, layer, out, px_of):
    for o in objects:
        if not o.get("active") or o.get("covered"):
            continue
        here = layer
        if "ScrollRect" in o["components"]:
            x, y, w, h = o["rect"]
            out.append("scroller %g %g %g %g" % (x, y, w, h))
            here = "grid"
        box = "%g %g %g %g" % tuple(o["rect"])
        if "fill" in o:
            out.append("fill %s %s %s" % (here, box, colour(o["fill"])))
        if "sprite" in o:
            out.append("picture %s %s %s" % (here, box, o["sprite"]))
        if o.get("text") and "Text" in o["components"]:
            px = o.get("text_px", px_of.get((o["rect"][2], o["rect"][3]), 28))
            out.append("text %s %s %g %d %s %s" % (here, box, px, 1 if o.get("bold", True) else 0,
                                                   colour(o.get("text_color", "#3A3350FF")),
                                                   o["text"].replace("\n", " ")))
        walk(o["children"], here, out, px_of)


def draw_list(dump):
    out = []
    background = next((o.get("background") for o in dump["objects"][0]["children"] if "background" in o), "#FFFFFF")
    out.append("clear %s" % colour(background)[:6])
    walk(dump["objects"], "screen", out, sizes(dump["objects"], {}))
    return out


def main():
    lines = open(sys.argv[1]).read().splitlines()
    replies = [json.loads(line) for line in lines if line.startswith("{")]
    dumps = [r for r in replies if "objects" in r]
    dump = dumps[int(sys.argv[2])] if len(sys.argv) > 2 else dumps[-1]
    print("\n".join(draw_list(dump)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
