#!/usr/bin/python3
"""Draws the program's own pictures of the image lists and writes resources/ui.qrc.

Run it after changing a picture here, and commit the result:
  /usr/bin/python3 scripts/draw-ui-pictures.py   (needs python3-pil)
The pictures of the table rows are drawn by draw-table-pictures.py; the language flags, menu
icons and back controls are painted in code (core/ui/Artwork.cpp).
"""
import os

from PIL import Image, ImageDraw, ImageFont

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "resources", "ui")
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
INK = (20, 40, 60)
SEA = (30, 110, 180)
names = []


def font(size, bold=False):
    return ImageFont.truetype(BOLD if bold else FONT, size)


def canvas(w, h, bg=(0, 0, 0, 0)):
    img = Image.new("RGBA", (w, h), bg)
    return img, ImageDraw.Draw(img)


def centred(d, box, text, f, fill=INK):
    x0, y0, x1, y1 = box
    l, t, r, b = d.textbbox((0, 0), text, font=f)
    d.text((x0 + (x1 - x0 - (r - l)) / 2 - l, y0 + (y1 - y0 - (b - t)) / 2 - t), text, fill=fill, font=f)


def save(img, name, jpeg=False):
    if jpeg:
        img.convert("RGB").save(os.path.join(OUT, name + ".jpg"), quality=85)
        names.append((name, name + ".jpg"))
    else:
        img.save(os.path.join(OUT, name + ".png"), optimize=True)
        names.append((name, name + ".png"))


def good_bad():
    for i, (colour, mark) in enumerate([((60, 170, 80), "ok"), ((235, 180, 40), "!"), ((210, 60, 50), "x")], 1):
        img, d = canvas(24, 24)
        d.ellipse((1, 1, 22, 22), fill=colour)
        if mark == "ok":
            d.line((6, 12, 10, 16, 18, 7), fill="white", width=3)
        elif mark == "!":
            d.line((12, 5, 12, 13), fill="white", width=3)
            d.ellipse((10, 16, 14, 20), fill="white")
        else:
            d.line((7, 7, 17, 17), fill="white", width=3)
            d.line((17, 7, 7, 17), fill="white", width=3)
        save(img, "GOOD%02d" % i)


def water():
    for i, label in enumerate(["RO", "tap"], 1):
        img, d = canvas(57, 100)
        if i == 1:
            d.polygon([(28, 8), (48, 52), (8, 52)], fill=(120, 190, 240))
            d.ellipse((8, 34, 48, 86), fill=(120, 190, 240))
        else:
            d.rectangle((6, 14, 40, 26), fill=(150, 160, 170))
            d.rectangle((30, 14, 40, 44), fill=(150, 160, 170))
            d.ellipse((30, 50, 40, 64), fill=(120, 190, 240))
            d.ellipse((31, 70, 39, 82), fill=(120, 190, 240))
        centred(d, (0, 86, 57, 100), label, font(11, True))
        save(img, "WaterPic%03d" % i)


def salinity_units():
    for i, label in enumerate(["psu", "g/cm\u00b3", "mS/cm", "SG"], 1):
        img, d = canvas(64, 64)
        d.rounded_rectangle((2, 2, 61, 61), 12, fill=(220, 236, 250), outline=SEA, width=2)
        centred(d, (2, 2, 61, 61), label, font(15 if len(label) < 4 else 12, True), SEA)
        save(img, "SalUnit%03d" % i)


def salinity_tools():
    labels = ["Refractometer", "Hydrometer", "Conductivity meter", "Floating hydrometer"]
    for i, label in enumerate(labels, 1):
        img, d = canvas(220, 55)
        if i == 1:
            d.rounded_rectangle((8, 20, 110, 34), 6, fill=(70, 80, 95))
            d.ellipse((100, 16, 122, 38), fill=(120, 190, 240))
        elif i == 2:
            d.rectangle((10, 12, 110, 42), outline=(70, 80, 95), width=2)
            d.line((30, 40, 60, 16), fill=(210, 60, 50), width=3)
        elif i == 3:
            d.rounded_rectangle((10, 10, 44, 46), 5, fill=(70, 80, 95))
            d.rectangle((16, 16, 38, 28), fill=(170, 230, 170))
            d.line((44, 28, 110, 28), fill=(70, 80, 95), width=3)
        else:
            d.ellipse((20, 22, 60, 44), fill=(200, 220, 235), outline=(70, 80, 95), width=2)
            d.line((40, 6, 40, 24), fill=(70, 80, 95), width=3)
        centred(d, (118, 0, 220, 55), label, font(11, True))
        save(img, "SaltTool%03d" % i)


