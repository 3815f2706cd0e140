// Making rated puzzles: fill a random grid, dig givens out while the solution stays
// unique, rate the result, and keep it for the level its hardest technique belongs to.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "puzzles/puzzle_file.h"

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

enum class Symmetry { None, Rotate180 };

struct LevelRequest {
    int level;             // 1..4
    int count;             // puzzles wanted
    GivenRange givens;     // how many givens a puzzle of this level keeps
    ScoreRange scores;     // the path scores it may have
    bool targeted = true;  // dig towards the level's band (see MakePuzzle); false: blind digging
};

// The given counts a level keeps unless told otherwise: Easy clearly more than Expert, and
// Expert fewer than Hard (about one and a half fewer on average, measured).
GivenRange DefaultGivenRange(int level);

// The path scores a level keeps unless told otherwise: Easy up to 300, Medium 300-500,
// Hard 500-850, Expert from 800. Measured on the default set, a puzzle of a level then
// scores above one of the level below at least 97 times in 100, where the bands of hardest
// technique alone gave 62 for Expert over Hard.
ScoreRange DefaultScoreRange(int level);

// The most givens a puzzle of the level can keep as the digging makes them: a range whose
// MIN lies above is refused on sight. Measured: no Medium puzzle with 65 givens in 100,000
// attempts, no Hard or Expert one with 55 in twenty seconds, while 60 (Medium), 40 (Hard)
// and 50 (Expert) still give puzzles.
int MostGivensReachable(int level);

// The seed of attempt `attempt` for `level`: every attempt has its own, so the outcome
// does not depend on which thread makes it.
uint64_t AttemptSeed(uint64_t seed, int level, uint64_t attempt);

struct Attempt {
    bool unique = false;  // a puzzle with one solution and a given count in the range
    PuzzleRecord record{};
    int score = 0;        // its path score, when it is of the wanted level (or of any, digging blind)
};

// One attempt: a random complete grid, dug in random order towards a given count drawn
// from `givens`, then rated. record.hardestTechnique is 0 when the ladder cannot finish it.
// With a wanted level above 1 the dig goes down to the top of the range, then rates each
// step and stops at the wanted band. For Hard and Expert each step looks at every given
// that can go, and a removal that overshoots the band trades a given back elsewhere; a
// Medium puzzle that ends too easy exchanges givens. A puzzle of the wanted band whose path
// score lies below `scores` is then dug further, and one above it gets givens back, within
// the given range and the band. Every step keeps the puzzle unique; a rating of 0 then also
// means "harder than wanted". The outcome depends on the seed and the arguments alone.
Attempt MakePuzzle(uint64_t attemptSeed, GivenRange givens, Symmetry symmetry, int wantedLevel = 0,
                   ScoreRange scores = {});

// Reports progress: puzzles kept so far, and attempts made.
using ProgressReport = std::function<void(int kept, uint64_t attempts)>;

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

struct LevelOutcome {
    std::vector<PuzzleRecord> records;  // the puzzles kept, in attempt order
    uint64_t attempts = 0;              // attempts made (whole batches, run side by side)
    uint64_t attemptsUsed = 0;          // of those, the ones up to the last puzzle kept
    int refused = 0;                    // puzzles of the level that failed CheckRecord, left out
    std::string firstRefusal;           // what was wrong with the first of them
    bool gaveUp = false;                // attempts stopped finding new puzzles: fewer than asked
};

// Makes `request.count` distinct puzzles of the level, on `jobs` threads, each one checked
// with CheckRecord and within the request's given range. The result depends only on the
// seed and the request, never on `jobs`. Returns early (with fewer puzzles) when `stop`
// becomes true, or when the attempts stop finding new puzzles (gaveUp).
LevelOutcome MakeLevel(uint64_t seed, const LevelRequest& request, Symmetry symmetry, int jobs,
                       const std::atomic<bool>& stop, const ProgressReport& report);
