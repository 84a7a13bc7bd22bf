#!/usr/bin/env python3
"""Set one column of one or more rows of cards.tsv, safely while others edit it too.

    setcol.py COLUMN FOLDER SLUG VALUE [FOLDER SLUG VALUE ...]
    setcol.py COLUMN --from FILE      (FILE: lines of FOLDER<TAB>SLUG<TAB>VALUE)

The whole read-modify-write happens under an exclusive lock on cards.tsv.lock, and the new
table replaces the old one by rename, so two editors never lose each other's changes.
"""
import fcntl
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TABLE = os.path.join(HERE, "cards.tsv")


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    column = argv[1]
    if argv[2] == "--from":
        with open(argv[3]) as f:
            edits = [line.rstrip("\n").split("\t", 2) for line in f if line.strip()]
    else:
        rest = argv[2:]
        if len(rest) % 3:
            sys.exit("need FOLDER SLUG VALUE triples")
        edits = [rest[i:i + 3] for i in range(0, len(rest), 3)]
    with open(TABLE + ".lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        with open(TABLE) as f:
            lines = f.read().split("\n")
        header_at = next(i for i, l in enumerate(lines) if l.startswith("category\t"))
        header = lines[header_at].split("\t")
        if column not in header:
            sys.exit(f"no column {column!r}; columns: {header}")
        col = header.index(column)
        index = {}
        for i in range(header_at + 1, len(lines)):
            cells = lines[i].split("\t")
            if len(cells) == len(header):
                index[(cells[1], cells[3])] = i
        for folder, slug, value in edits:
            key = (folder, slug)
            if key not in index:
                sys.exit(f"no card {folder}/{slug}")
            cells = lines[index[key]].split("\t")
            cells[col] = value
            lines[index[key]] = "\t".join(cells)
        tmp = TABLE + ".tmp"
        with open(tmp, "w") as f:
            f.write("\n".join(lines))
            f.flush()
            os.fsync(f.fileno())
        os.replace(tmp, TABLE)


if __name__ == "__main__":
    main(sys.argv)
