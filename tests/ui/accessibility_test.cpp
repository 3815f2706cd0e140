// The board and the windows as the accessibility interface shows them: the cells, and the
// fresh objects that carry every change of the cell in play to a screen reader, which
// speaks what gains the focus. (What the screen reader says is tested with the real one.)
#include <gtest/gtest.h>

#include <QAccessible>
#include <QWidget>

#include <cmath>

#include "board/board.h"
#include "board/player_aids.h"
#include "board/puzzle_start.h"
#include "platform/qt_access.h"
#include "tests/support/game_harness.h"
#include "tests/support/sample_game_test.h"
#include "ui/board_rendering.h"
#include "ui/main_window.h"

namespace {

class Accessibility : public SampleGameTest {
protected:
    void TearDown() override
    {
        ListenAsAScreenReader(false);
        SampleGameTest::TearDown();
    }
    static QAccessibleInterface* Board() { return QAccessible::queryAccessibleInterface(WidgetOf(boardCanvas)); }
    static std::string Name(int index) { return Board()->child(index)->text(QAccessible::Name).toStdString(); }
    static int Value(int index) { return Board()->child(index)->valueInterface()->currentValue().toInt(); }

};

TEST_F(Accessibility, TheBoardIsATableOfNamedCells)
{
    QAccessibleInterface* board = Board();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->role(), QAccessible::Table);
    EXPECT_EQ(board->text(QAccessible::Name).toStdString(), "Sudoku board");
    ASSERT_EQ(board->childCount(), 81);
    // No table geometry: a screen reader that can measure a table reads a whole row when
    // the selection moves up or down. Each cell's name says where it is.
    EXPECT_EQ(board->tableInterface(), nullptr);
    EXPECT_EQ(board->child(22)->role(), QAccessible::Cell);
    EXPECT_EQ(board->indexOfChild(board->child(22)), 22);
    EXPECT_EQ(Name(0), "Row 1, column 1: empty");

    StartPuzzle();
    // Sample row 1: 0 0 6 0 2 0 0 0 5; its solution starts 8 3 6.
    EXPECT_EQ(Name(2), "Row 1, column 3: 6, given");
    EXPECT_EQ(Value(2), 6);
    EXPECT_EQ(Value(0), 0);

    gameState.selectedCell = 5;  // a given; the news of the puzzle went with the first cell
    DrawBoard();
    EXPECT_EQ(Name(0), "Row 1, column 1: empty");
    gameState.selectedCell = 1;
    EnterDigit(4);  // wrong: the solution has 8
    EXPECT_EQ(Name(0), "Row 1, column 1: 4");
    EXPECT_EQ(Value(0), 4);
    MarkMistakes();
    EXPECT_EQ(Name(0), "Row 1, column 1: 4, marked wrong");
    gameState.selectedCell = 2;  // an empty cell: Hint reveals it
    GiveHint();
    EXPECT_EQ(Name(1), "Row 1, column 2: 3, revealed");
    EXPECT_EQ(Value(1), 3);

    StartPuzzle();  // a new puzzle: every cell afresh
    EXPECT_EQ(Value(0), 0);
    EXPECT_EQ(Name(0), "Row 1, column 1: empty");
}

TEST_F(Accessibility, TheCurrentCellIsSelectedAndFocusedWithTheCanvas)
{
    StartPuzzle();
    gameState.selectedCell = 11;
    SetFocus(boardCanvas);
    ClickAt(boardCanvas, 0, 0);  // a press outside the cells redraws nothing; refocuses
    PressKey(Qt::Key_Right);
    QAccessibleInterface* current = Board()->child(11);  // cell 12
    EXPECT_TRUE(current->state().selected);
    EXPECT_TRUE(current->state().focused);
    EXPECT_FALSE(Board()->state().focused) << "the focus is the cell's, not the table's";
    EXPECT_FALSE(Board()->child(10)->state().selected);
    EXPECT_EQ(Board()->focusChild(), current);

    SetFocus(checkButton);
    EXPECT_TRUE(current->state().selected);
    EXPECT_FALSE(current->state().focused) << "focused only while the canvas has the focus";
}

// The tests that depend on the display scale: CTest runs the Scaled suites at every scale.
using ScaledAccessibility = Accessibility;

