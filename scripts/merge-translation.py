#!/usr/bin/env python3
"""Merges one translated column into i18n/texts/ui_texts.tsv.

Usage: merge-translation.py LANG FILE
FILE has the header "row<TAB>LANG" and one line per row, with the escapes of the text table.
Rows of the text table that FILE does not name keep their cell.
"""
import sys

COLUMNS = ["de", "en", "sv", "fr", "nl", "es", "it"]


def main():
    lang, path = sys.argv[1], sys.argv[2]
    col = COLUMNS.index(lang) + 1
    table = "i18n/texts/ui_texts.tsv"
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    if lines[0].split("\t") != ["row", lang]:
        sys.exit(f"{path}: the first line must be 'row<TAB>{lang}'")
    cells = {}
    for n, line in enumerate(lines[1:], start=2):
        if not line:
            continue
        parts = line.split("\t")
        if len(parts) != 2:
            sys.exit(f"{path}:{n}: expected two cells")
        cells[int(parts[0])] = parts[1]
    with open(table, encoding="utf-8") as f:
        rows = f.read().rstrip("\n").split("\n")
    out = [rows[0]]
    for line in rows[1:]:
        parts = line.split("\t")
        row = int(parts[0])
        if row in cells:
            parts[col] = cells.pop(row)
        out.append("\t".join(parts))
    if cells:
        sys.exit(f"{path}: rows not in the text table: {sorted(cells)[:10]}")
    with open(table, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
