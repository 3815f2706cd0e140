#!/usr/bin/env python3
"""A second reading of the grading ladder, in plain Python.

It shares no code and no representation with the engine. The engine keeps bit masks and
lookup tables; here a cell is a (row, column) pair, its candidates a set of digits, and
each technique is written from what it means: "n cells of a house whose candidates hold n
digits together", "a digit whose cells in n rows lie in n columns", and so on, searched
in the order the ladder fixes. For every puzzle it reads the engine's own account of the
solving path (`vakidogenerator rate --json`) and replays it step by step: each step must
be the one this reading takes, with the same placements and the same removals in the same
order, and the rating and the path score (the steps' weights summed) must be the same. Any
difference is printed and the exit status is 1.

Usage: ladder_transcription.py [--expect-codes] VAKIDOGENERATOR [PUZZLE_FILE...]
Puzzles are read one a line; without files, from standard input. With --expect-codes each
line holds a puzzle and the code of its hardest technique, as a puzzle file's record does,
and perhaps its path score, as `dump` prints them; both must be the transcription's too. The exit status is 1 when the engine
fails, prints nothing, or answers fewer puzzles than it was given.
"""
import itertools
import json
import subprocess
import sys

DIGITS = range(1, 10)
CELLS = [(row, column) for row in range(9) for column in range(9)]  # reading order


