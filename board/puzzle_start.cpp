#include "board/puzzle_start.h"

#include "board/board.h"
#include "grading/technique_codes.h"
#include "puzzles/puzzle_file.h"
#include "puzzles/levels.h"
#include "puzzles/puzzle_lookup.h"
#include "ui/board_accessibility.h"
#include "ui/board_rendering.h"
#include "ui/main_window.h"

WindowId levelOptions[5];

std::string LevelName(Level level) { return LevelInfoOf(static_cast<int>(level)).name; }

Level CheckedLevel()
{
    for (Level i = 1; i <= 4; ++i)
        if (IsOptionChecked(levelOptions[i])) return i;
    return 1;
}

std::string PuzzleFileMessage(PuzzleFileTrouble trouble, const std::string& name)
{
    switch (trouble) {
    case PuzzleFileTrouble::Missing: return "Puzzle file " + name + " not found.\nRun vakidogenerator first.";
    case PuzzleFileTrouble::Folder: return "Puzzle file " + name + " is a folder, not a puzzle file.";
    case PuzzleFileTrouble::NoPermission: return "Puzzle file " + name + " cannot be read: permission denied.";
    case PuzzleFileTrouble::InUse: return "Puzzle file " + name + " is in use by another program.";
    case PuzzleFileTrouble::NotRegular: return "Puzzle file " + name + " is not a regular file.";
    case PuzzleFileTrouble::Damaged: break;
    }
    return "Puzzle file " + name + " is damaged.\nRun vakidogenerator again.";
}

namespace {

// A start that failed says why, and leaves the option of the puzzle in play checked, so that
// the options, the title and the board agree. Before any puzzle the clicked option stays.
void ReportFailedStart(Level level, PuzzleFileTrouble trouble)
{
    ShowMessageBox("Vakido", PuzzleFileMessage(trouble, PuzzleFileName(static_cast<int>(level))), MessageIcon::Warning);
    if (gameState.puzzleLoaded) CheckOption(levelOptions[gameState.currentLevel]);
}

}  // namespace

void StartPuzzle()
{
    const Level level = CheckedLevel();
    const std::string path = PuzzleFilePath(static_cast<int>(level));
    FileProblem why;
    const PuzzleFile file = OpenPuzzleFile(path, why);
    if (file == noPuzzleFile) {
        ReportFailedStart(level, DiagnosePuzzleFile(static_cast<int>(level), path, why));
        return;
    }
    // The board keeps the record of the puzzle in play until a new one is sure.
    PuzzleRecord drawn;
    int64_t index = ReadRandomPuzzle(file, drawn);
    // The draw landed on a record the file does not hold whole (it is cut short), or on
    // bytes that no cell can hold: draw among the records that are puzzles.
    if (index < 0 || !IsPlayableRecord(drawn)) index = ReadRandomPlayablePuzzle(file, drawn);
    ClosePuzzleFile(file);
    if (index < 0) {
        ReportFailedStart(level, PuzzleFileTrouble::Damaged);
        return;
    }
    board.record = drawn;

    LoadBoard(level);
    SetWindowTitle(mainWindow, "Vakido - " + LevelName(level) + " #" + std::to_string(index + 1));
    SetLabelText(infoLabel, std::to_string(board.record.givenCount) + " given digits\nHardest technique:\n" +
                                std::string(TechniqueName(board.record.hardestTechnique)));
    AnnounceNewPuzzle(level, index + 1);
    DrawBoard();
    SetFocus(boardCanvas);
}
