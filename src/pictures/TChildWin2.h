#pragma once

#include "base/ChildWindowRequest.h"
#include "base/TMdiChild.h"
#include "pictures/AdjustModes.h"
#include "pictures/SelectionMasks.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <QWidget>

#include <opencv2/core/mat.hpp>

#include <atomic>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QSplitter;
class QToolBar;
class TChildWindowHost;
class TOrganizerPanel;
class TPictureView;
class PictureFetcher;
struct ImageResult;
struct TPictureReadResult;

// The picture window: one picture shown and edited. It reads the picture it was made for when
// first shown (from a file on a worker thread, or from a web address), offers the display
// modes and every image operation through its merged menus and its tool bar, and saves itself.
//
// Picture work (reading, the image operations, the prompt's preview file, Undo) runs on the
// picture thread pool (PicturePool.h) on copies of the picture, one job at a time: while one
// runs the busy cursor shows over the window and the commands that change the picture are
// disabled; the window itself stays usable (view, scrolling, selecting). A result that comes
// after the window was closed is dropped.
//
// The album panel beside the picture (hidden unless ShowPhotoAlbums, or shown by the Albums and
// Add tool buttons) saves unsaved albums when the window is deactivated or closed and reloads
// them when the window is activated.
//
// Closing a changed picture asks "Do You want to Save File - <caption>?" with Yes, No and Cancel:
// Yes saves it through Save File As, and Cancel, or a save that was cancelled or failed, keeps the
// window open. When the program closes the main window asks closeQuery() first, and the close
// that follows does not ask again.
class TChildWin2 : public QWidget, public TMdiChild
{
    Q_OBJECT
public:
    TChildWin2(TChildWindowHost& host, const TChildWindowRequest& request,
               QWidget* parent = nullptr);
    ~TChildWin2() override;

    QList<QMenu*> mergedMenus() const override { return mMenus; }
    void activated() override;
    // Unsaved album changes are saved when another window takes over.
    void deactivated() override;
    void saveFileAs() override { saveAs(); }
    // Offers to save a changed picture; false when the user cancelled, which stops the program's
    // close.
    bool closeQuery() override;

    const QImage& picture() const;
    bool isModified() const { return mModified; }
    // True while a picture job runs.
    bool isBusy() const { return mBusy; }
    int zoomPercent() const { return mZoomPercent; }
    qint64 fileSize() const { return mFileSize; }
    TPictureView* view() const { return mView; }
    TOrganizerPanel* albumPanel() const { return mAlbumPanel; }
    QToolBar* toolBar() const { return mToolBar; }
    // The menu item or tool button with that object name (for tests and the host).
    QAction* command(const QString& objectName) const;
    // The selection mask (empty when nothing is selected).
    const cv::Mat& selectionMask() const { return mSelection; }
    const QImage& selectionCopy() const { return mImage2; }

    // Selects an area as a mouse drag from `down` to `up` with the current shape would.
    void selectArea(SelectionShape shape, QPoint down, QPoint up);

    // Saves the picture under a name chosen in the picture save dialog (Save File As). True
    // when it was written; the window then shows the new file.
    bool saveAs();
    // Saves the picture as `name` in the format of row `format` of the save dialog's filters
    // (its extension is added when the name has none) after asking before replacing a file;
    // a failure is shown in a message box. False when nothing was written. On success the window
    // becomes the new file's: caption, last viewed file, file size, and no unsaved change.
    bool saveTo(const QString& name, int format);

signals:
    // The picture was read (or could not be: the picture is then null).
    void pictureLoaded();
    // A picture job ended and its result, if any, was taken.
    void workFinished();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    using Operation = std::function<ImageResult(const QImage&, const cv::Mat&)>;

    void buildCommands();
    QAction* addCommand(QMenu* menu, const char* objectName, const QString& caption,
                        const QString& shortcut, std::function<void()> handler,
                        const char* toolName = nullptr, const QString& toolCaption = {});
    void FormShow();
    void startLoading();
    // The job that reads the window's file, for the picture pool.
    std::function<TPictureReadResult()> fileReading() const;
    void takePicture(const TPictureReadResult& result);
    void applyColors();
    // Shows or hides the album panel, enabling its splitter handle with it.
    void showAlbums(bool show);
    bool offerToSave();
    void showStatus();

    // Runs `work` (a callable returning Result, holding only copies) on the picture pool and
    // hands its result to `done` on this thread, unless the window was closed meanwhile.
    template <typename Work, typename Done> void startWork(Work work, Done done);
    void setBusy(bool busy);
    // Shows a changed picture; a selection that no longer fits is cancelled.
    void showChangedPicture(const QImage& image);

    // Runs an operation on the picture (on the selection when there is one) and marks the
    // picture changed when it succeeded.
    void apply(Operation operation, bool onSelection = true);
    void adjust(AdjustMode mode);
    void resizePicture();
    void fillArea();
    void countColors();
    void copyPicture();
    void pastePicture();
    void undo();
    void crop();
    void zoomIn();
    void startSelection(SelectionShape shape);
    void cancelSelection();
    void mousePressed(QPoint point, Qt::MouseButton button);
    void mouseMoved(QPoint point);
    void mouseReleased(QPoint point, Qt::MouseButton button);
    void updateSelection(const cv::Mat& mask);

    TChildWindowHost& mHost;
    TPictureView* mView;
    QToolBar* mToolBar;
    TOrganizerPanel* mAlbumPanel;
    QSplitter* mSplitter;
    QList<QMenu*> mMenus;
    // The commands that start picture jobs, disabled while one runs.
    QList<QAction*> mWorkCommands;
    QImage mImage2;
    cv::Mat mSelection; // never changed in place: jobs may hold it
    PictureFetcher* mFetcher = nullptr;

    bool mFromInternet = false;
    bool mShown = false;
    bool mClosed = false;
    // Set when the window closes: a decode of its file still running stops where it can.
    std::shared_ptr<std::atomic_bool> mStopReading = std::make_shared<std::atomic_bool>(false);
    bool mBusy = false;
    bool mModified = false;
    bool mSelectionOn = false;
    SelectionShape mShape = SelectionShape::Rectangle;
    bool mMouseIsDown = false;
    QPoint mDown;
    int mZoomPercent = 100;
    qint64 mFileSize = 0;
    // The resize dialog's sizes: the picture as read, and the size it starts from (the picture's,
    // the last selection's, or the last size chosen).
    QSize mOpenedSize;
    QSize mResizeSize;
};
