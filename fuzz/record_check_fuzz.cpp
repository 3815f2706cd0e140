// Fuzz target over the check of a record's contents: any 164 bytes, as a record of any
// level, are either a puzzle of that level or refused with a reason; a record whose bytes no
// cell can hold is always refused, for that reason first, and the game's test of playable
// records agrees with the file format's words. Nothing crashes.
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/fuzz_support.h"
#include "generator/messages.h"
#include "generator/record_check.h"
#include "grading/grid_geometry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool geometry = (BuildGridGeometry(), true);
    (void)geometry;
    if (size < 1 + sizeof(PuzzleRecord)) return 0;
    const int level = 1 + data[0] % 4;
    PuzzleRecord record;
    std::memcpy(&record, data + 1, sizeof record);
    const std::string digits = RecordDigitsText(RecordDigitsFaultOf(record));
    Require(digits.empty() == IsPlayableRecord(record));
    const std::string problem = CheckRecord(record, level);
    if (!digits.empty()) Require(problem == digits);
    if (problem.empty()) {
        // A record check passes is a puzzle of the level by every other test too.
        const PuzzleVerdict verdict = AssessPuzzle(record.givens);
        Require(verdict.fault == PuzzleFault::None && verdict.hardest == record.hardestTechnique);
        Require(std::memcmp(verdict.solution, record.solution, 81) == 0);
    }
    return 0;
}
