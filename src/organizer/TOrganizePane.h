#pragma once

#include "base/TGlobals.h"
#include "organizer/OrganizerStorage.h"

#include <QFutureWatcher>
#include <QIcon>
#include <QList>
#include <QWidget>

class QModelIndex;
class QTreeView;
class TOrganizerModel;

// The content of the main window's "Organize" page: the whole organizer, read-only, as one tree
// (video play lists, music play lists, photo albums, each with its files). A double click on a
// file opens it; categories and lists open nothing.
//
// The tree is read from the store of ProgramFolder on the organizer thread. Interface thread only.
class TOrganizePane : public QWidget
{
    Q_OBJECT
public:
    explicit TOrganizePane(TGlobals& globals, QWidget* parent = nullptr);

    // The main window's six starting images: 0 folder, 1 picture, 2 video, 3 sound, 4 photo
    // albums, 5 text.
    static QList<QIcon> baseImages();

    // Reads the play list pair, then the album pair, into a fresh tree on the organizer thread,
    // after any write asked for before. The tree shows it when it arrives (rebuilt() tells), every
    // node expanded unless the album list file exists and is empty. A rebuild asked for while
    // another is under way supersedes it: only the newest result is shown.
    void rebuild();
    // True from rebuild() until its tree is shown.
    bool isRebuilding() const { return mPending; }

    QTreeView* tree() const { return mTree; }
    TOrganizerModel* model() const { return mModel; }

signals:
    // A file was double-clicked: its path, already in CurrentFile, is to be opened.
    void openRequested(const QString& path);
    // The tree of the latest rebuild() is shown.
    void rebuilt();

private:
    void showLoaded();
    void openNode(const QModelIndex& index);

    TGlobals& mGlobals;
    TOrganizerModel* mModel;
    QTreeView* mTree;
    QFutureWatcher<TOrganizerLoaded> mLoading;
    bool mPending = false;
};
