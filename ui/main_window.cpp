/*
 * Builds the main window and its controls, keeping their handles in globals that event dispatch
 * and drawing compare against. The canvas is sized to the layout square and gets its accessible
 * table at once. The right-hand column is stacked from a running top: the level options first,
 * with the first one checked, then the action buttons, the information label and the About button.
 */
#include "ui/main_window.h"

#include "board/puzzle_start.h"
#include "ui/board_accessibility.h"
#include "ui/board_layout.h"

WindowId mainWindow;
WindowId boardCanvas;
WindowId newPuzzleButton;
WindowId checkButton;
WindowId hintButton;
WindowId showSolutionButton;
WindowId infoLabel;
WindowId aboutButton;

static constexpr Colour white{255, 255, 255};
static constexpr int buttonWidth = 150;
static constexpr int buttonHeight = 28;
static constexpr int buttonStep = buttonHeight + 8;

void BuildMainWindow()
{
    mainWindow = CreateMainWindow("Vakido", 100, 100, 640, 440);
    SetWindowBackground(mainWindow, white);
    // The canvas is made 364 x 364. DrawBoard rescales from whatever width the canvas reports.
    boardCanvas = CreateCanvas(mainWindow, 30, 30, boardLayoutSize, boardLayoutSize);
    // This must follow the canvas's creation, since it builds the table on boardCanvas.
    MakeBoardAccessible();

    // The right-hand column, top to bottom, from a running top t.
    int t = 32;
    for (Level level = 1; level <= 4; ++level) {
        // Options are stored at indices 1..4 and placed at tops 32, 58, 84 and 110, leaving t at
        // 136.
        levelOptions[level] = CreateOptionButton(mainWindow, LevelName(level), 440, t, 120, 20);
        t += 26;
    }
    CheckOption(levelOptions[1]);

    // New puzzle sits at 150, then Check, Hint and Show solution at 186, 222 and 258. The label
    // follows at 302 and ends at 362.
    t += 14;
    newPuzzleButton = CreatePushButton(mainWindow, "New puzzle", 440, t, buttonWidth, buttonHeight, false);
    t += buttonStep;
    checkButton = CreatePushButton(mainWindow, "Check", 440, t, buttonWidth, buttonHeight, false);
    t += buttonStep;
    hintButton = CreatePushButton(mainWindow, "Hint", 440, t, buttonWidth, buttonHeight, false);
    t += buttonStep;
    showSolutionButton = CreatePushButton(mainWindow, "Show solution", 440, t, buttonWidth, buttonHeight, false);

    t += 44;
    infoLabel = CreateTextLabel(mainWindow, "", 440, t, 180, 60);
    SetLabelBackground(infoLabel, white);

    // Its bottom edge (394) lines up with the canvas's.
    aboutButton = CreatePushButton(mainWindow, "About Vakido", 440, 30 + boardLayoutSize - buttonHeight, buttonWidth,
                                   buttonHeight, false);
}
