// Fuzz target over the line reader every command shares: any bytes give puzzles whose
// places count up through the input, each one either 81 characters that parse into digits
// or a reason; nothing crashes. It is the fast half of what rate_lines covers, so that it
// reaches millions of runs.
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz/fuzz_support.h"
#include "generator/puzzle_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    PuzzleReader reader({}, in);
    Require(reader.Problems().empty());
    long lastLine = 0;
    for (PuzzleText puzzle; reader.Next(puzzle);) {
        Require(puzzle.source == "-" && puzzle.line > lastLine);
        lastLine = puzzle.line;
        if (!puzzle.problem.empty()) {
            Require(puzzle.problem.rfind("a grid of 9 lines of 9 ends after ", 0) == 0);
            continue;
        }
        uint8_t grid[81];
        const std::string reason = ParsePuzzleLine(puzzle.text, grid);
        if (!reason.empty()) {
            Require(reason.rfind("expected 81 characters, found ", 0) == 0 || reason.rfind("unexpected character '", 0) == 0);
            continue;
        }
        Require(puzzle.text.size() == 81);
        for (uint8_t digit : grid) Require(digit <= 9);
    }
    // The only way the reading stops early is a line far longer than any puzzle.
    Require(reader.ReadError().empty() || reader.ReadError().find(": a line longer than 65536 bytes") != std::string::npos);
    return 0;
}
