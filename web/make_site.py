#!/usr/bin/env python3
"""Puts the page, icons, web app manifest and service worker next to the linked program in the
site folder, and a gzip copy beside each file that compresses (web/serve.py, and most hosts,
send those to browsers that accept them).

    make_site.py WEB_SOURCE SITE
"""
import gzip
import hashlib
import json
import shutil
import sys
from pathlib import Path

COMPRESSED = {".html", ".js", ".wasm", ".data", ".webmanifest", ".json"}

MANIFEST = {
    "name": "English Flashcards",
    "short_name": "Flashcards",
    "description": "Picture flashcards that teach English words, with spoken words and a picture quiz.",
    "start_url": "./",
    "scope": "./",
    "display": "standalone",
    "orientation": "portrait",
    "background_color": "#FF8C42",
    "theme_color": "#FF8C42",
    "icons": [
        {"src": "icons/icon-192.png", "sizes": "192x192", "type": "image/png", "purpose": "any"},
        {"src": "icons/icon-512.png", "sizes": "512x512", "type": "image/png", "purpose": "any"},
    ],
}


def main() -> int:
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    web, site = Path(sys.argv[1]), Path(sys.argv[2])
    for stale in ("icons",):
        shutil.rmtree(site / stale, ignore_errors=True)
    shutil.copy2(web / "index.html", site / "index.html")
    # The app's own icon: the desktop's 512 pixel one, and a 192 pixel one drawn from the same
    # picture (rsvg-convert -w 192 -h 192 data/icons/<app id>.svg).
    (site / "icons").mkdir(exist_ok=True)
    shutil.copy2(web / "icons" / "icon-192.png", site / "icons" / "icon-192.png")
    shutil.copy2(web.parent / "data" / "icons" / "512x512" / "org.englishflashcards.Flashcards.png",
                 site / "icons" / "icon-512.png")
    (site / "manifest.webmanifest").write_text(json.dumps(MANIFEST, indent=2) + "\n")

    for stale in site.rglob("*.gz"):
        stale.unlink()
    files = sorted(p for p in site.rglob("*") if p.is_file() and p.name != "sw.js")
    # The version changes with any file of the site and with the worker itself, so a new worker
    # never shares its store with the one it replaces. Each file is listed with its size and
    # hash, which the worker checks before it keeps or serves the file.
    worker = (web / "sw.js").read_text()
    digest = hashlib.sha256(worker.encode() + b"\0")
    listed = []
    for path in files:
        data = path.read_bytes()
        name = path.relative_to(site).as_posix()
        digest.update(name.encode() + b"\0")
        digest.update(data)
        listed.append([name, len(data), hashlib.sha256(data).hexdigest()])
    page = next(entry for entry in listed if entry[0] == "index.html")
    listed.insert(0, ["./"] + page[1:])
    worker = worker.replace("@VERSION@", digest.hexdigest()[:16])
    worker = worker.replace("@FILES@", "[\n" + ",\n".join("  " + json.dumps(entry) for entry in listed) + "\n]")
    (site / "sw.js").write_text(worker)

    for path in files + [site / "sw.js"]:
        if path.suffix in COMPRESSED:
            data = path.read_bytes()
            packed = gzip.compress(data, compresslevel=9, mtime=0)
            if len(packed) < len(data) * 0.95:
                (path.parent / (path.name + ".gz")).write_bytes(packed)
    return 0


if __name__ == "__main__":
    sys.exit(main())
