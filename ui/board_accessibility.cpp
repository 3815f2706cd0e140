/*
 * Gives the board canvas an accessible 9 x 9 table and keeps each cell's spoken text in step with
 * the shared board and gameState. MakeBoardAccessible sets the table and every cell's layout box
 * once, then fills in the texts through UpdateBoardAccessibility.
 */
#include "ui/board_accessibility.h"

#include "board/puzzle_start.h"
#include "grading/technique_codes.h"
#include "platform/gui.h"
#include "ui/board_layout.h"
#include "ui/main_window.h"

std::string CellDescription(CellNumber n)
{
    // Cells run 1..81 row by row: n = 23 gives row 22 / 9 + 1 = 3 and column 22 % 9 + 1 = 5.
    std::string text = "Row " + std::to_string((n - 1) / 9 + 1) + ", column " + std::to_string((n - 1) % 9 + 1) + ": ";
    if (board.value[n] == 0) return text + "empty";
    text += std::to_string(board.value[n]);
    if (board.kind[n] == Given) text += ", given";
    if (board.kind[n] == Revealed) text += ", revealed";
    // The wrong mark is added after the kind, so a cell can carry both.
    if (board.errorFlag[n] != 0) text += ", marked wrong";
    return text;
}

void MakeBoardAccessible()
{
    SetAccessibleGrid(boardCanvas, "Sudoku board", 9, 9, boardLayoutSize);
    for (CellNumber n = 1; n <= 81; ++n) {
        const LayoutBox box = CellBox(n);
        // The table counts cells from 0, so cell n sits at index n - 1.
        SetAccessibleCellBox(boardCanvas, static_cast<int>(n - 1), box.left, box.top, box.width, box.height);
    }
    UpdateBoardAccessibility();
}

void UpdateBoardAccessibility()
{
    for (CellNumber n = 1; n <= 81; ++n)
        SetAccessibleCell(boardCanvas, static_cast<int>(n - 1), CellDescription(n), static_cast<int>(board.value[n]));
    // The selected cell, 1..81, is shifted to the table's 0-based index.
    SetAccessibleCurrentCell(boardCanvas, static_cast<int>(gameState.selectedCell - 1));
}

void AnnounceNewPuzzle(Level level, int64_t number)
{
    AnnounceNews(LevelName(level) + " #" + std::to_string(number) + ", " + std::to_string(board.record.givenCount) +
                 " given digits, hardest technique: " + std::string(TechniqueName(board.record.hardestTechnique)) + ".");
}