// Each cell's extent is its drawn box, at this run's display scale, as the canvas's own
// picture of the empty board shows it: a grid line runs along the box's left and top edges
// (every box's leading edges carry one), and the next line to the right and below comes
// where the box ends.
TEST_F(ScaledAccessibility, CellExtentsAreTheDrawnBoxes)
{
    QWidget* canvas = WidgetOf(boardCanvas);
    const QImage picture = CanvasPicture(boardCanvas);
    const double scale = picture.width() / static_cast<double>(canvas->width());
    auto dark = [&](int x, int y) { return qGray(picture.pixel(x, y)) < 200; };
    for (int index : {0, 8, 40, 44, 80}) {
        const QRect extent = Board()->child(index)->rect();
        ASSERT_FALSE(extent.isEmpty()) << index;
        const QPoint topLeft = canvas->mapFromGlobal(extent.topLeft());
        const int left = static_cast<int>(std::lround(topLeft.x() * scale));
        const int top = static_cast<int>(std::lround(topLeft.y() * scale));
        const int width = static_cast<int>(std::lround(extent.width() * scale));
        const int middleX = left + width / 2, middleY = top + width / 2;
        EXPECT_TRUE(dark(left, middleY)) << index << ": no line along the box's left edge";
        EXPECT_TRUE(dark(middleX, top)) << index << ": no line along the box's top edge";
        EXPECT_FALSE(dark(middleX, middleY)) << index << ": the middle of the box is no background";
        int right = middleX, bottom = middleY;
        while (right < picture.width() - 1 && !dark(right, middleY)) ++right;
        while (bottom < picture.height() - 1 && !dark(middleX, bottom)) ++bottom;
        EXPECT_NEAR(right, left + width, 2 * scale) << index << ": the next line to the right";
        EXPECT_NEAR(bottom, top + width, 2 * scale) << index << ": the next line below";
    }
}

// A screen reader speaks an object that gains the focus, and nothing for the object it is
// already on: so a typed digit, or a key that changed nothing, puts a new object in the
// cell's place, named as the player must hear it, and the one it replaces has no place on
// the screen. A move is another cell's object anyway.
TEST_F(Accessibility, EveryKeyOnTheBoardGivesTheCellInPlayAFreshObject)
{
    ListenAsAScreenReader(true);
    StartPuzzle();
    gameState.selectedCell = 1;
    DrawBoard();
    SetFocus(boardCanvas);
    QAccessibleInterface* before = Board()->child(0);
    struct Case {
        const char* what;
        int qtKey;          // pressed, or
        const char* typed;  // typed
        int cell;           // the cell in play afterwards, 0..80
        const char* says;
        bool fresh;         // a new object in the same cell's place
    };
    // The sample: row 1 is 0 0 6 ..., row 2 is 0 5 0 ...
    const Case keys[] = {
        {"a move", Qt::Key_Right, nullptr, 1, "Row 1, column 2: empty", false},
        {"a move back", Qt::Key_Left, nullptr, 0, "Row 1, column 1: empty", false},
        {"a digit", 0, "4", 0, "Row 1, column 1: 4", true},
        {"the same digit again", 0, "4", 0, "Row 1, column 1: 4", true},
        {"Backspace", Qt::Key_Backspace, nullptr, 0, "Row 1, column 1: empty", true},
        {"Backspace on an empty cell", Qt::Key_Backspace, nullptr, 0, "Row 1, column 1: empty", true},
        {"0 on an empty cell", 0, "0", 0, "Row 1, column 1: empty", true},
        {"a move down", Qt::Key_Down, nullptr, 9, "Row 2, column 1: empty", false},
        {"a move to a given", Qt::Key_Right, nullptr, 10, "Row 2, column 2: 5, given", false},
        {"a digit on a given", 0, "7", 10, "Row 2, column 2: 5, given", true},
    };
    int cell = 0;
    for (const Case& c : keys) {
        if (c.typed) TypeText(c.typed);
        else PressKey(c.qtKey);
        QAccessibleInterface* now = Board()->child(c.cell);
        EXPECT_EQ(Name(c.cell), c.says) << c.what;
        EXPECT_TRUE(now->state().focused) << c.what;
        EXPECT_EQ(Board()->focusChild(), now) << c.what;
        EXPECT_FALSE(now->rect().isEmpty()) << c.what;
        EXPECT_EQ(Board()->indexOfChild(now), c.cell) << c.what;
        if (c.fresh) {
            EXPECT_NE(now, before) << c.what << ": the same object again would not be spoken";
            EXPECT_TRUE(before->rect().isEmpty()) << c.what << ": the object replaced keeps no place";
            EXPECT_FALSE(before->state().focused) << c.what;
        } else {
            EXPECT_NE(c.cell, cell) << c.what;
        }
        before = now;
        cell = c.cell;
    }

    // Without a screen reader nothing changes place.
    ListenAsAScreenReader(false);
    TypeText("4");
    EXPECT_EQ(Board()->child(10), before);
}

// A new puzzle's news goes before the name of the cell in play, as the title and the panel
// show the puzzle; it leaves with the selection.
TEST_F(Accessibility, ANewPuzzleIsSaidWithTheCellInPlay)
{
    ListenAsAScreenReader(true);
    SetFocus(newPuzzleButton);
    ClickControl(newPuzzleButton);
    EXPECT_EQ(FocusedControl(), boardCanvas);
    EXPECT_EQ(Name(0), "Easy #1, 39 given digits, hardest technique: Naked single. Row 1, column 1: empty");
    PressKey(Qt::Key_Right);
    PressKey(Qt::Key_Left);
    EXPECT_EQ(Name(0), "Row 1, column 1: empty");
}

TEST_F(Accessibility, TheMainWindowIsAFrame)
{
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(WidgetOf(mainWindow));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Window) << "a frame to a screen reader, which speaks its title";
    EXPECT_EQ(window->text(QAccessible::Name).toStdString(), "Vakido");
}

}  // namespace
