#!/usr/bin/python3
"""Counts the 2x2 blocks of a picture (aligned to even coordinates) whose
four pixels are not all alike: none in a 1x picture scaled up by two.
Reads the picture through ImageMagick's text form, so needs no imaging
module."""
import subprocess
import sys

text = subprocess.run(["convert", sys.argv[1], "txt:-"], capture_output=True, text=True,
                      check=True).stdout
pixels = {}
for line in text.splitlines()[1:]:
    where, _, rest = line.partition(":")
    x, y = (int(v) for v in where.split(","))
    pixels[x, y] = rest.split()[-1]
width = max(x for x, _ in pixels) + 1
height = max(y for _, y in pixels) + 1
uneven = 0
for y in range(0, height - 1, 2):
    for x in range(0, width - 1, 2):
        block = {pixels[x, y], pixels[x + 1, y], pixels[x, y + 1], pixels[x + 1, y + 1]}
        if len(block) > 1:
            uneven += 1
print(uneven)
