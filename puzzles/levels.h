// The four levels, each with its name, its file and the word of its options: the one table
// the game, the tool and its options read.
#pragma once

#include <string>

struct LevelInfo {
    const char* name;      // "Easy": the game's option and title, the tool's reports
    const char* fileName;  // "makkelijk.vdb": the level's puzzle file
    const char* word;      // "easy": the tool's --easy-givens
};

// Levels 1..4; entry 0, and any level outside 1..4, has empty texts.
const LevelInfo& LevelInfoOf(int level);

// "--easy-givens" for level 1, and so on.
std::string GivenRangeOption(int level);

// "--easy-score" for level 1, and so on.
std::string ScoreRangeOption(int level);

// The level whose file is called `fileName` (without directory), or 0.
int LevelOfFileName(const std::string& fileName);
