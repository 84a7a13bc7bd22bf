#!/usr/bin/env python3
"""Draws the app's small white marks (resources/Pictures/Marks/): the tick and the cross of the
quiz's answer badge, the speaker shown on a card while its word plays, and the stars of a home
tile (a star reached is filled, one still to reach is an outline). They are drawn white on
a transparent ground, to sit on the coloured discs the screens put under them.

Needs rsvg-convert (librsvg2-bin) and optipng. A rerun writes the same files."""
import math
import pathlib
import subprocess
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[4]
OUT = ROOT / "resources" / "Pictures" / "Marks"
SIZE = 128

STROKE = 'fill="none" stroke="#FFFFFF" stroke-linecap="round" stroke-linejoin="round"'


def star_points(outer=56.0, inner=23.0, cx=64.0, cy=67.0):
    """A five-pointed star, point up, as SVG polygon points."""
    points = []
    for i in range(10):
        radius = outer if i % 2 == 0 else inner
        angle = math.pi / 2 - i * math.pi / 5
        points.append(f"{cx + radius * math.cos(angle):.2f},{cy - radius * math.sin(angle):.2f}")
    return " ".join(points)


MARKS = {
    "tick": f'<path d="M24 68 L52 96 L104 34" {STROKE} stroke-width="20"/>',
    "cross": f'<path d="M32 32 L96 96 M96 32 L32 96" {STROKE} stroke-width="20"/>',
    "speaker": (
        '<path d="M18 48 H40 L70 22 V106 L40 80 H18 Z" fill="#FFFFFF" stroke="#FFFFFF" '
        'stroke-width="6" stroke-linejoin="round"/>'
        f'<path d="M86 46 Q98 64 86 82" {STROKE} stroke-width="10"/>'
        f'<path d="M98 30 Q120 64 98 98" {STROKE} stroke-width="10"/>'
    ),
    "star": f'<polygon points="{star_points()}" fill="#FFFFFF" stroke="#FFFFFF" stroke-width="8" stroke-linejoin="round"/>',
    "star-outline": f'<polygon points="{star_points(52, 21)}" {STROKE} stroke-width="12"/>',
}


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for name, body in MARKS.items():
            svg = pathlib.Path(tmp) / f"{name}.svg"
            svg.write_text(
                f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" '
                f'viewBox="0 0 128 128">{body}</svg>\n'
            )
            png = OUT / f"{name}.png"
            subprocess.run(["rsvg-convert", "-w", str(SIZE), "-h", str(SIZE), "-o", str(png), str(svg)], check=True)
            subprocess.run(["optipng", "-quiet", "-o2", "-strip", "all", str(png)], check=True)
            print(f"marks: {png.relative_to(ROOT)}")


if __name__ == "__main__":
    main()
