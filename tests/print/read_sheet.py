#!/usr/bin/python3
"""Reads the grids of a rendered page back, as a person would: by what is printed.

Usage: read_sheet.py PAGE.png
Prints one line per grid found, in reading order (top to bottom, then left to right): the
grid's size in pixels, then its 81 cells as digits, 0 for an empty cell. A grid is found by
its lines alone (ten long horizontal lines, evenly spaced, as long as the grid is wide); a
cell's digit is the one whose reference rendering, drawn here from the DejaVu Sans fonts
with PIL and not by the program under test, matches the ink inside the cell best. The exit
status is 1 when no grid is found.
"""
import subprocess
import sys

from PIL import Image, ImageDraw, ImageFont

SIDE = 28  # every digit's ink is scaled to this height, its width in proportion


def font_file(pattern):
    return subprocess.run(["fc-match", "-f", "%{file}", pattern], capture_output=True, text=True, check=True).stdout


def ink_shape(image):
    """The ink of a grey image (dark on light), cropped to its box and scaled to SIDE pixels
    high, centred on a square of SIDE: digits share one height, so a narrow 1 stays narrow.
    None when there is hardly any ink."""
    mask = image.point(lambda value: 255 if value < 128 else 0)
    box = mask.getbbox()
    if box is None or (box[2] - box[0]) * (box[3] - box[1]) < 4:
        return None
    ink = mask.crop(box)
    width = max(1, min(SIDE, round(ink.width * SIDE / ink.height)))
    square = Image.new("L", (SIDE, SIDE), 0)
    square.paste(ink.resize((width, SIDE), Image.BILINEAR), ((SIDE - width) // 2, 0))
    return square


def references(pixels):
    """Each digit drawn in the bold and the regular face, at about the printed size."""
    shapes = []
    for pattern in ("DejaVu Sans:bold", "DejaVu Sans"):
        font = ImageFont.truetype(font_file(pattern), max(12, int(pixels)))
        for digit in range(1, 10):
            canvas = Image.new("L", (int(pixels) * 3, int(pixels) * 3), 255)
            ImageDraw.Draw(canvas).text((pixels, pixels // 2), str(digit), font=font, fill=0)
            shapes.append((digit, ink_shape(canvas)))
    return shapes


def difference(a, b):
    return sum(abs(x - y) for x, y in zip(a.getdata(), b.getdata()))


def long_lines(image):
    """Runs of dark pixels along rows, longer than a fifth of the page: (y, x0, x1) each,
    rows next to each other with the same run merged into one line."""
    width, height = image.size
    data = image.load()
    runs = []
    for y in range(height):
        x = 0
        while x < width:
            if data[x, y] < 128:
                start = x
                while x < width and data[x, y] < 128:
                    x += 1
                if x - start >= width // 5:
                    runs.append((y, start, x - 1))
            else:
                x += 1
    lines = []
    for y, x0, x1 in runs:
        for line in lines:
            if abs(line["x0"] - x0) <= 3 and abs(line["x1"] - x1) <= 3 and y - line["last"] <= 1:
                line["last"] = y
                break
        else:
            lines.append({"first": y, "last": y, "x0": x0, "x1": x1})
    return [((line["first"] + line["last"]) / 2, line["x0"], line["x1"], line["last"] - line["first"] + 1)
            for line in lines]


def grids(image):
    """(top, left, size) of every grid, from the middle of its border: ten lines of one
    extent, evenly spaced, the first and the last as far apart as the lines are long."""
    found = []
    lines = sorted(long_lines(image))
    used = set()
    for i, (y, x0, x1, thickness) in enumerate(lines):
        if i in used:
            continue
        same = [j for j in range(i, len(lines)) if abs(lines[j][1] - x0) <= 3 and abs(lines[j][2] - x1) <= 3]
        # The lines run over the border's whole width: its middle is half a thickness in.
        size = x1 - x0 + 1 - thickness
        if len(same) >= 10:
            chosen = same[:10]
            ys = [lines[j][0] for j in chosen]
            steps = [b - a for a, b in zip(ys, ys[1:])]
            if abs((ys[-1] - ys[0]) - size) <= size * 0.03 and max(steps) - min(steps) <= size * 0.02:
                found.append((ys[0], x0 + thickness / 2, size))
                used.update(chosen)
    return sorted(found, key=lambda grid: (round(grid[0] / 20), grid[1]))


def read_grid(image, top, left, size, shapes):
    cell = size / 9
    digits = []
    for index in range(81):
        row, column = divmod(index, 9)
        inset = cell * 0.2
        box = (int(left + column * cell + inset), int(top + row * cell + inset),
               int(left + (column + 1) * cell - inset), int(top + (row + 1) * cell - inset))
        shape = ink_shape(image.crop(box))
        if shape is None:
            digits.append("0")
            continue
        digits.append(str(min(shapes, key=lambda reference: difference(reference[1], shape))[0]))
    return "".join(digits)


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    image = Image.open(sys.argv[1]).convert("L")
    found = grids(image)
    for top, left, size in found:
        print(int(size), read_grid(image, top, left, size, references(size / 9 * 0.62)))
    return 0 if found else 1


if __name__ == "__main__":
    sys.exit(main())
