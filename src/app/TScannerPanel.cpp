/*
 * Builds the floating scanner list and lets the user move it by dragging. A left press records the
 * point, and moving beyond the platform's drag distance starts the drag with a move or forbidden
 * cursor. On release, the panel moves to the drop point if that point lies in the main window's
 * client area. mCursorOverridden tracks the one override cursor a drag pushes; endDrag() clears
 * the drag state and pops that cursor. The destructor calls endDrag(), so a panel deleted mid-drag
 * leaves no cursor behind. Double clicks hide the panel whether they land on its surface or in the
 * list.
 */
#include "app/TScannerPanel.h"

#include "components/ColorValue.h"

#include <QApplication>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <utility>

namespace
{

// The panel's colours before the main window's colour settings are applied: cream to sky blue.
constexpr std::int32_t kCream = colorValue(0xFF, 0xFB, 0xF0);
constexpr std::int32_t kSkyBlue = colorValue(0xA6, 0xCA, 0xF0);

} // namespace

TScannerPanel::TScannerPanel(QWidget* mainWindow) : TShader(mainWindow), mList(new QListWidget)
{
    setObjectName(QStringLiteral("TwainPanel"));
    setFromColor(kCream);
    setToColor(kSkyBlue);
    // Starts at its design size of 185 by 169 pixels.
    resize(kDesignWidth, kDesignHeight);
    setToolTip(tr("Click a scanner to use it. Double click to close this panel; drag it to "
                  "move it."));
    mList->setObjectName(QStringLiteral("TwainSourceList"));
    mList->setSelectionMode(QAbstractItemView::SingleSelection);
    // Mouse events inside the list reach its viewport rather than the panel, so the double click
    // that hides the panel is caught there.
    mList->viewport()->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(mList);
    connect(mList, &QListWidget::clicked, this,
            [this](const QModelIndex& index) { emit sourceClicked(index.row()); });
    hide();
}

TScannerPanel::~TScannerPanel()
{
    endDrag();
}

void TScannerPanel::setSources(const QStringList& captions)
{
    mList->clear();
    // A caption longer than the panel is wide shows whole over its entry.
    for (const QString& caption : captions)
        (new QListWidgetItem(caption, mList))->setToolTip(caption);
    if (mList->count() > 0)
        mList->setCurrentRow(0);
}

int TScannerPanel::selectedRow() const
{
    const QList<QListWidgetItem*> selected = mList->selectedItems();
    // With single selection at most one item is selected, so the first one is the row.
    return selected.isEmpty() ? -1 : mList->row(selected.first());
}

QRect TScannerPanel::clientArea() const
{
    QWidget* window = parentWidget();
    if (!window)
        return {};
    // rect() starts at 0,0. If the visible menu bar's bottom is at y 21, the area starts at y 22;
    // without a visible menu widget it is the whole window.
    QRect area = window->rect();
    const auto* main = qobject_cast<QMainWindow*>(window);
    const QWidget* menu = main ? main->menuWidget() : nullptr;
    if (menu && menu->isVisible())
        area.setTop(menu->geometry().bottom() + 1);
    return area;
}

void TScannerPanel::showAt(QPoint offset)
{
    move(clientArea().topLeft() + offset);
    show();
    raise();
}

bool TScannerPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mList->viewport() && event->type() == QEvent::MouseButtonDblClick)
        hide();
    // The double click is not consumed; the base class's filter still decides what happens to it.
    return TShader::eventFilter(watched, event);
}

void TScannerPanel::mousePressEvent(QMouseEvent* event)
{
    // Only a left press can start a drag.
    if (event->button() == Qt::LeftButton)
        mPressedAt = event->position().toPoint();
    TShader::mousePressEvent(event);
}

void TScannerPanel::mouseMoveEvent(QMouseEvent* event)
{
    // Without a recorded left press, or once the left button is no longer held, the move goes to
    // the base class.
    if (!mPressedAt || !(event->buttons() & Qt::LeftButton))
        return TShader::mouseMoveEvent(event);
    const QPoint position = event->position().toPoint();
    // Example: with a drag distance of 10, a move from (5,5) to (12,9) has a Manhattan length of
    // 11 and starts the drag.
    if (!mDragging &&
        (position - *mPressedAt).manhattanLength() >= QApplication::startDragDistance())
        mDragging = true;
    if (mDragging)
        showDragCursor(dropPoint(position).has_value());
}

void TScannerPanel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return TShader::mouseReleaseEvent(event);
    // A press that never became a drag only ends the press; a drop outside the client area leaves
    // the panel where it was.
    if (mDragging) {
        if (const std::optional<QPoint> point = dropPoint(event->position().toPoint()))
            move(*point);
    }
    endDrag();
}

void TScannerPanel::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The drag is ended first so that its override cursor is popped before the panel hides.
    endDrag();
    hide();
    event->accept();
}

std::optional<QPoint> TScannerPanel::dropPoint(QPoint panelPosition) const
{
    if (!parentWidget())
        return std::nullopt;
    // Mapping to the parent puts the point in the same coordinates as clientArea(); the point
    // becomes the panel's new top-left corner.
    const QPoint point = mapToParent(panelPosition);
    if (!clientArea().contains(point))
        return std::nullopt;
    return point;
}

void TScannerPanel::showDragCursor(bool droppable)
{
    const QCursor cursor(droppable ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
    // The first call pushes one override cursor and later calls replace it, so endDrag() has
    // exactly one to pop.
    if (mCursorOverridden) {
        QApplication::changeOverrideCursor(cursor);
    } else {
        QApplication::setOverrideCursor(cursor);
        mCursorOverridden = true;
    }
}

void TScannerPanel::endDrag()
{
    mPressedAt.reset();
    mDragging = false;
    // The cursor is popped only if the flag was set, so calling endDrag() twice pops nothing
    // extra.
    if (std::exchange(mCursorOverridden, false))
        QApplication::restoreOverrideCursor();
}
