#include "board/puzzle_start.h"

#include "board/board.h"
#include "grading/technique_codes.h"
#include "puzzles/puzzle_file.h"
#include "puzzles/puzzle_lookup.h"
#include "ui/board_accessibility.h"
#include "ui/board_rendering.h"
#include "ui/main_window.h"

WindowId levelOptions[5];

std::string LevelName(Level level)
{
    switch (level) {
    case 1: return "Easy";
    case 2: return "Medium";
    case 3: return "Hard";
    case 4: return "Expert";
    default: return "";
    }
}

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
    const PuzzleFile file = OpenPuzzleFile(path);
    if (file == noPuzzleFile) {
        ReportFailedStart(level, DiagnosePuzzleFile(static_cast<int>(level), path));
        return;
    }
    int64_t index = ReadRandomPuzzle(file, board.record);
    // A file cut short: the draw landed on a record it does not hold, so draw among those it does.
    if (index < 0) index = ReadRandomWholePuzzle(file, board.record);
    ClosePuzzleFile(file);
    if (index < 0) {
        ReportFailedStart(level, PuzzleFileTrouble::Damaged);
        return;
    }

    LoadBoard(level);
    SetWindowTitle(mainWindow, "Vakido - " + LevelName(level) + " #" + std::to_string(index + 1));
    SetLabelText(infoLabel, std::to_string(board.record.givenCount) + " given digits\nHardest technique:\n" +
                                std::string(TechniqueName(board.record.hardestTechnique)));
    AnnounceNewPuzzle(level, index + 1);
    DrawBoard();
    SetFocus(boardCanvas);
}