def box_of(cell):
    """Boxes are numbered like the cells: left to right, then top to bottom."""
    row, column = cell
    return 3 * (row // 3) + column // 3


ROWS = [[(row, column) for column in range(9)] for row in range(9)]
COLUMNS = [[(row, column) for row in range(9)] for column in range(9)]
BOXES = [[cell for cell in CELLS if box_of(cell) == box] for box in range(9)]
HOUSES = ROWS + COLUMNS + BOXES  # the order in which every search visits them


def sees(a, b):
    return a != b and (a[0] == b[0] or a[1] == b[1] or box_of(a) == box_of(b))


PEERS = {cell: [other for other in CELLS if sees(cell, other)] for cell in CELLS}


def choices(n):
    """The ways to choose n of the nine places of a house (or nine digits, or nine lines),
    in the ladder's order: by the last place chosen, then the one before it, and so on."""
    return sorted(itertools.combinations(range(9), n), key=lambda chosen: chosen[::-1])


PAIRS_AND_TRIPLES = {2: choices(2), 3: choices(3)}


def only(items):
    (item,) = items
    return item


def cell_name(cell):
    return "r%dc%d" % (cell[0] + 1, cell[1] + 1)


class Position:
    """A grid being solved: the digit in each cell (0 when empty) and the digits each empty
    cell may still take; the placements and removals of the step in progress are logged."""

    def __init__(self, givens):
        self.digit = {cell: 0 for cell in CELLS}
        self.options = {cell: set(DIGITS) for cell in CELLS}
        self.conflict = False
        self.placed, self.removed = [], []
        for cell, given in zip(CELLS, givens):
            if given and given not in self.options[cell]:
                self.conflict = True
                return
            if given:
                self.place(cell, given)
        self.placed, self.removed = [], []

    def place(self, cell, digit):
        self.digit[cell] = digit
        self.options[cell] = set()
        for peer in PEERS[cell]:
            self.options[peer].discard(digit)
        self.placed.append("%s=%d" % (cell_name(cell), digit))

    def eliminate(self, cell, digits):
        """Takes the digits out of the cell's candidates; true when any of them was one."""
        gone = self.options[cell] & set(digits)
        self.options[cell] -= gone
        self.removed += ["%s<>%d" % (cell_name(cell), digit) for digit in sorted(gone)]
        return bool(gone)

    def solved(self):
        return all(self.digit.values())


def naked_singles(grid):
    """Every empty cell with one candidate left takes it, in reading order, in one pass: a
    placement counts at once for the cells after it."""
    progress = False
    for cell in CELLS:
        if not grid.digit[cell] and len(grid.options[cell]) == 1:
            grid.place(cell, only(grid.options[cell]))
            progress = True
    return progress


def places(grid, house):
    """For each digit, the places (0..8) of the house where it may still go. The techniques
    below change the grid only just before they return, so a house's places hold for the
    whole of its search."""
    where = {digit: set() for digit in DIGITS}
    for place, cell in enumerate(house):
        for digit in grid.options[cell]:
            where[digit].add(place)
    return where


def hidden_single(grid):
    """The first house, then digit, where the digit has one cell left takes it there."""
    for house in HOUSES:
        where = places(grid, house)
        for digit in DIGITS:
            if len(where[digit]) == 1:
                grid.place(house[only(where[digit])], digit)
                return True
    return False


def pointing_or_box_line(grid):
    """A digit confined within a box to one row or column leaves the rest of that line (both
    lines when it has one cell there); failing any, a digit confined within a line to one box
    leaves the rest of that box."""
    for box, house in enumerate(BOXES):
        where = places(grid, house)
        for digit in DIGITS:
            spots = [house[place] for place in where[digit]]
            removed = False
            for line_of, lines in ((lambda cell: cell[0], ROWS), (lambda cell: cell[1], COLUMNS)):
                held_by = {line_of(cell) for cell in spots}
                if len(held_by) == 1:
                    for cell in lines[only(held_by)]:
                        if box_of(cell) != box:
                            removed |= grid.eliminate(cell, {digit})
            if removed:
                return True
    for line in ROWS + COLUMNS:
        for digit in DIGITS:
            boxes = {box_of(cell) for cell in line if digit in grid.options[cell]}
            if len(boxes) != 1:
                continue
            removed = False
            for cell in BOXES[only(boxes)]:
                if cell not in line:
                    removed |= grid.eliminate(cell, {digit})
            if removed:
                return True
    return False


def naked_subset(n):
    """n empty cells of a house whose candidates hold n digits between them: those digits
    leave the house's other cells."""
    def technique(grid):
        for house in HOUSES:
            options = [None if grid.digit[cell] else grid.options[cell] for cell in house]
            for chosen in PAIRS_AND_TRIPLES[n]:
                picked = [options[place] for place in chosen]
                if None in picked:
                    continue
                digits = set().union(*picked)
                if len(digits) != n:
                    continue
                removed = False
                for place, cell in enumerate(house):
                    if place not in chosen:
                        removed |= grid.eliminate(cell, digits)
                if removed:
                    return True
        return False
    return technique


def hidden_subset(n):
    """n digits not yet in a house whose cells there are n cells: those cells keep only
    those digits."""
    def technique(grid):
        for house in HOUSES:
            present = {grid.digit[cell] for cell in house}
            where = places(grid, house)
            for chosen in PAIRS_AND_TRIPLES[n]:
                digits = {place + 1 for place in chosen}
                if digits & present:
                    continue
                held = set().union(*(where[digit] for digit in digits))
                if len(held) != n:
                    continue
                removed = False
                for cell in [house[place] for place in sorted(held)]:
                    removed |= grid.eliminate(cell, grid.options[cell] - digits)
                if removed:
                    return True
        return False
    return technique


def fish(n):
    """For a digit, n rows whose cells for it lie in n columns between them: it leaves those
    columns' other cells. Then the same with columns for rows; then the next digit."""
    def technique(grid):
        for digit in DIGITS:
            for bases, covers in ((ROWS, COLUMNS), (COLUMNS, ROWS)):
                # For each base line, the cover lines that cross it where the digit may go.
                crossings = [{index for index, cell in enumerate(line) if digit in grid.options[cell]}
                             for line in bases]
                for chosen in PAIRS_AND_TRIPLES[n]:
                    if not all(crossings[base] for base in chosen):
                        continue
                    cover = set().union(*(crossings[base] for base in chosen))
                    if len(cover) != n:
                        continue
                    removed = False
                    for line in sorted(cover):
                        for index, cell in enumerate(covers[line]):
                            if index not in chosen:
                                removed |= grid.eliminate(cell, {digit})
                    if removed:
                        return True
        return False
    return technique


def xy_wing(grid):
    """A pivot {a,b} and two of its peers {a,z} and {b,z}: one of the two holds z, so z leaves
    every cell that sees both. Pivots in reading order, each pincer among its peers in order."""
    for pivot in CELLS:
        pivot_digits = grid.options[pivot]
        if len(pivot_digits) != 2:
            continue
        for first in PEERS[pivot]:
            first_digits = grid.options[first]
            if len(first_digits) != 2 or len(first_digits & pivot_digits) != 1:
                continue
            z = first_digits - pivot_digits
            for second in PEERS[pivot]:
                if grid.options[second] != z | (pivot_digits - first_digits):
                    continue
                removed = False
                for cell in CELLS:
                    if sees(cell, first) and sees(cell, second):
                        removed |= grid.eliminate(cell, z)
                if removed:
                    return True
    return False


def xyz_wing(grid):
    """A pivot {a,b,z} and two of its peers {a,z} and {b,z}: one of the three holds z, so z
    leaves every cell that sees all three. Each pair of pincers is taken once."""
    for pivot in CELLS:
        pivot_digits = grid.options[pivot]
        if len(pivot_digits) != 3:
            continue
        pincers = PEERS[pivot]
        for i, first in enumerate(pincers):
            for second in pincers[i + 1:]:
                a, b = grid.options[first], grid.options[second]
                if len(a) != 2 or len(b) != 2 or not a <= pivot_digits or not b <= pivot_digits \
                        or a | b != pivot_digits:
                    continue
                removed = False
                for cell in CELLS:
                    if sees(cell, pivot) and sees(cell, first) and sees(cell, second):
                        removed |= grid.eliminate(cell, a & b)
                if removed:
                    return True
    return False


# The ladder: code, name, level band and technique, tried in this order.
LADDER = [(1, "Naked single", 1, naked_singles), (2, "Hidden single", 1, hidden_single),
          (3, "Pointing / box-line", 2, pointing_or_box_line), (4, "Naked pair", 2, naked_subset(2)),
          (5, "Hidden pair", 2, hidden_subset(2)), (6, "Naked triple", 3, naked_subset(3)),
          (7, "Hidden triple", 3, hidden_subset(3)), (8, "X-Wing", 3, fish(2)), (9, "Swordfish", 3, fish(3)),
          (10, "XY-Wing", 4, xy_wing), (11, "XYZ-Wing", 4, xyz_wing)]
NAME = {code: name for code, name, _, _ in LADDER}
# The path score's weight of a step: a pass of naked singles counts it for each digit placed.
WEIGHT = {1: 4, 2: 14, 3: 50, 4: 60, 5: 70, 6: 80, 7: 100, 8: 140, 9: 150, 10: 160, 11: 180}
BAND = {code: band for code, _, band, _ in LADDER}


def step(grid):
    """One step with the first technique that makes progress; its code, or 0."""
    grid.placed, grid.removed = [], []
    for code, _, _, technique in LADDER:
        if technique(grid):
            return code
    return 0


def check(engine_object):
    """Replays one puzzle's steps; returns a list of differences in any field."""
    grid = Position([0 if c in ".0" else int(c) for c in engine_object["puzzle"]])
    if grid.conflict:
        if engine_object["code"] != 0 or engine_object.get("error") != "givens in conflict" or engine_object["steps"]:
            return ["the givens conflict, and the engine says %r" % engine_object]
        return []
    hardest = score = 0
    for number, engine_step in enumerate(engine_object["steps"], 1):
        code = step(grid)
        if code == 0 or (code, NAME[code]) != (engine_step["code"], engine_step["name"]):
            return ["step %d: the engine took %d (%s), the transcription %d" % (
                number, engine_step["code"], engine_step["name"], code)]
        if (grid.placed, grid.removed) != (engine_step["placed"], engine_step["removed"]):
            return ["step %d (code %d): effects differ: engine %s %s, transcription %s %s" % (
                number, code, engine_step["placed"], engine_step["removed"], grid.placed, grid.removed)]
        hardest = max(hardest, code)
        score += WEIGHT[code] * (len(grid.placed) if code == 1 else 1)
    if not grid.solved() and step(grid) != 0:
        return ["the engine stopped where the transcription goes on"]
    # The rating is the hardest step when the ladder finishes the grid, else none.
    rating = (hardest, NAME[hardest], BAND[hardest]) if grid.solved() and hardest else (0, "-", 0)
    if (engine_object["code"], engine_object["name"], engine_object["level"]) != rating:
        return ["rated %s, not %s" % ((engine_object["code"], engine_object["name"], engine_object["level"]), rating)]
    # The path score sums the steps' weights when the ladder finishes the grid, else it is 0.
    if engine_object["score"] != (score if rating[0] else 0):
        return ["path score %d, not %d" % (engine_object["score"], score if rating[0] else 0)]
    return []


def puzzles_in(text):
    """The puzzle lines of the input: the lines that are neither blank nor comments."""
    return sum(1 for line in text.splitlines() if line.strip() and not line.startswith("#"))


def main():
    arguments = sys.argv[1:]
    expect_codes = arguments[:1] == ["--expect-codes"]
    if expect_codes:
        arguments = arguments[1:]
    if not arguments:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    text = "".join(open(path).read() for path in arguments[1:]) if len(arguments) > 1 else sys.stdin.read()
    expected = puzzles_in(text)
    records = [line.split() for line in text.splitlines() if line.strip() and not line.startswith("#")] \
        if expect_codes else []
    codes = [int(fields[1]) for fields in records]
    # A third field, when there is one, is the path score the file's reader gave.
    scores = [int(fields[2]) if len(fields) > 2 else None for fields in records]
    result = subprocess.run([arguments[0], "rate", "--json"], input=text, capture_output=True, text=True)
    failures = steps = puzzles = 0
    for line in result.stdout.splitlines():
        engine_object = json.loads(line)
        problems = check(engine_object)
        if expect_codes and not problems and puzzles < len(codes) and engine_object["code"] != codes[puzzles]:
            problems = ["the file says code %d, the transcription rates %d" % (codes[puzzles], engine_object["code"])]
        if expect_codes and not problems and puzzles < len(scores) and scores[puzzles] not in (None, engine_object["score"]):
            problems = ["the reader says path score %d, the transcription %d" % (scores[puzzles], engine_object["score"])]
        puzzles += 1
        steps += len(engine_object["steps"])
        for problem in problems:
            failures += 1
            print("%s: %s" % (engine_object["puzzle"], problem))
    print("%d puzzles, %d steps compared with the transcription: %d passed, %d failed" % (
        puzzles, steps, puzzles - failures, failures))
    # A comparison counts only when the engine ran and answered every puzzle.
    if result.returncode not in (0, 1):
        print("the engine failed (status %d): %s" % (result.returncode, result.stderr.strip()))
        return 1
    if puzzles == 0 or puzzles != expected:
        print("the engine answered %d of %d puzzles" % (puzzles, expected))
        return 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
