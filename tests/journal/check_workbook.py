#!/usr/bin/python3
"""Reads an exported measurement workbook with openpyxl and checks it against a list of cells.

  check_workbook.py <workbook.xlsx> <expected.json>

expected.json: {"cells": [{"row", "col", "type": "s"|"n"|"none", "value", "format"}], "maxColumn", "maxRow"}.
Prints every mismatch and exits 1; exits 3 when openpyxl is not installed.
"""
import json
import sys

try:
    import openpyxl
except ImportError:
    print("python3-openpyxl is not installed: the workbook cannot be read back")
    sys.exit(3)


def main():
    wb = openpyxl.load_workbook(sys.argv[1])
    ws = wb.active
    with open(sys.argv[2], encoding="utf-8") as f:
        expected = json.load(f)
    errors = []
    # Read before the cells: openpyxl makes every cell it is asked for.
    if ws.max_column != expected["maxColumn"]:
        errors.append("columns: %d, expected %d" % (ws.max_column, expected["maxColumn"]))
    if ws.max_row != expected["maxRow"]:
        errors.append("rows: %d, expected %d" % (ws.max_row, expected["maxRow"]))
    for c in expected["cells"]:
        cell = ws.cell(row=c["row"], column=c["col"])
        where = "(%d,%d)" % (c["row"], c["col"])
        if c["type"] == "n":
            if isinstance(cell.value, bool) or not isinstance(cell.value, (int, float)):
                errors.append("%s: a number was expected, found %r" % (where, cell.value))
            elif abs(cell.value - c["value"]) > 1e-9:
                errors.append("%s: %r, expected %r" % (where, cell.value, c["value"]))
            elif cell.number_format != c["format"]:
                errors.append("%s: format %r, expected %r" % (where, cell.number_format, c["format"]))
        elif c["type"] == "s":
            if cell.data_type != "s" or cell.value != c["value"]:
                errors.append("%s: %r (%s), expected the text %r" % (where, cell.value, cell.data_type, c["value"]))
        elif cell.value is not None:
            errors.append("%s: %r, expected an empty cell" % (where, cell.value))
    for e in errors:
        print(e)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
