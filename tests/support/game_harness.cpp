/*
 * Drives the program's Qt windows from tests: it starts the toolkit once, answers each modal
 * message box on a timer while recording what it showed and where, and sends clicks and keys, each
 * followed by a full pump of the program's event queue. Every entry point calls StartTestPlatform
 * first, so a test may begin with any of them. NewGameWindow and StartRealGame close any open main
 * window and clear the recorded boxes, so each test sees only its own. The puzzle-file helpers
 * write, replace with a folder or pipe, or remove the level files in the program's own directory,
 * which the lookup tries before its fallback.
 */
#include "tests/support/game_harness.h"

#include <sys/stat.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "board/board.h"
#include "grading/grid_geometry.h"
#include "platform/accessibility.h"
#include "platform/qt_access.h"
#include "puzzles/puzzle_file.h"
#include "puzzles/puzzle_lookup.h"
#include "ui/board_rendering.h"
#include "ui/game.h"
#include "ui/main_window.h"

namespace {

// Boxes answered since the last TakeMessageBoxes, NewGameWindow or StartRealGame.
std::vector<SeenMessageBox> seen;
// Made once by StartTestPlatform and owned by the application object; AnswerMessageBoxesEvery only
// restarts it with another interval.
QTimer* answerTimer = nullptr;

// Every few milliseconds, answers a modal message box if one is open.
void AnswerMessageBoxes()
{
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        // Icons other than information and warning are recorded as none.
        const MessageIcon icon = box->icon() == QMessageBox::Information ? MessageIcon::Information
                                 : box->icon() == QMessageBox::Warning  ? MessageIcon::Warning
                                                                        : MessageIcon::None;
        // The board's picture is taken while the box is still open, so a test can check what the
        // board showed when the message came.
        SeenMessageBox record{box->windowTitle().toStdString(), box->text().toStdString(), icon, {}, 0, 0,
                              CanvasPicture(boardCanvas)};
        if (const QWidget* owner = box->parentWidget()) {
            record.ownerTitle = owner->window()->windowTitle().toStdString();
            // Centred over the owner, then kept on the screen as Qt keeps dialogs (the small
            // offscreen screens of the larger display scales clip the main window).
            const QRect frame = box->frameGeometry();
            const QRect screen = box->screen()->availableGeometry();
            // Example: an owner centred at (500, 400) and a 200 by 100 box give (400, 350); on a
            // screen from 0 whose right edge is 449, x is clamped to 450 - 200 = 250. The +1 is
            // there because a QRect's right and bottom are its last pixel.
            QPoint wanted = owner->window()->frameGeometry().center() - QPoint(frame.width() / 2, frame.height() / 2);
            wanted.setX(std::max(screen.left(), std::min(wanted.x(), screen.right() + 1 - frame.width())));
            wanted.setY(std::max(screen.top(), std::min(wanted.y(), screen.bottom() + 1 - frame.height())));
            // Zero when the box sits where Qt would place it; positive when it lies right of or
            // below that spot.
            record.offCentreX = frame.left() - wanted.x();
            record.offCentreY = frame.top() - wanted.y();
        }
        seen.push_back(record);
        // Clicking OK ends the modal loop, so the code that opened the box carries on.
        box->button(QMessageBox::Ok)->click();
    }
}

// Releases the toolkit before the program's static objects go.
class PlatformEnvironment : public ::testing::Environment {
public:
    // Runs after all tests and before static destructors, which would otherwise outlive the
    // toolkit.
    void TearDown() override { StopPlatform(); }
};
const auto* platformEnvironment = ::testing::AddGlobalTestEnvironment(new PlatformEnvironment);

}  // namespace

void StartTestPlatform()
{
    static bool started = false;
    if (started) return;
    started = true;
    // The last argument 0 keeps a runtime directory the environment already sets.
    setenv("XDG_RUNTIME_DIR", "/tmp", 0);
    StartPlatform();
    BuildGridGeometry();
    answerTimer = new QTimer(QApplication::instance());
    QObject::connect(answerTimer, &QTimer::timeout, AnswerMessageBoxes);
    // Five milliseconds, so a box is answered soon after it opens.
    answerTimer->start(5);
}

void ListenAsAScreenReader(bool on)
{
    StartTestPlatform();
    PretendAScreenReaderListens(on);
}

void AnswerMessageBoxesEvery(int milliseconds)
{
    StartTestPlatform();
    answerTimer->start(milliseconds);
}

