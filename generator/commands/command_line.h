// What the commands' options share: checks of whole numbers, ranges and seeds that the
// parser applies, and the texts that more than one command's help repeats.
#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "generator/maker/level_policy.h"
#include "generator/maker/order_maker.h"
#include "grading/technique_codes.h"

// A whole number of digits alone (no sign, no exponent, no unit), or none.
std::optional<long long> WholeNumber(std::string_view text);

// An option's value must be a whole number from `min` to `max`: "2x" and "1e9" are not
// numbers at all, and are said to be so.
CLI::Validator WholeNumberIn(long long min, long long max);

// The threads a command works on, -j or --jobs, 1 to 256.
CLI::Option* AddJobsOption(CLI::App* command, int& jobs, const std::string& description);

// One of `choices` (written in any case): an unknown word is named with every choice.
CLI::Validator OneOf(std::initializer_list<std::string> choices);

// A seed: a whole number from 0 to 2^64 - 1, nothing else. Reading it gives none for
// anything else.
CLI::Validator SeedNumber();
std::optional<uint64_t> ParseSeed(const std::string& text);

// "MIN-MAX" of whole numbers, spaces allowed around either. A range of given counts for a
// level: 17 <= MIN <= MAX <= 81, MIN below 81 and no more than the digging reaches for the
// level. A range of path scores: 0 <= MIN <= MAX <= mostPathScore.
CLI::Validator GivenRangeOf(int level);
CLI::Validator ScoreRangeOf(int level);
GivenRange ParseGivenRange(const std::string& text);
ScoreRange ParseScoreRange(const std::string& text);

// A technique of the ladder, by its name in any case, with spaces, hyphens or underscores
// alike ("x-wing", "Naked_Triple"), by either half of "Pointing / box-line", or by its
// code 1..11: an unknown one is named with every name.
CLI::Validator TechniqueNamed();
TechniqueCode ParseTechnique(const std::string& text);

// SE ratings "MIN-MAX" or one rating, each a number with at most one decimal ("3.2-3.8",
// "4.2", "2-3"), MIN <= MAX.
CLI::Validator SeRangeText();
SeRange ParseSeRange(const std::string& text);

// "naked single 4 for each digit placed, hidden single 14, ...": the path score's weights,
// read from the technique table, for the help of the commands that give scores.
std::string PathScoreHelp();

// How every command that reads puzzles reads them, for their help.
extern const char* const puzzleLinesHelp;
