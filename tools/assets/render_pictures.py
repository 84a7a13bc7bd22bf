#!/usr/bin/python3
"""Render the card pictures listed in cards.tsv to resources/Flashcards/<Folder>/<slug>.png.

    render_pictures.py [--allow-missing] [-j N] [FOLDER ...]

The picture column of each row says where the drawing comes from:
    <set>:<icon>            an icon from an icon set fetched by fetch_icons.sh
    <set>:<icon>#RRGGBB     a monochrome icon filled with that colour
    own:<Folder>/<slug>.svg a drawing of our own under tools/assets/art/

Every picture becomes a 256x256 PNG with transparency. Whatever its source's own margins, the
drawn area (its non-transparent pixels) is centred and scaled, aspect kept, until its longer side
is FITTED px, so every card has the same padding as the emoji pictures; then it is optimised with pngquant (falling back to lossless when pngquant cannot
reach its quality floor) and optipng. The same table always gives the same bytes.

A card whose picture is empty or cannot be resolved is an error that names the card, and
nothing is written; with --allow-missing such cards are skipped with a warning instead.
"""
import argparse
import concurrent.futures
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
TABLE = os.path.join(HERE, "cards.tsv")
ICONSETS = os.path.join(HERE, ".cache", "node_modules", "@iconify-json")
ART = os.path.join(HERE, "art")
OUT = os.path.join(ROOT, "resources", "Flashcards")
SIZE = 256
FITTED = 224      # the longer side of every picture's drawn area: 16 px of padding either side
MEASURE = 1024    # the drawn area is measured on a render this large, to a quarter of a pixel

SVG_NS = "http://www.w3.org/2000/svg"
XLINK_NS = "http://www.w3.org/1999/xlink"


class PictureError(Exception):
    pass


def read_cards(path=TABLE):
    """Rows of the card table as dicts, in catalogue order."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    header = None
    cards = []
    for n, line in enumerate(lines, 1):
        if not line.strip() or line.startswith("#"):
            continue
        cells = line.split("\t")
        if header is None:
            header = cells
            continue
        if len(cells) != len(header):
            raise SystemExit(f"{path}:{n}: expected {len(header)} columns, found {len(cells)}")
        row = dict(zip(header, cells))
        row["line"] = n
        cards.append(row)
    if header is None:
        raise SystemExit(f"{path}: no header row")
    return cards


def card_name(card):
    return f"{card['folder']}/{card['slug']} ({card['word']!r}, line {card['line']})"


class IconSets:
    """Loads icon sets lazily and resolves icon names (following aliases) to SVG parts."""

    def __init__(self, root=ICONSETS):
        self.root = root
        self.sets = {}

    def get(self, prefix):
        if prefix not in self.sets:
            path = os.path.join(self.root, prefix, "icons.json")
            if not re.fullmatch(r"[a-z0-9-]+", prefix) or not os.path.isfile(path):
                raise PictureError(f"unknown icon set {prefix!r} (run tools/assets/fetch_icons.sh?)")
            with open(path, encoding="utf-8") as f:
                self.sets[prefix] = json.load(f)
        return self.sets[prefix]

    def resolve(self, prefix, name):
        """(body, left, top, width, height, hflip, vflip, quarter_turns) of one icon."""
        data = self.get(prefix)
        icons = data.get("icons", {})
        aliases = data.get("aliases", {})
        hflip = vflip = False
        rotate = 0
        props = {}
        seen = set()
        current = name
        while current not in icons:
            alias = aliases.get(current)
            if alias is None or current in seen:
                raise PictureError(f"no icon {name!r} in {prefix}")
            seen.add(current)
            hflip ^= bool(alias.get("hFlip", False))
            vflip ^= bool(alias.get("vFlip", False))
            rotate += int(alias.get("rotate", 0))
            for key in ("left", "top", "width", "height"):
                if key in alias and key not in props:
                    props[key] = alias[key]
            current = alias["parent"]
        icon = icons[current]
        hflip ^= bool(icon.get("hFlip", False))
        vflip ^= bool(icon.get("vFlip", False))
        rotate += int(icon.get("rotate", 0))

        def dim(key, default):
            return props.get(key, icon.get(key, data.get(key, default)))

        return (icon["body"], dim("left", 0), dim("top", 0), dim("width", 16), dim("height", 16),
                hflip, vflip, rotate % 4)


def num(x):
    """Compact, stable text for a number in SVG attributes."""
    return ("%.6f" % x).rstrip("0").rstrip(".") if isinstance(x, float) else str(x)


def icon_svg(parts, tint):
    body, left, top, width, height, hflip, vflip, turns = parts
    if tint:
        if "currentColor" in body:
            body = body.replace("currentColor", tint)
        else:
            body = f'<g fill="{tint}">{body}</g>'
    # Flips and quarter turns about the centre of the icon's own box.
    transforms = []
    cx, cy = left + width / 2, top + height / 2
    if turns:
        transforms.append(f"rotate({turns * 90} {num(cx)} {num(cy)})")
        if turns % 2:
            width, height = height, width
            left, top = cx - width / 2, cy - height / 2
    if hflip or vflip:
        sx, sy = (-1 if hflip else 1), (-1 if vflip else 1)
        transforms.append(f"translate({num(cx)} {num(cy)}) scale({sx} {sy}) "
                          f"translate({num(-cx)} {num(-cy)})")
    if transforms:
        body = f'<g transform="{" ".join(reversed(transforms))}">{body}</g>'
    return wrap(f'<svg x="0" y="0" width="{SIZE}" height="{SIZE}" '
                f'viewBox="{num(left)} {num(top)} {num(width)} {num(height)}" '
                f'preserveAspectRatio="xMidYMid meet">{body}</svg>')


def own_svg(path):
    """Our own drawing, nested in the square frame so any viewBox is fitted and centred."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    text = re.sub(r"<\?xml[^>]*\?>", "", text)
    text = re.sub(r"<!DOCTYPE[^>]*>", "", text)
    m = re.search(r"<svg\b([^>]*)>", text)
    if not m:
        raise PictureError(f"{path}: no <svg> element")
    attrs = m.group(1)
    width = re.search(r'\swidth="([\d.]+)(px)?"', attrs)
    height = re.search(r'\sheight="([\d.]+)(px)?"', attrs)
    if not re.search(r"\sviewBox=", attrs):
        if not (width and height):
            raise PictureError(f"{path}: needs a viewBox or a width and height in px")
        attrs += f' viewBox="0 0 {width.group(1)} {height.group(1)}"'
    attrs = re.sub(r'\s(width|height|x|y|preserveAspectRatio)="[^"]*"', "", attrs)
    root = (f'<svg{attrs} x="0" y="0" width="{SIZE}" height="{SIZE}" '
            f'preserveAspectRatio="xMidYMid meet">')
    return wrap(text[:m.start()].strip() + root + text[m.end():])


