#pragma once

#include "base/ChildWindowRequest.h"
#include "base/TMdiChild.h"
#include "pictures/ThumbnailCache.h"

#include <QSize>
#include <QWidget>

#include <utility>

class QListView;
class TChildWindowHost;
class TThumbnailDelegate;
class TThumbnailFiller;
class TThumbnailModel;

// The thumbnail window: every picture file of one folder (the request's file) whose name matches
// the request's masks, as a sheet of thumbnails labelled with their file names; a double click
// (or Enter) opens a picture through the main window's OpenFile.
//
// Showing the window lists the folder on the thumbnail pool and puts a place for every file on
// the sheet at once, in the final order; a TThumbnailFiller then fills in the thumbnails, those
// in sight first, reading and writing the desktop's shared thumbnail cache, while the main
// window's status bar counts them (when this window is the active one). A file that holds no
// picture leaves the sheet. Closing the window stops the work at once; nothing that comes back
// afterwards is used.
class TChildWin5 : public QWidget, public TMdiChild
{
    Q_OBJECT
public:
    // The shared thumbnail cache is the one defaultThumbnailRoot() names when the window is made.
    TChildWin5(TChildWindowHost& host, const TChildWindowRequest& request,
               QWidget* parent = nullptr);
    ~TChildWin5() override;

    void activated() override;

    QListView* view() const { return mView; }
    TThumbnailModel* model() const { return mModel; }
    // Null until the folder was listed.
    TThumbnailFiller* filler() const { return mFiller; }
    QSize thumbnailSize() const;
    // Thumbnails in a row: thumbnailColumns() of the view's width, or fewer when that many do
    // not fit with their selection frames.
    int columns() const { return mColumns; }
    // The first and last rows in sight; (-1, -1) when none.
    std::pair<int, int> visibleRows() const;

signals:
    // The folder was listed: every file has its place, and filler() is about to start.
    void listed();
    // Every file had its turn.
    void filled();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void applyColors();
    void takeFiles(const QStringList& files);
    void layoutColumns();
    void showStatus();
    bool isActiveChild() const;

    TChildWindowHost& mHost;
    QString mFolder;
    QString mMasks;
    ThumbnailCache mCache;
    QListView* mView;
    TThumbnailModel* mModel;
    TThumbnailDelegate* mDelegate;
    TThumbnailFiller* mFiller = nullptr;
    int mColumns = 1;
    bool mShown = false;
    bool mClosed = false;
};
