#!/usr/bin/python3
"""Plays the real game from the keyboard under the real screen reader and checks what it says.

Run inside a display and a D-Bus session of its own, with a private HOME whose sound goes
nowhere (orca_speech.sh sets them up):
    orca_speech.py VAKIDO WORK GIVENS SOLUTION
VAKIDO is a game with one-puzzle files beside it, GIVENS and SOLUTION the 81 digits of its
Easy puzzle, WORK a private folder. Orca runs with its default settings; what it says is
what its debug log calls SPEECH OUTPUT. Each step presses keys with xdotool, waits until
the words the player needs have been spoken and the speech has gone quiet, and checks them.
Exit status 0 when every step passed.
"""
import os
import re
import subprocess
import sys
import time

from e2e_support import fail, stop, wait_for

vakido, work, givens, solution = sys.argv[1:5]
log_path = os.path.join(work, "orca.log")
heard_path = os.path.join(work, "heard.txt")
spoken = re.compile(r"SPEECH OUTPUT: '(.*)'\s*(\{.*\})?$")
processes = []


class Speech:
    """What Orca has said, read from its debug log as it grows."""

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.partial = ""
        self.utterances = []
        self.last_change = time.time()

    def poll(self):
        try:
            with open(self.path, encoding="utf-8", errors="replace") as log:
                log.seek(self.offset)
                text = log.read()
                self.offset = log.tell()
        except FileNotFoundError:
            return
        if not text:
            return
        lines = (self.partial + text).split("\n")
        self.partial = lines.pop()
        for line in lines:
            match = spoken.search(line)
            if match:
                self.utterances.append(match.group(1).strip())
                self.last_change = time.time()

    def until(self, test, seconds):
        """Whether test() comes true within `seconds`, the log read as it grows."""
        end = time.time() + seconds
        while time.time() < end:
            self.poll()
            if test():
                return True
            time.sleep(0.05)
        return False

    def wait(self, what, test, seconds=30, diagnose=lambda: ""):
        if not self.until(test, seconds):
            fail("timed out waiting for %s; heard %r%s" % (what, self.utterances[-12:], diagnose()))

    def logged(self, text):
        """Whether Orca's debug log has a line with `text` in it (not only what it said)."""
        with open(self.path, encoding="utf-8", errors="replace") as log:
            return any(text in line for line in log)

    def quiet(self, seconds=0.6, longest=15, from_now=True):
        """Waits until nothing new has been said for a while: counted from now at least, or,
        with from_now false, from the last thing said (no wait when that was long enough ago)."""
        start = time.time()
        end = start + longest
        while time.time() < end:
            self.poll()
            if time.time() - max(self.last_change, start if from_now else 0) >= seconds:
                return
            time.sleep(0.05)


speech = Speech(log_path)
report = []


def start(arguments, errors=subprocess.DEVNULL):
    process = subprocess.Popen(arguments, stdout=subprocess.DEVNULL, stderr=errors)
    processes.append(process)
    return process


def xdotool(*arguments):
    subprocess.run(["xdotool"] + list(arguments), check=True, capture_output=True)


def step(name, keys, needs, forbidden=(), exact=None):
    """Presses `keys` (xdotool key names) and checks what Orca says afterwards: every text of
    `needs` is in one utterance, none of `forbidden` is in any, and with `exact` the
    utterances other than key names are exactly those."""
    speech.quiet(from_now=False)  # the step before ended in a quiet wait of its own
    first = len(speech.utterances)
    for key in keys:
        xdotool("key", "--clearmodifiers", key)
    heard = lambda: speech.utterances[first:]
    for need in needs:
        speech.wait("%s: %r" % (name, need), lambda: any(need in u for u in heard()))
    speech.quiet()
    said = heard()
    for words in forbidden:
        if any(words in u for u in said):
            fail("%s: %r was said: %r" % (name, words, said))
    if exact is not None:
        echoes = {key.lower() for key in keys} | {"backspace", "delete", "space", "tab", "return", "escape"}
        meaningful = [u for u in said if u.lower() not in echoes]
        if meaningful != exact:
            fail("%s: said %r, not %r" % (name, meaningful, exact))
    report.append((name, said))
    print("%-44s %s" % (name + ":", " | ".join(said)))


