// The main loop's dispatch table, driven by clicks on the real buttons.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <set>
#include <vector>

#include "board/board.h"
#include "board/puzzle_start.h"
#include "platform/qt_access.h"
#include "platform/random.h"
#include "puzzles/puzzle_file.h"
#include "puzzles/puzzle_lookup.h"
#include "tests/support/game_harness.h"
#include "ui/game.h"
#include "ui/main_window.h"

namespace {

class Dispatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        SeedRandom(3);
        RemovePuzzleFiles();
        WritePuzzleFile(1, {SampleRecord()});
        WritePuzzleFile(3, {SampleRecord(), SampleRecord()});
        NewGameWindow();
    }
    void TearDown() override { RemovePuzzleFiles(); }
};

TEST_F(Dispatch, AidsDoNothingBeforeAPuzzleHasLoaded)
{
    SetFocus(levelOptions[3]);
    for (WindowId button : {checkButton, hintButton, showSolutionButton}) {
        SetFocus(levelOptions[3]);
        Event press;
        press.kind = EventKind::Control;
        press.window = mainWindow;
        press.control = button;
        EXPECT_TRUE(DispatchMainEvent(press));
        EXPECT_EQ(FocusedControl(), levelOptions[3]);
    }
    EXPECT_TRUE(TakeMessageBoxes().empty());
    EXPECT_EQ(gameState.solutionShown, 0);
}

TEST_F(Dispatch, ButtonsAndOptionsRouteToTheirCommands)
{
    ClickControl(newPuzzleButton);
    ASSERT_EQ(gameState.puzzleLoaded, 1);
    EXPECT_EQ(FocusedControl(), boardCanvas);

    ClickControl(checkButton);
    auto boxes = TakeMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "No mistakes found.");
    EXPECT_EQ(FocusedControl(), boardCanvas);

    gameState.selectedCell = 1;  // empty in the sample
    ClickControl(hintButton);
    EXPECT_EQ(board.kind[1], Revealed);
    EXPECT_EQ(FocusedControl(), boardCanvas);

    SetFocus(showSolutionButton);
    ClickControl(showSolutionButton);
    EXPECT_EQ(gameState.solutionShown, 1);
    EXPECT_EQ(FocusedControl(), showSolutionButton) << "Show solution leaves the focus where it is";

    // The option of the level in play starts nothing; another one starts a puzzle.
    const std::string title = WindowTitleOf(mainWindow);
    ClickAt(levelOptions[1], 8, 10);  // on the button itself, not beside its text
    EXPECT_EQ(gameState.solutionShown, 1);
    ClickAt(levelOptions[3], 8, 10);  // on the button itself, not beside its text
    EXPECT_EQ(gameState.currentLevel, 3);
    EXPECT_EQ(gameState.solutionShown, 0);
    EXPECT_EQ(WindowTitleOf(mainWindow).rfind("Vakido - Hard #", 0), 0u);
    EXPECT_EQ(FocusedControl(), boardCanvas);

    // A failed switch checks the level in play again, so options, title and board agree.
    ClickAt(levelOptions[2], 8, 10);  // on the button itself, not beside its text
    boxes = TakeMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Puzzle file gemiddeld.vdb not found.\nRun vakidogenerator first.");
    EXPECT_TRUE(IsOptionChecked(levelOptions[3]));
    EXPECT_EQ(gameState.currentLevel, 3);
}

