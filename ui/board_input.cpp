#include "ui/board_input.h"

#include <cmath>

#include "board/board.h"
#include "platform/gui.h"
#include "ui/board_accessibility.h"
#include "ui/board_layout.h"
#include "ui/board_rendering.h"
#include "ui/main_window.h"

namespace {

void Select(int64_t row, int64_t column)
{
    gameState.selectedCell = row * 9 + column + 1;
    DrawBoard();
}

// A digit or a clearing key. When it changed nothing that a screen reader would hear (a
// given cell, the digit already there, a cell already empty), the cell is said again, so
// that every key is answered.
void Enter(int64_t digit)
{
    const std::string before = CellDescription(gameState.selectedCell);
    EnterDigit(digit);
    if (CellDescription(gameState.selectedCell) == before) AnnounceAccessibleCurrentCell(boardCanvas);
}

// Pixels back to layout units: halves go to the even neighbour (nearbyint in the default
// rounding mode), unlike Scaled. The origin's offset is taken off before the rounding.
int64_t ToLayout(int pixel) { return static_cast<int64_t>(std::nearbyint(pixel / DisplayScale - boardOrigin)) + boardOrigin; }

}  // namespace

void HandleBoardEvent()
{
    const Event& event = CurrentEvent();
    const int64_t row = (gameState.selectedCell - 1) / 9;
    const int64_t column = (gameState.selectedCell - 1) % 9;
    switch (event.input) {
    case CanvasInput::LeftButtonDown: {
        if (const CellNumber cell = CellAt(ToLayout(event.x), ToLayout(event.y)); cell != 0) {
            gameState.selectedCell = cell;
            DrawBoard();
        }
        break;
    }
    case CanvasInput::Character:
        if (event.character >= U'1' && event.character <= U'9') Enter(event.character - U'0');
        else if (event.character == U'0' || event.character == U' ') Enter(0);
        break;
    case CanvasInput::KeyDown:
        switch (event.keyCode) {
        case keyLeft: Select(row, (column + 8) % 9); break;
        case keyUp: Select((row + 8) % 9, column); break;
        case keyRight: Select(row, (column + 1) % 9); break;
        case keyDown: Select((row + 1) % 9, column); break;
        case keyDelete:
        case keyBackspace: Enter(0); break;
        default: break;
        }
        break;
    case CanvasInput::None: break;
    }
}
