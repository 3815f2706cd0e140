// The tool's voice: each situation has one wording, the same from every command.
#include <gtest/gtest.h>

#include <sstream>

#include "generator/messages.h"
#include "generator/record_check.h"

namespace {

// Each message helper is checked by its exact text, so that every command that calls it says the
// same words.
TEST(Messages, EachSituationHasOneWording)
{
    // One stream gathers the three calls below, so a single comparison checks their order, the
    // tool's name before each and the line end after each.
    std::ostringstream said;
    // Say puts the tool's name before the text; AndNothingChanged adds the closing words about the
    // files.
    Say(said, AndNothingChanged("cannot lock d: Permission denied"));
    // Warn adds "warning: " after the tool's name, and PuzzlesText(1) takes the singular.
    Warn(said, "only " + PuzzlesText(1) + " to choose 2 from");
    // SayUsage names the command, adds a second line pointing at that command's help and returns
    // 2, the status the tool gives for a usage error.
    EXPECT_EQ(SayUsage(said, "print", "--seed requires --count"), 2);
    EXPECT_EQ(said.str(),
              "vakidogenerator: cannot lock d: Permission denied; no file was changed\n"
              "vakidogenerator: warning: only 1 puzzle to choose 2 from\n"
              "vakidogenerator: print: --seed requires --count\n"
              "Run 'vakidogenerator print --help' for usage.\n");

    // Record and cell numbers go in from zero and come out from one: cell 33 is row 33/9+1 = 4,
    // column 33%9+1 = 7, so r4c7.
    const std::pair<std::string, std::string> wordings[] = {
        {PuzzlesText(0), "0 puzzles"},
        {PuzzlesText(4), "4 puzzles"},
        {Counted(1, "whole record"), "1 whole record"},
        {RecordNumber(0), "#1"},
        {RecordNumber(273), "#274"},
        {CellName(0), "r1c1"},
        {CellName(80), "r9c9"},
        {CellName(33), "r4c7"},
        {CannotRead("-", "Bad file descriptor"), "cannot read standard input: Bad file descriptor"},
        {CannotRead("list.txt", "No such file or directory"), "cannot read list.txt: No such file or directory"},
        {SeedText(42), "seed 42"},
        {WaitingForWriter("out"), "another vakidogenerator is writing to out; waiting for it to finish..."},
        {WaitingForGame("expert.vdb"), "expert.vdb is in use by another program; waiting for it a moment..."},
        {CannotWriteStandardOutput(28), "cannot write standard output: No space left on device"},
        {std::string(PuzzleFaultText(PuzzleFault::Conflict)), "givens in conflict"},
        {std::string(PuzzleFaultText(PuzzleFault::NoSolution)), "no solution"},
        {std::string(PuzzleFaultText(PuzzleFault::SeveralSolutions)), "more than one solution"},
        {std::string(PuzzleFaultText(PuzzleFault::NothingToSolve)), "every cell is given: nothing to solve"},
        {std::string(PuzzleFaultText(PuzzleFault::BeyondLadder)), "needs techniques beyond the ladder"},
        {LadderStopsText(1), "the ladder stops with 1 cell empty"},
        {LadderStopsText(81), "the ladder stops with 81 cells empty"},
        {RecordDigitsText({RecordDigitsFault::Kind::Given, 0, 200}), "given 200 at r1c1 is not a digit"},
        {RecordDigitsText({RecordDigitsFault::Kind::Solution, 5, 0}), "solution 0 at r1c6 is not a digit 1 to 9"},
        {interruptedBeforeWriting, "vakidogenerator: interrupted; no file was changed\n"},
        {interruptedAfterWriting, "vakidogenerator: interrupted; the files were written first\n"},
    };
    for (const auto& [said, wanted] : wordings) EXPECT_EQ(said, wanted);
}

// A level file's faults, said from the facts the reader gives.
TEST(Messages, LevelFileFaultsAreSaidFromTheirFacts)
{
    // With no header bytes read, the empty file is said rather than the magic fault.
    LevelFileContents file;
    file.headerBytes = 0;
    file.headerFault = HeaderFault::Magic;
    EXPECT_EQ(NotPuzzleFileText(file), "the file is empty");
    // With a whole header of 16 bytes, the magic fault is said.
    file.headerBytes = 16;
    EXPECT_EQ(NotPuzzleFileText(file), "not a puzzle file (it does not start with VKDO)");
    file.headerFault = HeaderFault::Version;
    file.header.version = 2;
    EXPECT_EQ(NotPuzzleFileText(file), "version 2, not 1");
    // A refusal to open the file outranks the version fault still set in the header.
    file.why = {FileRefusal::HeldElsewhere, 0};
    EXPECT_EQ(NotPuzzleFileText(file), "in use by another program");

    // A whole header with no fault gives an empty wording, which leaves the count and level
    // wordings to check.
    LevelFileContents good;
    good.headerBytes = 16;
    good.header.level = 1;
    good.count = 3;
    good.records.resize(1);
    good.namedLevel = 4;
    EXPECT_EQ(NotPuzzleFileText(good), "");
    EXPECT_EQ(CountFaultText(good), "recordCount 3 but the file ends after 1 whole record");
    EXPECT_EQ(LevelFaultText(good), "the header says level 1 (Easy), but expert.vdb is the file of level 4 (Expert)");
    // A negative count is said as no puzzle, with the count as read.
    good.count = -5;
    EXPECT_EQ(CountFaultText(good), "the file holds no puzzle (recordCount -5)");
    // A header cut short outranks the count fault: 9 of 16 bytes.
    good.headerBytes = 9;
    EXPECT_EQ(CountFaultText(good), "the file ends inside its header, after 9 of 16 bytes");
}

}  // namespace
