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

// How many attempts that keep no new puzzle make a request hopeless: this many when none
// has been kept yet, and otherwise also hopelessFactor times the attempts each kept
// puzzle has taken so far.
inline constexpr uint64_t hopelessAttempts = 100000;
inline constexpr uint64_t hopelessFactor = 50;
// And however many attempts were made: no new puzzle in this many seconds.
inline constexpr int hopelessSeconds = 20;

// Each technique of a level's band is the hardest in at least this share of the level's
// puzzles (in percent of the count, rounded down), as far as the attempts find them: a
// technique still short of it after shareFactor times the attempts each puzzle has taken
// gives its places to other puzzles.
inline constexpr int leastTechniquePercent = 5;
inline constexpr uint64_t shareFactor = 200;