def accessibility_on():
    """Whether the accessibility bus says a screen reader or accessibility is on: what the
    game reads once as it starts to decide whether to show itself to Orca at all."""
    def status(name):
        reply = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                                "org.freedesktop.DBus.Properties.Get", "string:org.a11y.Status", "string:" + name],
                               capture_output=True, text=True)
        return reply.returncode == 0 and "boolean true" in reply.stdout
    return status("ScreenReaderEnabled") or status("IsEnabled")


def window_manager_running():
    root = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True, text=True)
    return "window id" in root.stdout


def why_the_game_is_silent(game):
    """What a player's helper would look at when the game says nothing at start."""
    facts = []
    if game.poll() is not None:
        facts.append("the game ended with status %d" % game.returncode)
    facts.append("Orca %s the game's application" % ("saw" if speech.logged("application | Vakido") else "never saw"))
    windows = subprocess.run(["xdotool", "search", "--name", "^Vakido"], capture_output=True, text=True).stdout.split()
    focus = subprocess.run(["xdotool", "getwindowfocus"], capture_output=True, text=True).stdout.strip()
    facts.append("game windows %r, focus on %r" % (windows, focus))
    facts.append("accessibility on: %s" % accessibility_on())
    return "; " + "; ".join(facts)


def cell(index, text):
    return "Row %d, column %d: %s" % (index // 9 + 1, index % 9 + 1, text)


try:
    start(["openbox"])
    wait_for("the window manager", window_manager_running)
    # Orca with its default settings in a private folder; its debug log, line-buffered, is
    # what it said.
    start(["/usr/bin/python3", os.path.join(os.path.dirname(os.path.abspath(__file__)), "orca_line_buffered.py"),
           "-u", os.path.join(work, "orca-settings"), "--debug-file", log_path])
    speech.wait("Orca to start", lambda: "Screen reader on." in speech.utterances, 60)
    # Orca greets before it has finished starting; under load the game's first focus could
    # come before Orca listens for it, so the game starts once Orca has been quiet a while
    # and the bus says a screen reader is on (the game looks once, as it starts).
    speech.quiet(seconds=2)
    wait_for("Orca to turn accessibility on", accessibility_on)

    game = start([vakido], open(os.path.join(work, "game.err"), "w"))
    # The fixture: an Easy puzzle whose first cell is empty and whose second is given.
    if givens[0] != "0" or givens[1] == "0":
        fail("the fixture puzzle changed: its first cell must be empty and its second given")
    wrong = str(int(solution[0]) % 9 + 1)
    right = solution[0]
    given = lambda index: cell(index, givens[index] + ", given" if givens[index] != "0" else "empty")

    # Starting: the title, the puzzle and its panel, and the selected cell, in that order.
    first_cell = lambda: any("Row 1, column 1" in u for u in speech.utterances)
    if not speech.until(first_cell, 20):
        # Whether a new window takes the focus is the window manager's choice, made on
        # timestamps that a loaded machine can upset; a player would switch to the game.
        windows = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Vakido - Easy #1$"],
                                 capture_output=True, text=True).stdout.split()
        if windows:
            print("Orca said nothing of the game in 20 s%s; activating its window" % why_the_game_is_silent(game))
            xdotool("windowactivate", windows[0])
    speech.wait("the game's first cell", first_cell, 40, lambda: why_the_game_is_silent(game))
    speech.quiet()
    said = speech.utterances[speech.utterances.index("Screen reader on.") + 1:]
    expected_news = "Easy #1, %d given digits, hardest technique: " % sum(g != "0" for g in givens)
    if len(said) != 2 or not said[0].startswith("Vakido - Easy #1") or not said[1].startswith(expected_news) \
            or not said[1].endswith(". " + cell(0, "empty.")):
        fail("at the start Orca said %r" % said)
    report.append(("start", said))
    print("%-44s %s" % ("start:", " | ".join(said)))
    window = subprocess.run(["xdotool", "search", "--sync", "--name", "^Vakido - Easy #1$"], check=True,
                            capture_output=True, text=True).stdout.split()[0]
    xdotool("windowactivate", "--sync", window)

    # Moving: one cell a key, whichever the direction.
    step("Right", ["Right"], [given(1)], exact=[given(1) + "."])
    step("Down", ["Down"], [given(10)], exact=[given(10) + "."])
    step("Up", ["Up"], [given(1)], exact=[given(1) + "."])
    step("Left", ["Left"], [given(0)], exact=[given(0) + "."])

    # Typing and clearing: the cell as it now stands, after the key's own name.
    step("a digit typed", [wrong], [cell(0, wrong)], exact=[cell(0, wrong) + "."])
    step("Backspace", ["BackSpace"], [cell(0, "empty")], exact=[cell(0, "empty.")])
    step("Backspace on an empty cell", ["BackSpace"], [cell(0, "empty")], exact=[cell(0, "empty.")])
    for key in ["Delete", "0", "space"]:
        step("a digit again", [wrong], [cell(0, wrong)], exact=[cell(0, wrong) + "."])
        step(key, [key], [cell(0, "empty")], exact=[cell(0, "empty.")])

    # A digit on a given cell changes nothing, and says so: the given cell again.
    step("Right to a given", ["Right"], [given(1)], exact=[given(1) + "."])
    step("a digit on a given cell", ["7"], [given(1)], exact=[given(1) + "."])
    step("Left", ["Left"], [given(0)], exact=[given(0) + "."])

    # Check marks a wrong digit; typing over it says the mark is gone.
    step("a wrong digit", [wrong], [cell(0, wrong)], exact=[cell(0, wrong) + "."])
    step("to Check", ["shift+Tab"] * 4, ["Check push button"])
    step("Check", ["space"], ["1 cell(s) wrong, marked red."])
    step("the message dismissed", ["Return"], [cell(0, wrong + ", marked wrong")])
    step("the digit corrected", [right], [cell(0, right)], exact=[cell(0, right) + "."])

    # Hint reveals another cell: the selection goes there and says its digit.
    step("to Hint", ["shift+Tab"] * 3, ["Hint push button"])
    step("Hint", ["space"], [", revealed."])
    revealed = re.search(r"Row (\d), column (\d): (\d), revealed\.", " ".join(speech.utterances[-3:]))
    if not revealed or solution[(int(revealed.group(1)) - 1) * 9 + int(revealed.group(2)) - 1] != revealed.group(3):
        fail("Hint said %r" % speech.utterances[-3:])

    # Show solution leaves the focus on its button, which says what it did.
    step("to Show solution", ["shift+Tab"] * 2, ["Show solution push button"])
    step("Show solution", ["space"], ["Show solution, the solution is shown."])

    # New puzzle and a level switch: the puzzle as the title and the panel show it.
    step("to New puzzle", ["shift+Tab"] * 3, ["New puzzle push button"])
    step("New puzzle", ["space"], [expected_news])
    step("to the levels", ["Tab"], ["Easy"])
    step("a level switch", ["Down"], ["Medium #1, "])
    if not re.fullmatch(r"Medium #1, \d+ given digits, hardest technique: [^.]+\. Row \d, column \d: [^.]+\.",
                        speech.utterances[-1]):
        fail("the level switch said %r" % speech.utterances[-1])
    step("the window title", ["Insert+KP_Enter"], ["Vakido - Medium #1"], exact=["Vakido - Medium #1"])

    # About reads its text as it opens, and closing it comes back to the board.
    step("to About", ["shift+Tab"], ["About Vakido push button"])
    step("About", ["space"], ["About dialog Vakido, version 1.00 A Sudoku game for the desktop.", "Created using: ",
                              "Close push button"])
    step("About closed", ["Escape"], ["Vakido - Medium #1", "Row "], forbidden=["Medium #1, "])
finally:
    with open(heard_path, "w") as out:
        for name, said in report:
            out.write("%s: %s\n" % (name, " | ".join(said)))
    stop(processes)
print("the screen reader heard every step")
