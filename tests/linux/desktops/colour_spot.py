#!/usr/bin/python3
"""Prints "X Y COUNT" for the pixels of one colour (rrggbb) in a picture:
their centre and how many there are; nothing when there are none. With a
TOLERANCE, each channel may be off by up to that much (an icon drawn
translucent over a panel). With --box, prints "LEFT TOP RIGHT BOTTOM" of
the solid area of that colour instead: the rows holding at least half as
many of its pixels as the fullest row (so a few stray pixels of text in
that colour beside it do not count). Reads the picture through
ImageMagick's text form.

  colour_spot.py [--box] PICTURE RRGGBB [TOLERANCE]"""
import subprocess
import sys

args = sys.argv[1:]
box = args[:1] == ["--box"]
if box:
    args = args[1:]
picture, colour = args[0], args[1].lower()
tolerance = int(args[2]) if len(args) > 2 else 0
wanted = [int(colour[i:i + 2], 16) for i in (0, 2, 4)]
text = subprocess.run(["convert", picture, "-depth", "8", "txt:-"], capture_output=True,
                      text=True, check=True).stdout
xs, ys = [], []
for line in text.splitlines()[1:]:
    where, _, rest = line.partition(":")
    hexes = [t for t in rest.split() if t.startswith("#")]
    if hexes and all(abs(int(hexes[0][1 + 2 * i:3 + 2 * i], 16) - wanted[i]) <= tolerance
                     for i in range(3)):
        x, y = (int(v) for v in where.split(","))
        xs.append(x)
        ys.append(y)
if xs and box:
    rows = {}
    for x, y in zip(xs, ys):
        rows.setdefault(y, []).append(x)
    fullest = max(len(r) for r in rows.values())
    solid = {y: r for y, r in rows.items() if 2 * len(r) >= fullest}
    print(min(min(r) for r in solid.values()), min(solid), max(max(r) for r in solid.values()),
          max(solid))
elif xs:
    print(sum(xs) // len(xs), sum(ys) // len(ys), len(xs))
