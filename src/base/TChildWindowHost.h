#pragma once

#include "base/DialogOrder.h"

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;
struct TGlobals;

// What a child window may ask of the main window that holds it. The main window implements it;
// tests give a stand-in. Interface thread only.
class TChildWindowHost
{
public:
    virtual ~TChildWindowHost() = default;

    virtual TGlobals& globals() = 0;
    // The main window's caption.
    virtual void setMainWindowCaption(const QString& caption) = 0;
    // The file or page the child shows, reopened at the next start.
    virtual void setLastViewedFile(const QString& file) = 0;
    // Status bar: the widths of the five panels, and the text of one.
    virtual void setStatusPanelWidths(const QList<int>& widths) = 0;
    virtual void setStatusText(int panel, const QString& text) = 0;
    virtual void showHelpPage(const QString& page) = 0;
    // Shows or hides the topic panel of the help window, when it is open.
    virtual void toggleHelpTopicFinder() = 0;
    // Opens a file or address in a new window of its kind, as a double click in the file list.
    virtual void openFile(const QString& pathOrAddress) = 0;
    // Opens a new thumbnail window showing the picture files of `folder`, with its tab.
    virtual void openThumbnails(const QString& folder) = 0;
    // Shows the tips window at the topic in TipTopic.
    virtual void showTips() = 0;
    // Shows the about window.
    virtual void showAbout() = 0;
    // The place of the selected item in the file list (from 0), or -1.
    virtual int selectedFileIndex() const = 0;
    // The full paths of the files selected in the file list, in list order, while its "System"
    // page shows; empty otherwise or when nothing is selected.
    virtual QStringList selectedListFiles() const = 0;
    // Unselects the file list item at selectedFileIndex() and, when there is a next item, selects
    // it, which becomes the selected index.
    virtual void advanceSelectedFile() = 0;
    // A page opened from the internet fetch window has shown: while that window is open, the
    // address typed in it joins its list of addresses that opened, unless the list holds it.
    virtual void rememberFetchedAddress() = 0;
    // Shows a dialog modally; false when that dialog does not exist.
    virtual bool execDialog(DialogId id) = 0;
    // The dialog made once at start for `id`, for a window that asks its own questions through
    // it (the caller casts it to its class); nullptr when that dialog does not exist.
    virtual QWidget* sharedDialog(DialogId id) = 0;
};
