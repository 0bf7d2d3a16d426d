#pragma once

#include <Qt>

class QMdiArea;

// Window arrangements the MDI area does not offer itself.

// Tiles the visible child windows side by side: Qt::Vertical stacks them one above another at
// full width ("tile horizontally"), Qt::Horizontal puts them next to each other at full height.
void tileSubWindows(QMdiArea* area, Qt::Orientation stacking);

// Minimises every child window.
void minimizeAllSubWindows(QMdiArea* area);

// Lines the minimised child windows up along the bottom edge of the area.
void arrangeMinimizedSubWindows(QMdiArea* area);
