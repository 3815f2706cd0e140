// Where the puzzle file of a level lies: beside the program, else in a fixed directory.
#pragma once

#include <string>

#include "platform/files.h"

// The directory where the puzzle files are installed, ending with '/'. Each program links
// one definition (fallback_directory.cpp): the install directory, or for the tests a
// folder of the build tree.
extern const std::string FallbackPuzzleDirectory;

// "makkelijk.vdb", "gemiddeld.vdb", "moeilijk.vdb", "expert.vdb" for levels 1..4; empty
// for any other value.
std::string PuzzleFileName(int level);

// The directory of the program's executable, with its trailing '/'. A backslash is an
// ordinary character of a Linux file name, so only '/' separates.
std::string ProgramDirectory();

// The level's file beside the program when a regular file of at least one byte lies
// there, else the same name in FallbackPuzzleDirectory. Opens nothing.
std::string PuzzleFilePath(int level);

// What keeps a level's file at `path` (as PuzzleFilePath gave it) from giving a puzzle,
// once opening it (which found `whenOpened`, none when only its header was refused) or
// drawing from it has failed: nothing at all is there; a folder stands there; it may not be
// read; another program holds it; a named pipe or a device stands there; or it is there
// but damaged (empty, a header the reader refuses, no record to draw). When the lookup
// passed over an empty file or a folder beside the program and found nothing in the
// fallback directory, that one is what the player has.
enum class PuzzleFileTrouble { Missing, Folder, NoPermission, InUse, NotRegular, Damaged };
PuzzleFileTrouble DiagnosePuzzleFile(int level, const std::string& path, const FileProblem& whenOpened);
