#!/usr/bin/python3
"""Reads an older-format Excel workbook with xlrd and prints it as JSON.

  read_xls.py <workbook.xls>

Prints {"sheets": [names], "rows": [[cell, ...], ...] of the first sheet, "types": [[ctype, ...]]}
and exits 0; exits 1 when xlrd cannot read the file, 3 when python3-xlrd is not installed.
"""
import json
import sys

try:
    import xlrd
except ImportError:
    print("python3-xlrd is not installed: the workbook cannot be read back")
    sys.exit(3)


def main():
    try:
        # formatting_info keeps the blank cells, so that empty columns count.
        book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
    except Exception as e:  # noqa: BLE001 - any failure of the reader is the answer
        print("xlrd: %s" % e)
        return 1
    sheet = book.sheet_by_index(0)
    out = {
        "sheets": book.sheet_names(),
        "rows": [[sheet.cell_value(r, c) for c in range(sheet.ncols)] for r in range(sheet.nrows)],
        "types": [[sheet.cell_type(r, c) for c in range(sheet.ncols)] for r in range(sheet.nrows)],
        "biff": book.biff_version,
    }
    sys.stdout.write(json.dumps(out, ensure_ascii=False))
    return 0


if __name__ == "__main__":
    sys.exit(main())
