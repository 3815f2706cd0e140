// Whether a puzzle record is one that the game may show as a level's puzzle: `check` asks
// it of every record of a file, and `generate` of every record before it writes one.
#pragma once

#include <string>

#include "puzzles/puzzle_file.h"

// What is wrong with one record of a file of `level`, or an empty string: the solution
// must be a valid complete grid, the givens must agree with it and number givenCount, the
// puzzle must have that one solution, and a fresh rating must give hardestTechnique, of
// the file's level.
std::string CheckRecord(const PuzzleRecord& record, int level);