def wrap(inner):
    return (f'<svg xmlns="{SVG_NS}" xmlns:xlink="{XLINK_NS}" width="{SIZE}" height="{SIZE}" '
            f'viewBox="0 0 {SIZE} {SIZE}">{inner}</svg>\n')


def build_svg(picture, sets):
    """The SVG text for one picture value; PictureError when it cannot be resolved."""
    picture = picture.strip()
    if not picture:
        raise PictureError("no picture chosen")
    prefix, sep, rest = picture.partition(":")
    if not sep or not rest:
        raise PictureError(f"picture {picture!r} is not <set>:<icon> or own:<file>.svg")
    if prefix == "own":
        rel = os.path.normpath(rest)
        if rel.startswith("..") or os.path.isabs(rel) or not rel.endswith(".svg"):
            raise PictureError(f"own picture {rest!r} must be a .svg path under tools/assets/art")
        path = os.path.join(ART, rel)
        if not os.path.isfile(path):
            raise PictureError(f"own picture {rest!r} not found under tools/assets/art")
        return own_svg(path)
    name, _, tint = rest.partition("#")
    if tint:
        if not re.fullmatch(r"[0-9a-fA-F]{6}", tint):
            raise PictureError(f"tint {tint!r} is not RRGGBB")
        tint = "#" + tint.lower()
    return icon_svg(sets.resolve(prefix, name), tint)


