#pragma once

#include "components/TShader.h"

#include <QPoint>
#include <QStringList>

#include <optional>

class QListWidget;

// The scanner source panel of the main window: a small gradient panel floating over the window's
// client area (the part under its menu bar), listing the scanners. It starts hidden.
// - A click on an entry reports that entry (sourceClicked).
// - A double click on the panel or in its list hides the panel.
// - The panel is dragged with the mouse and dropped on the main window: a drop on the client area
//   puts the panel's top-left corner at the drop point; a drop anywhere else leaves it in place.
// Interface thread only.
class TScannerPanel : public TShader
{
    Q_OBJECT
public:
    static constexpr int kDesignWidth = 185;
    static constexpr int kDesignHeight = 169;

    // mainWindow: the window the panel floats over (its parent).
    explicit TScannerPanel(QWidget* mainWindow);
    ~TScannerPanel() override;

    // Fills the list with the captions in order and selects the first, if there is one.
    void setSources(const QStringList& captions);
    // The row of the list's selected entry, or -1.
    int selectedRow() const;
    QListWidget* list() const { return mList; }

    // The main window's client area, in the main window's coordinates.
    QRect clientArea() const;
    // Puts the top-left corner at `offset` from the client area's top-left, then shows and
    // raises the panel.
    void showAt(QPoint offset);

signals:
    void sourceClicked(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // The drop point under the cursor, in the main window's coordinates, when it is one.
    std::optional<QPoint> dropPoint(QPoint panelPosition) const;
    void showDragCursor(bool droppable);
    void endDrag();

    QListWidget* mList;
    std::optional<QPoint> mPressedAt;
    bool mDragging = false;
    bool mCursorOverridden = false;
};
