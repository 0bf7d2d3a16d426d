#pragma once

#include <QList>

class QMenu;

// What the main window asks of the widgets it shows as MDI child windows. A child that is a plain
// widget counts as one that always agrees to close, carries tag 0 and has no menus of its own.
class TMdiChild
{
public:
    virtual ~TMdiChild() = default;

    // Asked before the main window closes; false refuses and ends the close.
    virtual bool closeQuery() { return true; }

    // Menus shown in the main window's menu bar while this child is active. A menu whose title
    // matches one of the main window's (ignoring "&") stands in its place; others go before
    // the Window menu.
    virtual QList<QMenu*> mergedMenus() const { return {}; }

    // Called each time the window becomes the active child window.
    virtual void activated() {}

    // Called when another child window becomes active after this one (not when the program
    // loses the focus, nor when this window closes), before that window's activated().
    virtual void deactivated() {}

    // The window's tag; the media player carries 1.
    virtual int tag() const { return 0; }

    // Save File As for a window that writes its own contents (a picture); others do nothing.
    virtual void saveFileAs() {}

    // Closes the CD player the window plays through, if it has one, ignoring any error. Asked
    // by the main window's close sequence while CdAudioActive is set.
    virtual void closeCdAudio() {}
};
