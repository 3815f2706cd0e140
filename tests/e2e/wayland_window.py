#!/usr/bin/python3
"""Starts the real game under a real Wayland compositor, Weston on its headless backend, and
looks at it as the desktop does.

    wayland_window.py VAKIDO WORK SCALE

VAKIDO is a game with puzzle files beside it, WORK a private folder (mode 0700) that is the
XDG_RUNTIME_DIR, SCALE the output scale (1 or 2). Checks that the game runs natively
(QT_QPA_PLATFORM=wayland): its window maps as a top-level window with the title "Vakido -
Easy #N" and the app id of its desktop entry, org.vakido.Vakido; it prints nothing on
standard error; and a screenshot shows the board, drawn at the output's own resolution
(at scale 2, not pixels doubled). Exit status 0 when every check passed.
"""
import glob
import os
import re
import subprocess
import sys

from PIL import Image

from e2e_support import fail, stop, wait_for

vakido, work, scale = sys.argv[1], sys.argv[2], int(sys.argv[3])
environment = dict(os.environ, XDG_RUNTIME_DIR=work, WAYLAND_DISPLAY="vakido-test")
environment.pop("DISPLAY", None)
processes = []


def scene_graph():
    run = subprocess.run(["weston-debug", "scene-graph"], env=environment, capture_output=True, text=True, timeout=10)
    return run.stdout


try:
    # --debug lets weston-debug and weston-screenshooter in; pixman draws real pixels.
    processes.append(subprocess.Popen(
        ["weston", "--backend=headless-backend.so", "--use-pixman", "--socket=vakido-test", "--debug",
         "--width=1280", "--height=960", "--scale=%d" % scale, "--idle-time=0"],
        env=environment, stdout=subprocess.DEVNULL, stderr=open(os.path.join(work, "weston.log"), "w")))
    wait_for("the compositor", lambda: os.path.exists(os.path.join(work, "vakido-test")))

    errors = open(os.path.join(work, "game.err"), "w")
    game = subprocess.Popen([vakido], env=dict(environment, QT_QPA_PLATFORM="wayland"), stdout=subprocess.DEVNULL,
                            stderr=errors)
    processes.append(game)

    window = re.compile(r"role xdg_toplevel, .*top-level window '(Vakido - Easy #\d+)' of (\S+),")
    found = wait_for("the game's window in the scene graph", lambda: window.search(scene_graph()))
    title, app_id = found.group(1), found.group(2)
    if app_id != "org.vakido.Vakido":
        fail("the window's app id is %r, not org.vakido.Vakido" % app_id)
    print("the window maps as %r with the app id %s" % (title, app_id))

    side = 364 * scale

    def board_rows(image):
        """The rows of the screenshot whose longest run of black is as long as the board is
        wide: the top and bottom of its frame, a square of black lines 364 units a side."""
        pixels = image.load()
        width, height = image.size
        rows = []
        for y in range(height):
            longest = run = 0
            for x in range(width):
                run = run + 1 if sum(pixels[x, y]) < 60 else 0
                longest = max(longest, run)
            if abs(longest - side) <= 4 * scale:
                rows.append(y)
        return rows

    # The screenshot, once the board is drawn (the first frames may still be empty).
    def shot():
        for old in glob.glob(os.path.join(work, "wayland-screenshot-*.png")):
            os.remove(old)
        subprocess.run(["weston-screenshooter"], env=environment, cwd=work, capture_output=True, timeout=10)
        taken = glob.glob(os.path.join(work, "wayland-screenshot-*.png"))
        if not taken:
            return None
        image = Image.open(taken[0]).convert("RGB")
        rows = board_rows(image)
        return (image, rows) if len(rows) >= 2 * scale else None

    image, rows = wait_for("a screenshot that shows the board", shot, 60)
    width, height = image.size
    if (width, height) != (1280 * scale, 960 * scale):
        fail("the screenshot is %dx%d, not at the output's resolution" % (width, height))
    pixels = image.load()
    black = lambda x, y: sum(pixels[x, y]) < 60
    top, bottom = rows[0], rows[-1]
    if abs((bottom - top + 1) - side) > 3 * scale:
        fail("the board's frame is %d pixels high, not about %d" % (bottom - top + 1, side))
    print("the board is %d pixels high at scale %d" % (bottom - top + 1, scale))

    # Drawn at the output's resolution: at scale 2, a picture drawn at scale 1 and doubled
    # has every 2 x 2 block of one colour for one of the four alignments. The check is first
    # shown to catch such a picture, made from the screenshot itself.
    if scale == 2:
        xs = [x for x in range(width) if black(x, top)]
        box = (xs[0], top, xs[-1] + 1, bottom + 1)

        def doubled(picture):
            pixels = picture.load()
            w, h = picture.size
            for dx in (0, 1):
                for dy in (0, 1):
                    mixed = sum(len({pixels[x, y], pixels[x + 1, y], pixels[x, y + 1], pixels[x + 1, y + 1]}) > 1
                                for y in range(dy, h - 1, 2) for x in range(dx, w - 1, 2))
                    if mixed < 100:
                        return True
            return False

        board = image.crop(box)
        half = board.resize((board.width // 2, board.height // 2), Image.NEAREST)
        if not doubled(half.resize((half.width * 2, half.height * 2), Image.NEAREST)):
            fail("the check for a doubled picture misses one")
        if doubled(board):
            fail("the board looks drawn at scale 1 and doubled")
        print("the board is drawn at the output's own resolution")

    game.terminate()
    game.wait(10)
    errors.close()
    said = open(os.path.join(work, "game.err")).read()
    if said.strip():
        fail("the game printed on standard error: " + said)
finally:
    stop(processes)
print("the game runs natively on Wayland at scale %d" % scale)