// Files that are there but give no puzzle are called damaged (or what they are), never "not
// found"; a file cut short still gives the puzzles it holds; and after any failed start the
// option of the puzzle in play is checked.
TEST_F(Dispatch, DamagedFilesAreSaidAndTheOptionFollowsThePuzzleInPlay)
{
    const std::string damaged = "Puzzle file moeilijk.vdb is damaged.\nRun vakidogenerator again.";
    std::string noRecord = EncodePuzzleFile(3, {SampleRecord()});
    auto withCount = [](std::string bytes, int32_t count) {
        std::memcpy(&bytes[8], &count, 4);
        return bytes;
    };
    // A record whose digits no cell can hold, as a damaged or hostile file may carry.
    PuzzleRecord impossible = SampleRecord();
    impossible.givens[0] = 200;
    impossible.givens[1] = 255;
    impossible.solution[2] = 42;
    impossible.givenCount = 250;
    std::string randomBytes(2000, '\0');
    for (size_t i = 0; i < randomBytes.size(); ++i) randomBytes[i] = static_cast<char>((i * 7919 + 13) % 251);
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string says;
    };
    const Case cases[] = {
        {"count 0", [&] { WritePuzzleFileBytes(3, withCount(noRecord, 0)); }, damaged},
        {"count negative", [&] { WritePuzzleFileBytes(3, withCount(noRecord, -5)); }, damaged},
        {"random bytes", [&] { WritePuzzleFileBytes(3, randomBytes); }, damaged},
        {"header cut short", [&] { WritePuzzleFileBytes(3, noRecord.substr(0, 5)); }, damaged},
        {"empty", [&] { WritePuzzleFileBytes(3, ""); }, damaged},
        {"count beyond the bytes, no whole record", [&] { WritePuzzleFileBytes(3, withCount(noRecord, 9).substr(0, 100)); },
         damaged},
        {"no record a cell can hold", [&] { WritePuzzleFileBytes(3, EncodePuzzleFile(3, {impossible, impossible})); },
         damaged},
        {"a folder", [&] { MakePuzzleFolder(3); }, "Puzzle file moeilijk.vdb is a folder, not a puzzle file."},
        {"a named pipe", [&] { MakePuzzlePipe(3); }, "Puzzle file moeilijk.vdb is not a regular file."},
        {"missing", [&] { std::filesystem::remove_all(ProgramDirectory() + PuzzleFileName(3)); },
         "Puzzle file moeilijk.vdb not found.\nRun vakidogenerator first."},
    };
    // Before any puzzle the clicked option stays checked.
    for (const Case& c : cases) {
        NewGameWindow();
        c.make();
        ClickAt(levelOptions[3], 8, 10);
        auto boxes = TakeMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u) << c.what;
        EXPECT_EQ(boxes[0].text, c.says) << c.what;
        EXPECT_EQ(boxes[0].icon, MessageIcon::Warning) << c.what;
        EXPECT_EQ(gameState.puzzleLoaded, 0) << c.what;
        EXPECT_EQ(WindowTitleOf(mainWindow), "Vakido") << c.what;
        EXPECT_TRUE(IsOptionChecked(levelOptions[3])) << c.what;
    }
    // With an Easy puzzle in play, each failed switch says the same and checks Easy again.
    for (const Case& c : cases) {
        NewGameWindow();
        ClickControl(newPuzzleButton);
        ASSERT_EQ(WindowTitleOf(mainWindow), "Vakido - Easy #1");
        c.make();
        ClickAt(levelOptions[3], 8, 10);
        auto boxes = TakeMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u) << c.what;
        EXPECT_EQ(boxes[0].text, c.says) << c.what;
        EXPECT_EQ(WindowTitleOf(mainWindow), "Vakido - Easy #1") << c.what;
        EXPECT_TRUE(IsOptionChecked(levelOptions[1])) << c.what;
        EXPECT_FALSE(IsOptionChecked(levelOptions[3])) << c.what;
        ClickControl(newPuzzleButton);  // draws Easy again, not the failed level
        EXPECT_TRUE(TakeMessageBoxes().empty()) << c.what;
        EXPECT_EQ(gameState.currentLevel, 1) << c.what;
    }

    // A file whose header counts 1000 records and holds 487: every draw gives one of those 487.
    std::vector<PuzzleRecord> records(1000, SampleRecord());
    for (int i = 0; i < 1000; ++i) records[i].givenCount = static_cast<uint8_t>(i % 200);
    const std::string full = EncodePuzzleFile(3, records);
    WritePuzzleFileBytes(3, full.substr(0, 16 + 487 * 164 + 100));
    NewGameWindow();
    CheckOption(levelOptions[3]);
    for (int draw = 0; draw < 60; ++draw) {
        ClickControl(newPuzzleButton);
        ASSERT_TRUE(TakeMessageBoxes().empty()) << "draw " << draw;
        const std::string title = WindowTitleOf(mainWindow);
        ASSERT_EQ(title.rfind("Vakido - Hard #", 0), 0u) << title;
        const int number = std::stoi(title.substr(15));
        EXPECT_LE(number, 487);
        EXPECT_EQ(board.record.givenCount, (number - 1) % 200) << "the record shown is the one numbered";
    }

    // Records whose digits no cell can hold are passed over: every draw is one of the two
    // puzzles among them, drawn as a player would, through the option.
    std::vector<PuzzleRecord> mixed(10, impossible);
    mixed[3] = mixed[8] = SampleRecord();
    mixed[8].givenCount = 99;  // shown as stored, however wrong
    WritePuzzleFileBytes(3, EncodePuzzleFile(3, mixed));
    NewGameWindow();
    CheckOption(levelOptions[3]);
    std::set<std::string> titles;
    for (int draw = 0; draw < 40; ++draw) {
        ClickControl(newPuzzleButton);
        ASSERT_TRUE(TakeMessageBoxes().empty()) << "draw " << draw;
        const std::string title = WindowTitleOf(mainWindow);
        titles.insert(title);
        ASSERT_TRUE(title == "Vakido - Hard #4" || title == "Vakido - Hard #9") << title;
        for (CellNumber n = 1; n <= 81; ++n) ASSERT_LE(board.value[n], 9) << title;
        EXPECT_EQ(LabelTextOf(infoLabel).rfind(title.back() == '9' ? "99 given digits" : std::to_string(SampleRecord().givenCount) + " given digits", 0), 0u);
    }
    EXPECT_EQ(titles.size(), 2u) << "both puzzles are drawn";
}

// The tests that depend on the display scale: CTest runs the Scaled suites at every scale.
using ScaledDispatch = Dispatch;

