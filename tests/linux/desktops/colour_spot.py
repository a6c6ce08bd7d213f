#!/usr/bin/python3
"""Prints "X Y COUNT" for the pixels of one colour (rrggbb) in a picture:
their centre and how many there are; nothing when there are none. Reads
the picture through ImageMagick's text form."""
import subprocess
import sys

picture, colour = sys.argv[1], sys.argv[2].lower()
text = subprocess.run(["convert", picture, "-depth", "8", "txt:-"], capture_output=True,
                      text=True, check=True).stdout
xs, ys = [], []
for line in text.splitlines()[1:]:
    where, _, rest = line.partition(":")
    hexes = [t for t in rest.split() if t.startswith("#")]
    if hexes and hexes[0][1:7].lower() == colour:
        x, y = (int(v) for v in where.split(","))
        xs.append(x)
        ys.append(y)
if xs:
    print(sum(xs) // len(xs), sum(ys) // len(ys), len(xs))
