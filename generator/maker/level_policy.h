// What each level asks of its puzzles unless told otherwise, and the limits of the search
// for them: the one home of the levels' defaults.
#pragma once

#include <cstdint>

struct GivenRange {
    int min;
    int max;
};

// No puzzle's path score comes near this: a score range up to it keeps any puzzle.
inline constexpr int mostPathScore = 9999;

// The path scores a level's puzzles are dug towards and kept within (RatePuzzle's score).
struct ScoreRange {
    int min = 0;
    int max = mostPathScore;
};

// The given counts a level keeps unless told otherwise: Easy clearly more than Expert, and
// Expert fewer than Hard.
GivenRange DefaultGivenRange(int level);

// The path scores a level keeps unless told otherwise: Easy up to 300, Medium 300-500,
// Hard 500-850, Expert from 800, so that a puzzle of a level is nearly always more work
// than one of the level below.
ScoreRange DefaultScoreRange(int level);

// The most givens a puzzle of the level can keep as the digging makes them: a range whose
// MIN lies above is refused on sight.
int MostGivensReachable(int level);

// The least path score a puzzle of the level with at most `givens.max` givens can have:
// every empty cell takes a step that places it, a naked single (4) at the least, and a
// level above Easy takes one step of its band besides. A score range whose MAX lies below is
// refused on sight.
int LeastPathScore(int level, GivenRange givens);

// How many attempts that keep no new puzzle make a request hopeless: this many when none
// has been kept yet, and otherwise also hopelessFactor times the attempts each kept
// puzzle has taken so far.
inline constexpr uint64_t hopelessAttempts = 100000;
inline constexpr uint64_t hopelessFactor = 50;
// And however many attempts that was: no new puzzle in this much work, counted as the
// ratings and solver calls the attempts made (Attempt::work). Attempts differ twentyfold in
// cost with the ranges asked for; work is counted alike on every machine, and this much of
// it takes about twenty seconds on two threads of the machines the project is built on.
inline constexpr uint64_t hopelessWork = 8000000;

// Each technique of a level's band is the hardest in at least this share of the level's
// puzzles (in percent of the count, rounded down), as far as the attempts find them: a
// technique still short of it after shareFactor times the attempts each puzzle has taken
// gives its places to other puzzles.
inline constexpr int leastTechniquePercent = 5;
inline constexpr uint64_t shareFactor = 200;