// A click anywhere in an option's 120 x 20 rectangle checks it, not only on its circle and
// text: "Medium" at client (545, 68), right of its text, and at its corners.
TEST_F(ScaledDispatch, AClickAnywhereInAnOptionChecksIt)
{
    WritePuzzleFile(2, {SampleRecord()});
    StartPuzzle();
    const QPointF places[] = {{105, 10}, {119, 19}, {0.5, 0.5}, {60, 2}};
    for (QPointF place : places) {
        CheckOption(levelOptions[1]);
        gameState.currentLevel = 1;
        ClickAt(levelOptions[2], place.x(), place.y());
        EXPECT_TRUE(IsOptionChecked(levelOptions[2])) << place.x() << "," << place.y();
        EXPECT_EQ(gameState.currentLevel, 2) << "the switch to Medium starts a puzzle";
    }
    ClickAt(levelOptions[3], 105, 10);
    EXPECT_EQ(gameState.currentLevel, 3);
}

// Every control of the main window: kind, rectangle in logical units, text, in creation
// order; and the fixed client area.
TEST_F(ScaledDispatch, MainWindowControlsAndClientArea)
{
    enum Kind { Canvas, Option, Button, Label };
    struct Row {
        Kind kind;
        QRect place;
        const char* text;
    };
    const Row rows[] = {
        {Canvas, {30, 30, 364, 364}, ""},
        {Option, {440, 32, 120, 20}, "Easy"},
        {Option, {440, 58, 120, 20}, "Medium"},
        {Option, {440, 84, 120, 20}, "Hard"},
        {Option, {440, 110, 120, 20}, "Expert"},
        {Button, {440, 150, 150, 28}, "New puzzle"},
        {Button, {440, 186, 150, 28}, "Check"},
        {Button, {440, 222, 150, 28}, "Hint"},
        {Button, {440, 258, 150, 28}, "Show solution"},
        {Label, {440, 302, 180, 60}, ""},
        {Button, {440, 366, 150, 28}, "About Vakido"},
    };
    QWidget* window = WidgetOf(mainWindow);
    std::vector<QWidget*> controls;
    for (QObject* child : window->children())
        if (auto* widget = qobject_cast<QWidget*>(child)) controls.push_back(widget);
    ASSERT_EQ(controls.size(), std::size(rows));
    for (size_t i = 0; i < controls.size(); ++i) {
        QWidget* control = controls[i];
        const Row& row = rows[i];
        EXPECT_EQ(control->geometry(), row.place) << "control " << i;
        switch (row.kind) {
        case Canvas: EXPECT_EQ(control, WidgetOf(boardCanvas)); break;
        case Option:
            ASSERT_NE(qobject_cast<QRadioButton*>(control), nullptr) << i;
            EXPECT_EQ(qobject_cast<QRadioButton*>(control)->text().toStdString(), row.text);
            break;
        case Button:
            ASSERT_NE(qobject_cast<QPushButton*>(control), nullptr) << i;
            EXPECT_EQ(qobject_cast<QPushButton*>(control)->text().toStdString(), row.text);
            break;
        case Label:
            ASSERT_NE(qobject_cast<QLabel*>(control), nullptr) << i;
            EXPECT_EQ(qobject_cast<QLabel*>(control)->text().toStdString(), row.text);
            break;
        }
    }
    EXPECT_EQ(window->size(), QSize(640, 440));
    EXPECT_EQ(window->minimumSize(), QSize(640, 440));
    EXPECT_EQ(window->maximumSize(), QSize(640, 440));
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST_F(Dispatch, ClosingTheMainWindowEndsTheLoop)
{
    StartPuzzle();
    WidgetOf(mainWindow)->close();  // the close box
    ASSERT_TRUE(HasPendingEvent());
    const Event& request = WaitForEvent();
    EXPECT_EQ(request.kind, EventKind::CloseRequest);
    EXPECT_FALSE(DispatchMainEvent(request));
    EXPECT_TRUE(WidgetOf(mainWindow)->isVisible()) << "the game, not the toolkit, decides";
}

// An arrow key in the level options checks the next one: one start of its level, and after
// a failure the level in play is checked again without another start.
TEST_F(Dispatch, AnArrowKeyInTheOptionsStartsOnePuzzle)
{
    WritePuzzleFile(2, {SampleRecord()});
    WritePuzzleFileBytes(3, "not a puzzle file");
    ClickControl(newPuzzleButton);
    ClickAt(levelOptions[2], 8, 10);
    ASSERT_EQ(gameState.currentLevel, 2);
    gameState.selectedCell = 1;  // empty in the sample
    TypeText("4");
    SetFocus(levelOptions[2]);
    PressKey(Qt::Key_Down);
    EXPECT_EQ(TakeMessageBoxes().size(), 1u) << "Hard's file is damaged";
    EXPECT_TRUE(IsOptionChecked(levelOptions[2]));
    EXPECT_EQ(gameState.currentLevel, 2);
    EXPECT_EQ(board.value[1], 4) << "the puzzle in play was started afresh";

    SetFocus(levelOptions[2]);
    PressKey(Qt::Key_Up);
    EXPECT_TRUE(TakeMessageBoxes().empty());
    EXPECT_EQ(gameState.currentLevel, 1);
    EXPECT_TRUE(IsOptionChecked(levelOptions[1]));
}

}  // namespace
