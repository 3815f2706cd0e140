// What the desktop's accessibility interface sees of the game, and so what screen readers
// read and say: the roles of its windows, and the canvas as a table of cells beside the
// drawn picture. Screen readers reach it through Qt's bridge (AT-SPI on Linux).
//
// What a screen reader says while the player plays is what gains the focus. Orca 43
// speaks an object when it becomes the focus, with the name it has then; it ignores a name
// or value that changes on a focused table cell, it reads a whole table row when the focus
// moves to another row of a table it can measure, and Qt 6.4 can neither announce a text
// nor tell it of a changed description in a form it can read. So:
//  - the focus of the canvas is the focus of its current cell: Qt's own focus event for
//    the canvas (which would have the whole table spoken) is turned into the cell's;
//  - the board is a table by role, of cells by role, with no table geometry to measure:
//    each cell's name says its row and column;
//  - every cell has two accessible objects, twins, of which one at a time is the cell.
//    When the current cell changes while it has the focus, or is to be said again, the
//    focus moves to its other twin, which the screen reader takes for a new object and
//    speaks. The twin that is not the cell has no place on the screen, which is how a
//    screen reader tells the two apart;
//  - news (a new puzzle, the solution shown) is said with the control that has the focus,
//    as words before a cell's name or after a control's, on an object that gains the focus.
#include "platform/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>

#include <map>
#include <memory>
#include <vector>

#include "platform/qt_access.h"
#include "platform/qt_widgets.h"

namespace {

bool pretendListening = false;

// Whether a screen reader (or a test standing in for one) listens: the accessible events
// are made only then.
bool Listening() { return pretendListening || QAccessible::isActive(); }

// News waiting to be said with the next focus, or when the game next waits for input.
std::string pendingNews;

// One cell of the grid, as one of its two twins. The objects stay the same for the life of
// the canvas, as the bridge requires of children.
class CellAccessible : public QAccessibleInterface, public QAccessibleValueInterface {
public:
    CellAccessible(Canvas* canvas, int index, int twin) : canvas_(canvas), index_(index), twin_(twin) {}

