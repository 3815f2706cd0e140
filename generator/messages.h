// The tool's one voice: every failure, warning and note it writes to standard error starts
// with the program's name, and each situation is worded once, here, so that the same fault
// reads the same from every command. The commands hand over facts; this says them.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "puzzles/puzzle_file.h"

inline constexpr std::string_view programName = "vakidogenerator";

// "vakidogenerator: TEXT": a failure, or a note such as the seed drawn.
void Say(std::ostream& err, std::string_view text);
// "vakidogenerator: warning: TEXT": something the user should know that does not fail.
void Warn(std::ostream& err, std::string_view text);
// Bad usage: "vakidogenerator: COMMAND: TEXT", then where the command's help is. Gives 2,
// the status of bad usage.
int SayUsage(std::ostream& err, std::string_view command, std::string_view text);

// What every writing command adds to a failure that left the files as they were.
inline constexpr std::string_view nothingChanged = "no file was changed";
// "PROBLEM; no file was changed".
std::string AndNothingChanged(std::string_view problem);

// A count as every report says it: "1 puzzle", "4 puzzles" (the noun's plural adds "s").
std::string Counted(int64_t count, std::string_view noun);
inline std::string PuzzlesText(int64_t count) { return Counted(count, "puzzle"); }

// A record by its index from 0, as a person counts it and the game's title shows it: "#1".
std::string RecordNumber(int64_t index);

// A cell by its index 0..80, as a person names it: "r4c7", rows and columns counted 1..9.
std::string CellName(int cell);

// A technique's name within a sentence: "naked single", but "X-Wing" and "Swordfish".
std::string NameInSentence(std::string_view name);

// "cannot read NAME: REASON"; "-" is named "standard input".
std::string CannotRead(std::string_view name, std::string_view reason);

// "seed N": the seed a command drew from the clock, said so that the run can be repeated.
std::string SeedText(uint64_t seed);

// Before a command waits for puzzles typed at a terminal.
inline constexpr std::string_view readingTerminal = "reading puzzles from the terminal; Ctrl+D ends them";

// A page of an earlier, longer sheet that a new sheet's last page would leave behind.
std::string RemovedOldPage(std::string_view path);

// While another writer of the folder holds it.
std::string WaitingForWriter(std::string_view directory);
// While the game holds a level file for the moment of its draw.
std::string WaitingForGame(std::string_view path);

// Said from a signal handler, so fixed in advance: an interrupt before the files were
// touched, and one that waited until they were written.
extern const char interruptedBeforeWriting[];
extern const char interruptedAfterWriting[];

// When an allocation fails: the command ends with it, status 1.
inline constexpr std::string_view outOfMemory = "out of memory";

// "cannot write standard output: REASON".
std::string CannotWriteStandardOutput(int error);

// Why a level file is no puzzle file at all (its path, or its header); empty when it is one.
std::string NotPuzzleFileText(const LevelFileContents& file);
// Why the file does not hold the records its header counts (its header cut short, a
// recordCount of 0 or less, fewer whole records than counted); empty when it does.
std::string CountFaultText(const LevelFileContents& file);
// When the file bears a level's file name and its header names another level.
std::string LevelFaultText(const LevelFileContents& file);
// What keeps a record from being a puzzle at all ("given 200 at r1c1 is not a digit").
std::string RecordDigitsText(const RecordDigitsFault& fault);
