#pragma once

#include "base/ChildWindowRequest.h"
#include "base/TMdiChild.h"
#include "pictures/SelectionMasks.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <opencv2/core/mat.hpp>

#include <functional>

class QAction;
class QMenu;
class QToolBar;
class TChildWindowHost;
class TPictureView;
class PictureFetcher;
struct ImageResult;
struct TPictureReadResult;

// The picture window: one picture shown and edited. It reads the picture it was made for when
// first shown (from a file on a worker thread, or from a web address), offers the display
// modes and every image operation through its merged menus and its tool bar, and asks to save
// a changed picture when closed.
class TChildWin2 : public QWidget, public TMdiChild
{
    Q_OBJECT
public:
    TChildWin2(TChildWindowHost& host, const TChildWindowRequest& request,
               QWidget* parent = nullptr);
    ~TChildWin2() override;

    QList<QMenu*> mergedMenus() const override { return mMenus; }
    void activated() override;
    void saveFileAs() override { saveAs(); }

    const QImage& picture() const;
    bool isModified() const { return mModified; }
    int zoomPercent() const { return mZoomPercent; }
    qint64 fileSize() const { return mFileSize; }
    TPictureView* view() const { return mView; }
    QToolBar* toolBar() const { return mToolBar; }
    // The menu item or tool button with that object name (for tests and the host).
    QAction* command(const QString& objectName) const;
    // The selection mask (empty when nothing is selected).
    const cv::Mat& selectionMask() const { return mSelection; }
    const QImage& selectionCopy() const { return mImage2; }

    // Selects an area as a mouse drag from `down` to `up` with the current shape would.
    void selectArea(SelectionShape shape, QPoint down, QPoint up);

    // Saves the picture under a name chosen in the picture save dialog (Save File As).
    void saveAs();
    // Saves the picture as `name` in the format of row `format` of the save dialog's filters
    // (its extension is added when the name has none) after asking before replacing a file;
    // a failure is shown in a message box. False when nothing was written.
    bool saveTo(const QString& name, int format);

signals:
    // The picture was read (or could not be: the picture is then null).
    void pictureLoaded();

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
    void takePicture(const TPictureReadResult& result);
    void applyColors();

    // Runs an operation on the picture (on the selection when there is one) and marks the
    // picture changed when it succeeded.
    void apply(const Operation& operation, bool onSelection = true);
    void adjust(const QString& kind, const std::function<Operation()>& operationFromValues);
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
    QWidget* mAlbumPanel;
    QList<QMenu*> mMenus;
    QImage mImage2;
    cv::Mat mSelection;
    PictureFetcher* mFetcher = nullptr;

    bool mFromInternet = false;
    bool mShown = false;
    bool mModified = false;
    bool mSelectionOn = false;
    SelectionShape mShape = SelectionShape::Rectangle;
    bool mMouseIsDown = false;
    QPoint mDown;
    int mZoomPercent = 100;
    qint64 mFileSize = 0;
};
