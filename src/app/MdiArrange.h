#pragma once

#include <Qt>

class QMdiArea;
class QMdiSubWindow;

// Window arrangements of the MDI area's child windows. Qt's own cascade sizes each window by
// its size hint, which leaves the windows far too small; these keep them at a usable size.
// Cascading and tiling arrange every child window: minimised ones come back first.

// Stacks the child windows from the top-left corner, each one title bar lower and further
// right than the one before; all are as large as the stack lets them be, but never smaller
// than two thirds of the area (the stack then starts again at the corner).
void cascadeSubWindows(QMdiArea* area);

// Tiles the child windows side by side: Qt::Vertical stacks them one above another at full
// width ("tile horizontally"), Qt::Horizontal puts them next to each other at full height.
void tileSubWindows(QMdiArea* area, Qt::Orientation stacking);

// Tiles the child windows in a grid, as QMdiArea::tileSubWindows() does, after bringing back
// the minimised ones.
void tileSubWindowsInGrid(QMdiArea* area);

// Minimises every child window.
void minimizeAllSubWindows(QMdiArea* area);

// Lines the minimised child windows up along the bottom edge of the area.
void arrangeMinimizedSubWindows(QMdiArea* area);

// Makes `window` the active child window; a minimised one first comes back to the size it had
// before. Used by the window tabs and the Window menu's list.
void showSubWindow(QMdiArea* area, QMdiSubWindow* window);