    bool isValid() const override { return canvas_ != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return canvas_ ? canvas_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(canvas_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    void setText(QAccessible::Text, const QString&) override {}
    QString text(QAccessible::Text kind) const override;
    QAccessible::State state() const override;
    QRect rect() const override;

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ValueInterface ? static_cast<QAccessibleValueInterface*>(this) : nullptr;
    }

    // The value: the cell's digit, 0 when empty. The player changes it with the keys only.
    QVariant currentValue() const override { return canvas_ ? canvas_->cells[static_cast<size_t>(index_)].value : 0; }
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return 9; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

private:
    // Whether this twin is the cell now.
    bool IsTheCell() const;

    QPointer<Canvas> canvas_;
    int index_;
    int twin_;
};

// The registered interfaces of a canvas's cells, two twins a cell, made when first asked
// for; which twin of each cell is the cell; and the news said before the name of the cell
// in play, until that twin is no longer the cell.
struct CellObjects {
    std::vector<QAccessible::Id> ids;  // cell i's twins are 2i and 2i + 1
    std::vector<int> twinInUse;
    int newsCell = -1;
    std::string news;
};
std::map<const Canvas*, CellObjects> cellObjects;

CellObjects& ObjectsOf(Canvas* canvas)
{
    CellObjects& objects = cellObjects[canvas];
    if (objects.ids.size() != 2 * canvas->cells.size()) {
        for (QAccessible::Id id : objects.ids) QAccessible::deleteAccessibleInterface(id);
        objects = {};
        objects.twinInUse.assign(canvas->cells.size(), 0);
        for (size_t i = 0; i < 2 * canvas->cells.size(); ++i)
            objects.ids.push_back(QAccessible::registerAccessibleInterface(
                new CellAccessible(canvas, static_cast<int>(i / 2), static_cast<int>(i % 2))));
        QObject::connect(canvas, &QObject::destroyed, [canvas] {
            for (QAccessible::Id id : cellObjects[canvas].ids) QAccessible::deleteAccessibleInterface(id);
            cellObjects.erase(canvas);
        });
    }
    return objects;
}

// The accessible object that is cell `index` now.
QAccessibleInterface* CellOf(Canvas* canvas, int index)
{
    if (!canvas || index < 0 || index >= static_cast<int>(canvas->cells.size())) return nullptr;
    const CellObjects& objects = ObjectsOf(canvas);
    return QAccessible::accessibleInterface(objects.ids[static_cast<size_t>(2 * index + objects.twinInUse[index])]);
}

bool CellAccessible::IsTheCell() const
{
    const auto found = cellObjects.find(canvas_.data());
    return found != cellObjects.end() && found->second.twinInUse[static_cast<size_t>(index_)] == twin_;
}

QString CellAccessible::text(QAccessible::Text kind) const
{
    if (!canvas_ || kind != QAccessible::Name) return {};
    std::string name = canvas_->cells[static_cast<size_t>(index_)].name;
    const CellObjects& objects = cellObjects[canvas_.data()];
    if (objects.newsCell == index_ && IsTheCell()) name = objects.news + " " + name;
    return QString::fromStdString(name);
}

QAccessible::State CellAccessible::state() const
{
    QAccessible::State s;
    s.selectable = true;
    s.focusable = true;
    if (canvas_ && canvas_->currentCell == index_ && IsTheCell()) {
        s.selected = true;
        s.focused = canvas_->hasFocus();
        s.active = true;
    }
    return s;
}

// The drawn box of the cell at the present display scale, in screen coordinates.
QRect CellAccessible::rect() const
{
    if (!canvas_ || canvas_->layoutWidth <= 0 || !IsTheCell()) return {};
    const double unit = canvas_->width() / canvas_->layoutWidth;
    const AccessibleCell& cell = canvas_->cells[static_cast<size_t>(index_)];
    const QPointF topLeft(cell.left * unit, cell.top * unit);
    const QPoint origin = canvas_->mapToGlobal(topLeft.toPoint());
    return QRect(origin, QSize(static_cast<int>(cell.width * unit + 0.5), static_cast<int>(cell.height * unit + 0.5)));
}

// The canvas: a table of rows x columns cells when a grid has been given to it.
class CanvasAccessible : public QAccessibleWidget {
public:
    explicit CanvasAccessible(Canvas* canvas) : QAccessibleWidget(canvas, QAccessible::Table), canvas_(canvas) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name) return QString::fromStdString(canvas_->accessibleName);
        return QAccessibleWidget::text(kind);
    }
    int childCount() const override { return static_cast<int>(canvas_->cells.size()); }
    QAccessibleInterface* child(int index) const override { return CellOf(canvas_, index); }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (int i = 0; i < childCount(); ++i)
            if (CellOf(canvas_, i) == child) return i;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (int i = 0; i < childCount(); ++i)
            if (CellOf(canvas_, i)->rect().contains(x, y)) return CellOf(canvas_, i);
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override { return CellOf(canvas_, canvas_->currentCell); }
    // The focus is the current cell's, never the table's own.
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (!canvas_->cells.empty()) s.focused = false;
        return s;
    }

private:
    Canvas* canvas_;
};

// The number of the newest news object.
int newestNews = 0;

// A control with news: the control as the screen reader knows it, named with the news
// after its own name. Two of them take turns; the older one has no place on the screen, so
// that the same news twice is still a new object to give the focus to.
class NewsAccessible : public QAccessibleInterface {
public:
    NewsAccessible(QWidget* control, std::string news) : control_(control), news_(std::move(news)), number_(++newestNews) {}

