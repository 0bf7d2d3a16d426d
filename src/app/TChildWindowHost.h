#pragma once

#include "app/DialogOrder.h"

#include <QList>
#include <QString>

struct TGlobals;

// What a child window may ask of the main window that holds it. The main window implements it;
// tests give a stand-in. Interface thread only.
class TChildWindowHost
{
public:
    virtual ~TChildWindowHost() = default;

    virtual TGlobals& globals() = 0;
    // The file or page the child shows, reopened at the next start.
    virtual void setLastViewedFile(const QString& file) = 0;
    // Status bar: the widths of the five panels, and the text of one.
    virtual void setStatusPanelWidths(const QList<int>& widths) = 0;
    virtual void setStatusText(int panel, const QString& text) = 0;
    // The main window's Save command for the active window.
    virtual void runSaveCommand() = 0;
    virtual void showHelpPage(const QString& page) = 0;
    // Opens a file or address in a new window of its kind, as a double click in the file list.
    virtual void openFile(const QString& pathOrAddress) = 0;
    // Shows the tips window at the topic in TipTopic.
    virtual void showTips() = 0;
    // Shows the about window.
    virtual void showAbout() = 0;
    // The place of the selected item in the file list (from 0), or -1.
    virtual int selectedFileIndex() const = 0;
    // Shows a dialog modally; false when that dialog does not exist.
    virtual bool execDialog(DialogId id) = 0;
};
