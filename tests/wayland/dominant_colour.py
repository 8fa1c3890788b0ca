# Reads a picture in the PPM format (grim -t ppm) on stdin and prints its most
# common colour and that colour's share of the pixels: "R G B SHARE".
import collections
import sys

data = sys.stdin.buffer.read()
# Header: P6, width, height, maximum value, each after white space.
fields, at = [], 0
while len(fields) < 4:
    while data[at:at + 1].isspace():
        at += 1
    start = at
    while not data[at:at + 1].isspace():
        at += 1
    fields.append(data[start:at])
at += 1
if fields[0] != b"P6" or fields[3] != b"255":
    sys.exit("not an 8-bit PPM picture")
width, height = int(fields[1]), int(fields[2])
pixels = data[at:at + 3 * width * height]
counts = collections.Counter(pixels[i:i + 3] for i in range(0, len(pixels), 3))
colour, count = counts.most_common(1)[0]
print(colour[0], colour[1], colour[2], f"{count / (width * height):.3f}")