    bool isValid() const override { return control_ && Real(); }
    // Not the control's own object: Qt would take this for the control's interface.
    QObject* object() const override { return nullptr; }
    QWidget* Control() const { return control_.data(); }
    QWindow* window() const override { return Real() ? Real()->window() : nullptr; }
    QAccessibleInterface* parent() const override { return Real() ? Real()->parent() : nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return Real() ? Real()->role() : QAccessible::NoRole; }
    QAccessible::State state() const override { return Real() ? Real()->state() : QAccessible::State(); }
    QRect rect() const override { return Real() && number_ == newestNews ? Real()->rect() : QRect(); }
    void setText(QAccessible::Text, const QString&) override {}
    QString text(QAccessible::Text kind) const override
    {
        const QString own = Real() ? Real()->text(kind) : QString();
        return kind == QAccessible::Name ? own + QStringLiteral(", ") + QString::fromStdString(news_) : own;
    }

private:
    QAccessibleInterface* Real() const { return QAccessible::queryAccessibleInterface(control_.data()); }
    QPointer<QWidget> control_;
    std::string news_;
    int number_;
};

// A top-level window reads as what it is: the main window a frame, a dialog a dialog (Qt
// takes a plain widget for a filler, which a screen reader does not take for a window).
class TopWindowAccessible : public QAccessibleWidget {
public:
    explicit TopWindowAccessible(TopWindow* window)
        : QAccessibleWidget(window, window->windowType() == Qt::Dialog ? QAccessible::Dialog : QAccessible::Window)
    {
    }
    // A control with news stands where the control stands.
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (const auto* news = dynamic_cast<const NewsAccessible*>(child))
            return QAccessibleWidget::indexOfChild(QAccessible::queryAccessibleInterface(news->Control()));
        return QAccessibleWidget::indexOfChild(child);
    }
};

QAccessible::Id newsObjects[2] = {0, 0};
int newsTurn = 0;