std::vector<SeenMessageBox> TakeMessageBoxes()
{
    std::vector<SeenMessageBox> result;
    // Swapping hands over the record and leaves the list empty for the next boxes.
    result.swap(seen);
    return result;
}

void NewGameWindow()
{
    StartTestPlatform();
    if (mainWindow != noWindow) CloseWindow(mainWindow);
    // Lets the closed window's events finish before the board state they might touch is reset.
    PumpEvents();
    ResetBoardState();
    DisplayScale = 1.0;
    // The font is created once and kept across windows.
    if (boardFont == 0) boardFont = CreateFont("Arial Black", 16, 400);
    BuildMainWindow();
    QApplication::processEvents();
    DrawBoard();
    // Cleared last, so boxes raised while the window was built are not reported.
    seen.clear();
}

void StartRealGame()
{
    StartTestPlatform();
    if (mainWindow != noWindow) CloseWindow(mainWindow);
    PumpEvents();
    seen.clear();
    StartGame();
}

void PumpEvents()
{
    QApplication::processEvents();
    // Each dispatched event may post more; the loop runs until none is pending.
    while (HasPendingEvent()) {
        DispatchMainEvent(WaitForEvent());
        QApplication::processEvents();
    }
    SayPendingNews();  // as the main loop's next wait would
}

PuzzleRecord SampleRecord()
{
    const char* givens = "006020005050071236001006809600207390003098400100003080205640173360700950010300000";
    const char* solution = "836924715459871236721536849648257391573198462192463587285649173364712958917385624";
    PuzzleRecord record;
    for (int i = 0; i < 81; ++i) {
        record.givens[i] = static_cast<uint8_t>(givens[i] - '0');
        record.solution[i] = static_cast<uint8_t>(solution[i] - '0');
    }
    // Thirty-nine nonzero digits in the givens above.
    record.givenCount = 39;
    record.hardestTechnique = 1;
    return record;
}

void WritePuzzleFile(int level, const std::vector<PuzzleRecord>& records)
{
    WritePuzzleFileBytes(level, EncodePuzzleFile(level, records));
}

void WritePuzzleFileBytes(int level, const std::string& bytes)
{
    const std::string path = ProgramDirectory() + PuzzleFileName(level);
    // Removes a folder or pipe left by another test, where a plain file could not be written.
    std::filesystem::remove_all(path);
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    // Checked after close, so a failed final flush also fails the test.
    ASSERT_TRUE(file) << "cannot write the test's puzzle file";
}

void MakePuzzleFolder(int level)
{
    const std::string path = ProgramDirectory() + PuzzleFileName(level);
    std::filesystem::remove_all(path);
    std::filesystem::create_directory(path);
}

void MakePuzzlePipe(int level)
{
    const std::string path = ProgramDirectory() + PuzzleFileName(level);
    std::filesystem::remove_all(path);
    // A pipe with no writer, so anything that opens it for reading waits or gets no data.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
}

void RemovePuzzleFiles()
{
    // Levels 1 to 4 are the ones with file names.
    for (int level = 1; level <= 4; ++level) std::filesystem::remove_all(ProgramDirectory() + PuzzleFileName(level));
}

void ClickControl(WindowId control)
{
    QWidget* widget = WidgetOf(control);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    PumpEvents();
}

void ClickAt(WindowId control, double x, double y)
{
    QWidget* widget = WidgetOf(control);
    const QPointF local(x, y);
    // Sent straight to the widget at a point in its own coordinates, where ClickControl clicks the
    // centre.
    QMouseEvent press(QEvent::MouseButtonPress, local, widget->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, widget->mapToGlobal(local), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
    PumpEvents();
}

void PressKey(int qtKey, int modifiers)
{
    // Keys go to the focused widget, or to the main window when nothing has focus.
    QWidget* target = QApplication::focusWidget();
    if (!target) target = WidgetOf(mainWindow);
    QTest::keyClick(target, static_cast<Qt::Key>(qtKey), static_cast<Qt::KeyboardModifiers>(modifiers));
    PumpEvents();
}

void TypeText(const std::string& text)
{
    QWidget* target = QApplication::focusWidget();
    if (!target) target = WidgetOf(mainWindow);
    QTest::keyClicks(target, QString::fromStdString(text));
    PumpEvents();
}

std::string WindowTitleOf(WindowId window) { return WidgetOf(window)->windowTitle().toStdString(); }

std::string LabelTextOf(WindowId label) { return qobject_cast<QLabel*>(WidgetOf(label))->text().toStdString(); }
