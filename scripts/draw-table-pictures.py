#!/usr/bin/python3
"""Draws the pictures of the built-in table rows and writes resources/tables.qrc.

Run it after changing a name in tables/data/salts.tsv or tables/data/nopox_recipes.tsv, and
commit the result: /usr/bin/python3 scripts/draw-table-pictures.py   (needs python3-pil)

  SaltPic000 .. SaltPic102  one per salt row: a bag with the product's name
  SaltPicOwn                the picture of every own mixture
  NPX_Recipe_01 .. _17      one per reduction recipe: a bottle with the recipe's name
  CAM_Recipe_000 .. _140    one per Ca/Alk/Mg dosing recipe: its containers and its name
                            (256 x 107; the small list scales the same picture)
"""
import colorsys
import hashlib
import os
import textwrap

from PIL import Image, ImageDraw, ImageFont

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "resources", "tables")
W, H = 192, 80
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"


def rows(name):
    with open(os.path.join(ROOT, "tables", "data", name), encoding="utf-8") as f:
        lines = f.read().splitlines()
    header = [h.split(":")[0] for h in lines[0].split("\t")]
    return [dict(zip(header, line.split("\t"))) for line in lines[1:]]


def colour(key, light):
    h = int(hashlib.sha1(key.encode("utf-8")).hexdigest()[:6], 16) / 0xFFFFFF
    r, g, b = colorsys.hls_to_rgb(h, light, 0.55)
    return int(r * 255), int(g * 255), int(b * 255)


def text_block(draw, box, lines, font):
    x0, y0, x1, y1 = box
    heights = [draw.textbbox((0, 0), t, font=font)[3] for t in lines]
    y = y0 + (y1 - y0 - sum(heights) - 2 * (len(lines) - 1)) // 2
    for t, h in zip(lines, heights):
        w = draw.textlength(t, font=font)
        draw.text((x0 + (x1 - x0 - w) / 2, y), t, fill=(20, 30, 40), font=font)
        y += h + 2


def fit(draw, words, width, size, max_lines):
    for s in range(size, 7, -1):
        font = ImageFont.truetype(FONT, s)
        chars = max(6, int(width / (s * 0.58)))
        lines = textwrap.wrap(words, chars)[:max_lines]
        if all(draw.textlength(t, font=font) <= width for t in lines):
            return lines, font
    return lines, font


def save(img, name):
    img.convert("P", palette=Image.ADAPTIVE, colors=32).save(os.path.join(OUT, name + ".png"), optimize=True)


def salt_picture(name, key, label):
    img = Image.new("RGB", (W, H), (246, 249, 252))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((40, 6, W - 40, H - 6), 10, fill=colour(key, 0.80), outline=colour(key, 0.40), width=2)
    d.rectangle((40, 14, W - 40, 20), fill=colour(key, 0.55))
    maker, dash, product = label.partition(" - ")
    if not dash:
        maker, product = "", label
    if maker:
        bold = ImageFont.truetype(BOLD, 9)
        while len(maker) > 3 and d.textlength(maker, font=bold) > W - 96:
            maker = maker[:-1]
        d.text((48, 24), maker, fill=(20, 30, 40), font=bold)
    lines, font = fit(d, product, W - 92, 12, 2 if maker else 3)
    text_block(d, (46, 36 if maker else 22, W - 46, H - 10), lines, font)
    save(img, name)


def recipe_picture(name, number, label, maker):
    img = Image.new("RGB", (W, H), (246, 250, 248))
    d = ImageDraw.Draw(img)
    c = colour(maker or "DIY", 0.75)
    d.rectangle((14, 22, 44, H - 8), fill=c, outline=colour(maker or "DIY", 0.35), width=2)
    d.rectangle((22, 10, 36, 22), fill=colour(maker or "DIY", 0.45))
    d.text((19, 42), "%02d" % number, fill=(20, 30, 40), font=ImageFont.truetype(BOLD, 11))
    lines, font = fit(d, label, W - 64, 12, 4)
    text_block(d, (54, 6, W - 6, H - 6), lines, font)
    save(img, name)


CAM_W, CAM_H = 256, 107
CONTAINER_COLOURS = {"C": (214, 232, 250), "A": (250, 226, 206), "M": (222, 244, 214),
                     "F": (238, 228, 248), "T": (250, 244, 200)}


def cam_picture(name, number, label, letters, outdated):
    img = Image.new("RGB", (CAM_W, CAM_H), (246, 249, 252))
    d = ImageDraw.Draw(img)
    bold = ImageFont.truetype(BOLD, 11)
    # One bottle per container the recipe fills, with the container's letter.
    x = 10
    for letter in letters[:5]:
        c = CONTAINER_COLOURS.get(letter[0].upper(), (230, 230, 230))
        d.rounded_rectangle((x, 40, x + 24, CAM_H - 10), 5, fill=c, outline=(90, 110, 130), width=2)
        d.rectangle((x + 7, 30, x + 17, 40), fill=(90, 110, 130))
        w = d.textlength(letter, font=bold)
        d.text((x + 12 - w / 2, 62), letter, fill=(20, 30, 40), font=bold)
        x += 30
    d.text((10, 8), "%03d" % number, fill=(90, 110, 130), font=bold)
    left = max(x + 6, 70)
    lines, font = fit(d, label, CAM_W - left - 8, 13, 5)
    text_block(d, (left, 6, CAM_W - 8, CAM_H - 6), lines, font)
    if outdated:
        d.line((left, CAM_H - 12, CAM_W - 8, CAM_H - 12), fill=(200, 90, 80), width=2)
    save(img, name)


def main():
    os.makedirs(OUT, exist_ok=True)
    names = []
    for r in rows("salts.tsv"):
        n = "SaltPic%03d" % int(r["Row"])
        salt_picture(n, r["name"].split(" - ")[0].strip(), r["name"].strip())
        names.append(n)
    salt_picture("SaltPicOwn", "own mixture", "Own mixture")
    names.append("SaltPicOwn")
    for r in rows("nopox_recipes.tsv"):
        n = "NPX_Recipe_%02d" % int(r["Row"])
        recipe_picture(n, int(r["Row"]), r["name_en"], r["manufacturer"])
        names.append(n)
    flags = {int(r["row"]): r for r in rows("cam_flags.tsv")}
    containers = {int(r["row"]): r for r in rows("cam_containers.tsv")}
    for r in rows("cam_names.tsv"):
        number = int(r["row"])
        c = containers.get(number, {})
        letters = [c.get(k, "").strip() for k in
                   ("ContLetter_Ca", "ContLetter_Alk", "ContLetter_Mg", "ContLetter_Salt", "ContLetter_SepTrace")]
        letters = [l for l in letters if l and l != "-"]
        n = "CAM_Recipe_%03d" % number
        cam_picture(n, number, r["en"].strip(), letters, flags.get(number, {}).get("OutdatedRecipe") == "1")
        names.append(n)
    with open(os.path.join(ROOT, "resources", "tables.qrc"), "w", encoding="utf-8", newline="\n") as f:
        f.write("<!DOCTYPE RCC>\n<!-- Written by scripts/draw-table-pictures.py -->\n<RCC version=\"1.0\">\n")
        f.write("  <qresource prefix=\"/tables\">\n")
        for n in names:
            f.write("    <file alias=\"%s\">tables/%s.png</file>\n" % (n, n))
        f.write("  </qresource>\n</RCC>\n")


if __name__ == "__main__":
    main()
