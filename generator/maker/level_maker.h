// Searching for puzzles: attempts on several threads, each puzzle judged and checked, the
// first distinct ones in attempt order kept. A level's puzzles are one such search, each
// technique of the level's band given its share.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "generator/maker/dig.h"
#include "generator/maker/level_policy.h"
#include "puzzles/puzzle_file.h"

struct LevelRequest {
    int level;             // 1..4
    int count;             // puzzles wanted
    GivenRange givens;     // how many givens a puzzle of this level keeps
    ScoreRange scores;     // the path scores it may have
    bool targeted = true;  // dig towards the level's band (see MakePuzzle); false: blind digging
    uint64_t workLimit = hopelessWork;  // no new puzzle in this much work gives the request up
};

// The seed of attempt `attempt` for `level`: every attempt has its own, so the outcome
// does not depend on which thread makes it.
uint64_t AttemptSeed(uint64_t seed, int level, uint64_t attempt);

// Reports progress: puzzles kept so far, and attempts made.
using ProgressReport = std::function<void(int kept, uint64_t attempts)>;

struct LevelOutcome {
    std::vector<PuzzleRecord> records;  // the puzzles kept, in attempt order
    uint64_t attempts = 0;              // attempts made (whole batches, run side by side)
    uint64_t attemptsUsed = 0;          // of those, the ones up to the last puzzle kept
    int refused = 0;                    // puzzles of the level that failed CheckRecord, left out
    std::string firstRefusal;           // what was wrong with the first of them
    bool gaveUp = false;                // attempts stopped finding new puzzles: fewer than asked
};

// What one attempt digs for: the band of the level it steers towards (0: blind), the
// givens it keeps and the path scores it is dug towards (see MakePuzzle).
struct DigAim {
    int level;
    GivenRange givens;
    ScoreRange scores;
};

// An attempt's puzzle as a search judges it, on the attempt's own thread: whether it is one
// the search asks for, and, for one that is, why it fails the check that any puzzle kept
// must pass (empty when it passes).
struct Judgement {
    bool wanted = false;
    std::string refusal;
};

// A search for distinct puzzles, attempt after attempt, each attempt numbered from 0.
struct PuzzleSearch {
    int count;    // puzzles wanted
    int seedTag;  // keeps the attempts of different searches apart (AttemptSeed's level)
    std::function<DigAim(uint64_t attempt)> aim;
    std::function<Judgement(const Attempt&)> judge;
    int sharesLevel = 0;  // a level whose techniques each get their share of the puzzles; 0: none
    uint64_t workLimit = hopelessWork;  // no new puzzle in this much work gives the search up
};

// Makes `search.count` distinct puzzles that the search wants and that pass its check, on
// `jobs` threads: the first ones in attempt order (with the shares of `sharesLevel` kept).
// The result depends only on the seed and the search, never on `jobs`. Returns early, with
// fewer puzzles, when the attempts stop finding new puzzles (gaveUp).
LevelOutcome SearchPuzzles(uint64_t seed, const PuzzleSearch& search, Symmetry symmetry, int jobs,
                           const ProgressReport& report);

// Makes `request.count` distinct puzzles of the level, each one checked with CheckRecord
// and within the request's given range, each technique of the level's band given its share.
LevelOutcome MakeLevel(uint64_t seed, const LevelRequest& request, Symmetry symmetry, int jobs,
                       const ProgressReport& report);