def drawn_box(png):
    """(left, top, width, height) of the non-transparent pixels of a PNG; None when all clear."""
    # The black border keeps the trim from taking a drawing that reaches a corner for background.
    p = subprocess.run(["convert", png, "-alpha", "extract", "-threshold", "0", "-bordercolor", "black",
                        "-border", "1", "-format", "%@", "info:"],
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if p.returncode != 0:
        raise PictureError(f"convert failed: {p.stderr.decode(errors='replace').strip()}")
    m = re.fullmatch(r"(\d+)x(\d+)\+(-?\d+)\+(-?\d+)", p.stdout.decode().strip())
    if not m:
        raise PictureError(f"cannot read the drawn area from {p.stdout.decode()!r}")
    w, h, x, y = (int(g) for g in m.groups())
    # An image with nothing on it trims to the border alone.
    if w <= 0 or h <= 0 or w > MEASURE or h > MEASURE or x < 1 or y < 1:
        return None
    return x - 1, y - 1, w, h


def fitted(svg, box, measured):
    """The picture moved and scaled so that its drawn area (box, on a measured-px render) is
    centred in the frame with its longer side FITTED px."""
    left, top, width, height = (v * SIZE / measured for v in box)
    scale = FITTED / max(width, height)
    dx = SIZE / 2 - scale * (left + width / 2)
    dy = SIZE / 2 - scale * (top + height / 2)
    return wrap(f'<g transform="translate({dx:.4f} {dy:.4f}) scale({scale:.6f})">{svg.strip()}</g>')


def rasterise(svg, dest):
    """SVG text -> optimised 256x256 PNG at dest (written atomically), its drawn area fitted."""
    os.makedirs(os.path.dirname(dest), exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="render-") as tmp:
        src = os.path.join(tmp, "in.svg")
        big = os.path.join(tmp, "big.png")
        raw = os.path.join(tmp, "raw.png")
        small = os.path.join(tmp, "small.png")
        with open(src, "w", encoding="utf-8") as f:
            f.write(svg)
        run(["rsvg-convert", "-w", str(MEASURE), "-h", str(MEASURE), "-f", "png", "-o", big, src])
        box = drawn_box(big)
        if box is None:
            raise PictureError("the drawing is empty (no pixel is drawn)")
        with open(src, "w", encoding="utf-8") as f:
            f.write(fitted(svg, box, MEASURE))
        run(["rsvg-convert", "-w", str(SIZE), "-h", str(SIZE), "-f", "png", "-o", raw, src])
        q = subprocess.run(["pngquant", "--quality=70-95", "--speed", "1", "--strip",
                            "--output", small, "--force", "--", raw],
                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        if q.returncode != 0 or not os.path.isfile(small):
            # Too many colours for the palette at this quality: keep it lossless.
            shutil.copyfile(raw, small)
        run(["optipng", "-o2", "-quiet", "-strip", "all", small])
        part = dest + ".tmp"
        shutil.copyfile(small, part)
        os.replace(part, dest)


def run(cmd):
    p = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if p.returncode != 0:
        raise PictureError(f"{cmd[0]} failed: {p.stderr.decode(errors='replace').strip()}")


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("folders", nargs="*", metavar="FOLDER")
    ap.add_argument("--allow-missing", action="store_true",
                    help="skip cards without a usable picture (warning) instead of failing")
    ap.add_argument("-j", "--jobs", type=int, default=os.cpu_count() or 1)
    args = ap.parse_args(argv)

    cards = read_cards()
    known = list(dict.fromkeys(c["folder"] for c in cards))
    for folder in args.folders:
        if folder not in known:
            sys.exit(f"no folder {folder!r} in cards.tsv; folders: {' '.join(known)}")
    wanted = [c for c in cards if not args.folders or c["folder"] in args.folders]

    sets = IconSets()
    jobs, errors = [], []
    for card in wanted:
        try:
            svg = build_svg(card["picture"], sets)
        except PictureError as e:
            errors.append(f"{card_name(card)}: {e}")
            continue
        jobs.append((card, svg))
    if errors:
        for e in errors:
            print(("warning: " if args.allow_missing else "error: ") + e, file=sys.stderr)
        if not args.allow_missing:
            sys.exit(f"{len(errors)} card(s) without a usable picture; nothing rendered")

    # Two cards of one category must never share a picture.
    by_value = {}
    for card, _ in jobs:
        other = by_value.setdefault((card["folder"], card["picture"].strip()), card)
        if other is not card:
            print(f"warning: {card_name(card)} has the same picture as {other['slug']}",
                  file=sys.stderr)

    failed = []
    with concurrent.futures.ThreadPoolExecutor(max(1, args.jobs)) as pool:
        futures = {pool.submit(rasterise, svg,
                               os.path.join(OUT, card["folder"], card["slug"] + ".png")): card
                   for card, svg in jobs}
        for fut in concurrent.futures.as_completed(futures):
            try:
                fut.result()
            except PictureError as e:
                failed.append(f"{card_name(futures[fut])}: {e}")
    for e in sorted(failed):
        print("error: " + e, file=sys.stderr)

    # Identical bytes within a category (e.g. one drawing copied under two names).
    by_bytes = {}
    for card, _ in jobs:
        path = os.path.join(OUT, card["folder"], card["slug"] + ".png")
        if os.path.isfile(path):
            with open(path, "rb") as f:
                digest = hashlib.sha256(f.read()).hexdigest()
            other = by_bytes.setdefault((card["folder"], digest), card)
            if other is not card:
                print(f"warning: {card_name(card)} renders the same bytes as {other['slug']}",
                      file=sys.stderr)
    print(f"rendered {len(jobs) - len(failed)} picture(s)"
          + (f", skipped {len(errors)}" if errors else ""), file=sys.stderr)
    if failed:
        sys.exit(1)


if __name__ == "__main__":
    main()