// Gives the focus to a new object for the control that has the keyboard focus, named with
// the news.
void SayWithControl(QWidget* control, const std::string& news)
{
    newsTurn ^= 1;
    if (newsObjects[newsTurn] != 0) QAccessible::deleteAccessibleInterface(newsObjects[newsTurn]);
    newsObjects[newsTurn] = QAccessible::registerAccessibleInterface(new NewsAccessible(control, news));
    QAccessibleEvent focus(QAccessible::accessibleInterface(newsObjects[newsTurn]), QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

// Makes the other twin of the current cell the cell, carrying the pending news if there is
// some, and gives it the focus. Only while the canvas has the keyboard focus. With no
// screen reader listening yet (the bridge starts after the window), the news is only
// attached, for a screen reader that reads the focused cell when it arrives.
void FocusCurrentCellAfresh(Canvas* canvas)
{
    if (!canvas->hasFocus() || canvas->currentCell < 0) return;
    CellObjects& objects = ObjectsOf(canvas);
    if (Listening()) objects.twinInUse[static_cast<size_t>(canvas->currentCell)] ^= 1;
    objects.newsCell = pendingNews.empty() ? -1 : canvas->currentCell;
    objects.news = pendingNews;
    pendingNews.clear();
    AnnounceCanvasFocus(canvas);
}

QAccessibleInterface* Factory(const QString&, QObject* object)
{
    if (auto* canvas = dynamic_cast<Canvas*>(object)) return new CanvasAccessible(canvas);
    if (auto* window = dynamic_cast<TopWindow*>(object)) return new TopWindowAccessible(window);
    return nullptr;
}

Canvas* CanvasOf(WindowId id) { return dynamic_cast<Canvas*>(WidgetOf(id)); }

// Hands every accessibility event on to the bridge, turning the focus event of a canvas
// with cells into the focus event of its current cell (a fresh twin when news waits).
QAccessible::UpdateHandler bridgeHandler = nullptr;

void FocusTheCurrentCell(QAccessibleEvent* event)
{
    auto* canvas = event->type() == QAccessible::Focus && event->child() < 0 ? dynamic_cast<Canvas*>(event->object()) : nullptr;
    if (canvas && canvas->currentCell >= 0 && !pendingNews.empty()) {
        FocusCurrentCellAfresh(canvas);
        return;
    }
    if (canvas) cellObjects[canvas].newsCell = -1;  // news is said once, with the focus it came with
    const QAccessible::UpdateHandler self = QAccessible::installUpdateHandler(bridgeHandler);
    if (QAccessibleInterface* cell = canvas ? CellOf(canvas, canvas->currentCell) : nullptr) {
        QAccessibleEvent focus(cell, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    } else {
        QAccessible::updateAccessibility(event);
    }
    QAccessible::installUpdateHandler(self);
}

}  // namespace

void PretendAScreenReaderListens(bool listening) { pretendListening = listening; }

void InstallAccessibility()
{
    QAccessible::installFactory(Factory);
    bridgeHandler = QAccessible::installUpdateHandler(FocusTheCurrentCell);
}

void AnnounceCanvasFocus(Canvas* canvas)
{
    if (!Listening() || !canvas || !canvas->hasFocus()) return;
    if (QAccessibleInterface* cell = CellOf(canvas, canvas->currentCell)) {
        QAccessibleEvent focus(cell, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

void SayPendingNews()
{
    QWidget* focused = QApplication::focusWidget();
    if (pendingNews.empty() || !focused) return;  // news waits for a focus to say it with
    if (auto* canvas = dynamic_cast<Canvas*>(focused); canvas && canvas->currentCell >= 0) {
        FocusCurrentCellAfresh(canvas);
    } else if (Listening()) {
        SayWithControl(focused, pendingNews);
    }
    pendingNews.clear();
}

void AnnounceNews(const std::string& news) { pendingNews = news; }

void SetAccessibleGrid(WindowId canvas, const std::string& name, int rows, int columns, double layoutWidth)
{
    Canvas* widget = CanvasOf(canvas);
    if (!widget || rows < 1 || columns < 1) return;
    widget->accessibleName = name;
    widget->rows = rows;
    widget->columns = columns;
    widget->layoutWidth = layoutWidth;
    widget->cells.assign(static_cast<size_t>(rows * columns), AccessibleCell{});
    widget->currentCell = 0;
}

void SetAccessibleCellBox(WindowId canvas, int index, double left, double top, double width, double height)
{
    Canvas* widget = CanvasOf(canvas);
    if (!widget || index < 0 || index >= static_cast<int>(widget->cells.size())) return;
    AccessibleCell& cell = widget->cells[static_cast<size_t>(index)];
    cell.left = left;
    cell.top = top;
    cell.width = width;
    cell.height = height;
}

void SetAccessibleCell(WindowId canvas, int index, const std::string& name, int value)
{
    Canvas* widget = CanvasOf(canvas);
    if (!widget || index < 0 || index >= static_cast<int>(widget->cells.size())) return;
    AccessibleCell& cell = widget->cells[static_cast<size_t>(index)];
    const bool renamed = cell.name != name, revalued = cell.value != value;
    cell.name = name;
    cell.value = value;
    if (!Listening()) return;
    QAccessibleInterface* face = CellOf(widget, index);
    if (renamed) {
        QAccessibleEvent event(face, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
    if (revalued) {
        QAccessibleValueChangeEvent event(face, value);
        QAccessible::updateAccessibility(&event);
    }
    if (renamed && index == widget->currentCell) FocusCurrentCellAfresh(widget);
}

void AnnounceAccessibleCurrentCell(WindowId canvas)
{
    if (Canvas* widget = CanvasOf(canvas)) FocusCurrentCellAfresh(widget);
}

void SetAccessibleCurrentCell(WindowId canvas, int index)
{
    Canvas* widget = CanvasOf(canvas);
    if (!widget || index < 0 || index >= static_cast<int>(widget->cells.size()) || widget->currentCell == index) return;
    const int previous = widget->currentCell;
    widget->currentCell = index;
    if (!Listening()) return;
    CellObjects& objects = ObjectsOf(widget);
    objects.newsCell = -1;  // news goes with the cell it was said with
    for (int changed : {previous, index}) {
        QAccessible::State selection;
        selection.selected = true;
        QAccessibleStateChangeEvent event(CellOf(widget, changed), selection);
        QAccessible::updateAccessibility(&event);
    }
    AnnounceCanvasFocus(widget);
}