def salt_modes():
    for i, label in enumerate(["S", "WC", "WC+"], 1):
        img, d = canvas(60, 60)
        d.ellipse((2, 2, 57, 57), fill=(220, 236, 250), outline=SEA, width=2)
        centred(d, (2, 2, 57, 57), label, font(16, True), SEA)
        save(img, "SaltCalcMode%03d" % i)


def corrections():
    for i, label in enumerate(["x1", "x f"], 1):
        img, d = canvas(76, 64)
        d.rounded_rectangle((2, 2, 73, 61), 10, fill=(250, 240, 215), outline=(200, 140, 40), width=2)
        centred(d, (2, 2, 73, 61), label, font(18, True), (150, 90, 20))
        save(img, "WPCorrection%03d" % i)


def star(d, x, y, r, lit):
    import math
    pts = []
    for k in range(10):
        a = math.pi / 2 + k * math.pi / 5
        rr = r if k % 2 == 0 else r * 0.45
        pts.append((x + rr * math.cos(a), y - rr * math.sin(a)))
    d.polygon(pts, fill=(250, 190, 30) if lit else (215, 220, 225), outline=(160, 120, 20) if lit else (160, 165, 170))


def stars():
    for n in range(6):
        img, d = canvas(118, 24)
        for k in range(5):
            star(d, 12 + k * 23, 12, 11, k < n)
        save(img, "StarRating_%d" % n)
    for lit in (0, 1):
        img, d = canvas(23, 24)
        star(d, 11.5, 12, 11, lit == 1)
        save(img, "Star%02d" % lit)


def popups():
    icons = {"WP_Popup01": "+", "WP_Popup02": "\u270e", "WP_Popup03": "-", "WP_Popup04": "\u2398", "WP_Popup05": "x",
             "ANI_Popup01": "+", "ANI_Popup02": "\u270e", "ANI_Popup03": "-"}
    for name, mark in icons.items():
        img, d = canvas(24, 18)
        d.rounded_rectangle((1, 1, 22, 16), 4, fill=(230, 238, 246), outline=(120, 140, 160))
        centred(d, (1, 1, 22, 16), mark, font(12, True), SEA)
        save(img, name)


def photometer(prefix, label):
    for i in range(1, 7):
        img, d = canvas(146, 200)
        d.rounded_rectangle((10, 4, 136, 196), 18, fill=(60, 66, 76))
        d.rectangle((24, 22, 122, 70), fill=(170, 210, 170))
        centred(d, (24, 22, 122, 70), "%d" % i, font(26, True), (20, 60, 20))
        for r in range(3):
            for c in range(3):
                d.rounded_rectangle((30 + c * 32, 96 + r * 30, 52 + c * 32, 114 + r * 30), 4, fill=(110, 120, 135))
        centred(d, (10, 176, 136, 194), label, font(10, True), (230, 235, 240))
        save(img, "%s%02d" % (prefix, i))


def icp_vendors():
    for i, label in enumerate(["Fauna Marin", "ATI", "reef zlements"], 1):
        img, d = canvas(256, 180, (255, 255, 255, 255))
        d.rounded_rectangle((8, 8, 247, 171), 16, outline=SEA, width=3)
        d.ellipse((24, 60, 84, 120), fill=(120, 190, 240))
        centred(d, (90, 8, 247, 171), label, font(20, True), SEA)
        save(img, "ICP_Vendor_%02d" % i, jpeg=True)


def sort_arrows():
    for i, up in enumerate([True, False], 1):
        img, d = canvas(10, 12)
        d.polygon([(1, 9), (9, 9), (5, 2)] if up else [(1, 3), (9, 3), (5, 10)], fill=(80, 90, 100))
        save(img, "SortArrow_%02d" % i)


def main():
    os.makedirs(OUT, exist_ok=True)
    good_bad()
    water()
    salinity_units()
    salinity_tools()
    salt_modes()
    corrections()
    stars()
    popups()
    photometer("Hanna_", "photometer")
    photometer("LockedHorse_", "dosing")
    icp_vendors()
    sort_arrows()
    with open(os.path.join(ROOT, "resources", "ui.qrc"), "w", encoding="utf-8", newline="\n") as f:
        f.write("<!DOCTYPE RCC>\n<!-- Written by scripts/draw-ui-pictures.py -->\n<RCC version=\"1.0\">\n")
        f.write("  <qresource prefix=\"/ui\">\n")
        for alias, file in names:
            f.write("    <file alias=\"%s\">ui/%s</file>\n" % (alias, file))
        f.write("  </qresource>\n</RCC>\n")


if __name__ == "__main__":
    main()
