#!/usr/bin/python3
"""Prints "X Y COUNT" for the pixels of one colour (rrggbb) in a picture:
their centre and how many there are; nothing when there are none. With a
TOLERANCE, each channel may be off by up to that much (an icon drawn
translucent over a panel). Reads the picture through ImageMagick's text
form.

  colour_spot.py PICTURE RRGGBB [TOLERANCE]"""
import subprocess
import sys

picture, colour = sys.argv[1], sys.argv[2].lower()
tolerance = int(sys.argv[3]) if len(sys.argv) > 3 else 0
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
if xs:
    print(sum(xs) // len(xs), sum(ys) // len(ys), len(xs))
