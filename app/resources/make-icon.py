#!/usr/bin/env python3
"""Draws Ccards.ico: two payment cards, one over the other, 32 by 32 pixels in
the 16 standard colours, with a transparent background. Run it here to make
the icon again after changing the picture below."""
import os
import struct

# The 16 standard colours, by the letters the picture uses ('.' is transparent).
PALETTE = [
    ("k", (0, 0, 0)), ("m", (128, 0, 0)), ("g", (0, 128, 0)), ("o", (128, 128, 0)),
    ("n", (0, 0, 128)), ("p", (128, 0, 128)), ("t", (0, 128, 128)), ("s", (192, 192, 192)),
    ("d", (128, 128, 128)), ("r", (255, 0, 0)), ("l", (0, 255, 0)), ("y", (255, 255, 0)),
    ("b", (0, 0, 255)), ("f", (255, 0, 255)), ("a", (0, 255, 255)), ("w", (255, 255, 255)),
]

PICTURE = """\
................................
................................
................................
.........kkkkkkkkkkkkkkkkkkkkk..
........kgggggggggggggggggggggk.
........kgggggggggggggggggggggk.
........kkkkkkkkkkkkkkkkkkkkkkk.
........kkkkkkkkkkkkkkkkkkkkkkk.
........kgggggggggggggggggggggk.
........kgggggggwwwwwwwwwwsgggk.
........kgggggggggggggggggggggk.
.nnnnnnnnnnnnnnnnnnnnnnnnngggggk
nbbbbbbbbbbbbbbbbbbbbbbbbbngggk.
nbbbbbbbbbbbbbbbbbbbbbbbbbngggk.
nbbbbbbbbbbbbbbbbbbbaaabbbngggk.
nbbboooooobbbbbbbbbbaawabbngggk.
nbbboyyyyobbbbbbbbbbaaaabbnkkk..
nbbboyooyobbbbbbbbbbbbbbbbn.....
nbbboyooyobbbbbbbbbbbbbbbbn.....
nbbboyyyyobbbbbbbbbbbbbbbbn.....
nbbboooooobbbbbbbbbbbbbbbbn.....
nbbbbbbbbbbbbbbbbbbbbbbbbbn.....
nbbbwwwbwwwbwwwbwwwbbbbbbbn.....
nbbbwwwbwwwbwwwbwwwbbbbbbbn.....
nbbbbbbbbbbbbbbbbbbbbbbbbbn.....
nbbbssssssssbbbbbbbsssbbbbn.....
nbbbbbbbbbbbbbbbbbbbbbbbbbn.....
.nnnnnnnnnnnnnnnnnnnnnnnnn......
................................
................................
................................
................................
"""


def main():
    rows = PICTURE.splitlines()
    assert len(rows) == 32 and all(len(r) == 32 for r in rows), "the picture is 32 by 32"
    index = {letter: i for i, (letter, _) in enumerate(PALETTE)}

    xor = bytearray()  # 4 bits a pixel, bottom row first
    mask = bytearray()  # 1 bit a pixel, set where transparent
    for row in reversed(rows):
        nibbles = [0 if c == "." else index[c] for c in row]
        xor += bytes((nibbles[i] << 4) | nibbles[i + 1] for i in range(0, 32, 2))
        bits = "".join("1" if c == "." else "0" for c in row)
        mask += int(bits, 2).to_bytes(4, "big")

    colours = b"".join(bytes((b, g, r, 0)) for _, (r, g, b) in PALETTE)
    header = struct.pack("<IiiHHIIiiII", 40, 32, 64, 1, 4, 0, len(xor) + len(mask), 0, 0, 16, 0)
    image = header + colours + bytes(xor) + bytes(mask)
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", 32, 32, 16, 0, 1, 4, len(image), 22)

    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "Ccards.ico")
    with open(path, "wb") as out:
        out.write(directory + image)


if __name__ == "__main__":
    main()
