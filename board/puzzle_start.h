// Starting a puzzle of the checked level, and the levels themselves.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gui.h"
#include "puzzles/puzzle_lookup.h"

// Level: 1 Easy, 2 Medium, 3 Hard, 4 Expert.
using Level = int64_t;

// The option buttons of levels 1..4 (entry 0 unused), filled by BuildMainWindow.
extern WindowId levelOptions[5];

// "Easy", "Medium", "Hard", "Expert" for levels 1..4.
std::string LevelName(Level level);

// The level whose option is checked; 1 when none is.
Level CheckedLevel();

// Draws a random puzzle of the checked level from its file and puts it on the board, with
// title and information text. A file that gives no puzzle (missing, unreadable or damaged)
// is reported in a warning box and changes nothing but which option is checked: after a
// failed start the option of the puzzle in play is checked again.
void StartPuzzle();

// The warning for a level's file (`name`, without directory) that gave no puzzle.
std::string PuzzleFileMessage(PuzzleFileTrouble trouble, const std::string& name);
