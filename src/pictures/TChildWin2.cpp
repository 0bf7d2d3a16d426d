/*
 * Shows one picture in a TPictureView beside a hidden album panel in a splitter, with a vertical
 * tool bar that repeats some of the menu commands. The constructor builds the widgets and the
 * commands. On first show, FormShow() resets the state and starts loading, either from the network
 * through a PictureFetcher or from the file on the picture pool. Each picture operation goes
 * through apply() and startWork(): the job runs on picturePool() with the picture and the
 * selection mask it was given, and its result returns on the interface thread to replace the
 * view's picture. mBusy and the disabled mWorkCommands let only one job run at a time. Mouse
 * press, move and release build the selection mask, its outline and the cut-out mImage2, while
 * saveTo() writes the file and repoints the window at it.
 */
#include "pictures/TChildWin2.h"

#include "base/ChildMenuItems.h"
#include "base/FileSizeOf.h"
#include "base/TChildWindowHost.h"
#include "base/TGlobals.h"
#include "browse/FileNames.h"
#include "components/ColorValue.h"
#include "components/Messages.h"
#include "components/TColorRule.h"
#include "organizer/TOrganizerPanel.h"
#include "pictures/Adjustments.h"
#include "pictures/ImageOperations.h"
#include "pictures/PictureFetcher.h"
#include "pictures/PicturePool.h"
#include "pictures/PictureReader.h"
#include "pictures/PictureWriter.h"
#include "pictures/TImagPrmpt1.h"
#include "pictures/TPictureView.h"
#include "pictures/TReSize1.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QtConcurrent/QtConcurrentRun>

#include <type_traits>

namespace
{

constexpr int kSelectionTolerance = kDefaultWandTolerance;
constexpr int kAlbumPanelWidth = 244;

// One one-pixel-high rectangle for each horizontal run of set mask pixels, searched only inside
// the mask's bounds. A row reading 0 1 1 0 1 gives the rectangles (1, y, 2, 1) and (4, y, 1, 1).
// An empty mask, or one with no set pixel, gives an empty path.
QPainterPath outlineOf(const cv::Mat& mask)
{
    QPainterPath path;
    if (mask.empty())
        return path;
    const QRect bounds = selectionBounds(mask);
    if (bounds.isEmpty())
        return path;
    // The outline follows the mask's edge row by row; for the shapes we draw a bounding outline
    // of each horizontal run keeps it exact without tracing contours.
    for (int y = bounds.top(); y <= bounds.bottom(); ++y) {
        const uchar* row = mask.ptr<uchar>(y);
        int x = bounds.left();
        while (x <= bounds.right()) {
            while (x <= bounds.right() && row[x] == 0)
                ++x;
            const int start = x;
            while (x <= bounds.right() && row[x] != 0)
                ++x;
            // x equals start only when the row has no set pixel left before bounds.right(), and
            // then the outer loop ends.
            if (x > start)
                path.addRect(start, y, x - start, 1);
        }
    }
    // simplified() merges the touching row rectangles into one outline, without the inner edges
    // between rows.
    return path.simplified();
}

// `picture` with `pasted`, scaled to the bounding rectangle of `mask`, put in where `mask`
// selects. Any thread.
QImage pasteIntoSelection(const QImage& picture, const QImage& pasted, const cv::Mat& mask)
{
    // The pasted picture is stretched to the selection's bounds without keeping its proportions,
    // so a 100 x 50 clip pasted into 20 x 20 bounds becomes 20 x 20. Both pictures are turned into
    // RGB32 so that their scan lines can be read as QRgb. The mask is read at picture coordinates,
    // so it must have the picture's size; showChangedPicture() drops any selection of another
    // size.
    const QRect area = selectionBounds(mask);
    const QImage scaled =
        pasted.scaled(area.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB32);
    QImage result = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < area.height(); ++y) {
        const uchar* maskRow = mask.ptr<uchar>(area.top() + y) + area.left();
        const auto* from = reinterpret_cast<const QRgb*>(scaled.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(result.scanLine(area.top() + y)) + area.left();
        for (int x = 0; x < area.width(); ++x) {
            if (maskRow[x])
                to[x] = from[x];
        }
    }
    return result;
}

} // namespace

// The album panel is splitter widget 0 and starts hidden, and the view is widget 1 and takes the
// extra width. A double-click on the view toggles auto-fit.
TChildWin2::TChildWin2(TChildWindowHost& host, const TChildWindowRequest& request, QWidget* parent)
    : QWidget(parent), mHost(host), mView(new TPictureView(this)), mToolBar(new QToolBar(this)),
      mAlbumPanel(new TOrganizerPanel(TPanelKind::Albums, host, this)),
      mSplitter(new QSplitter(Qt::Horizontal, this)), mFromInternet(request.fromInternet),
      mFileSize(FileSizeOf(request.file))
{
    setObjectName(QStringLiteral("ChildWin2"));
    setWindowTitle(request.file);
    mToolBar->setObjectName(QStringLiteral("AdvToolBar1"));
    mToolBar->setOrientation(Qt::Vertical);
    mToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);

    mAlbumPanel->hide();
    mSplitter->setObjectName(QStringLiteral("Splitter1"));
    mSplitter->setHandleWidth(5);
    mSplitter->addWidget(mAlbumPanel);
    mSplitter->addWidget(mView);
    mSplitter->setStretchFactor(1, 1);
    // 244 pixels go to the album panel; 1000 only sets the view's share, and with the stretch
    // factor the view takes whatever space is left.
    mSplitter->setSizes({kAlbumPanelWidth, 1000});
    // Handle 1 lies between the panel and the view. It stays disabled while the panel is hidden,
    // and showAlbums() switches it on and off.
    mSplitter->handle(1)->setEnabled(false);
    connect(mAlbumPanel, &TOrganizerPanel::exitRequested, this, [this] { showAlbums(false); });
    connect(mAlbumPanel, &TOrganizerPanel::switchRequested, this,
            [this] { TOrganizerPanel::switchSide(mSplitter, mAlbumPanel); });
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(mSplitter, 1);
    layout->addWidget(mToolBar);

    connect(mView, &TPictureView::pressed, this, &TChildWin2::mousePressed);
    connect(mView, &TPictureView::moved, this, &TChildWin2::mouseMoved);
    connect(mView, &TPictureView::released, this, &TChildWin2::mouseReleased);
    connect(mView, &TPictureView::doubleClicked, this,
            [this] { mView->setAutoFit(!mView->autoFit()); });
    // Runs last because the commands use mToolBar, mView and mHost.
    buildCommands();
}

TChildWin2::~TChildWin2() = default;

const QImage& TChildWin2::picture() const
{
    return mView->picture();
}

// The menu item comes from addMenuItem(). When toolName is given, a tool-bar twin is added that
// follows the menu action's enabled state and triggers it, so setBusy() disables both at once. The
// menu action is returned.
QAction* TChildWin2::addCommand(QMenu* menu, const char* objectName, const QString& caption,
                                const QString& shortcut, std::function<void()> handler,
                                const char* toolName, const QString& toolCaption)
{
    QAction* action = addMenuItem(menu, objectName, caption, shortcut, std::move(handler));
    if (toolName) {
        QAction* tool = mToolBar->addAction(toolCaption);
        tool->setObjectName(QLatin1String(toolName));
        // enabledChanged reports only later changes, so the current state is copied once here.
        tool->setEnabled(action->isEnabled());
        connect(action, &QAction::enabledChanged, tool, &QAction::setEnabled);
        connect(tool, &QAction::triggered, action, &QAction::trigger);
    }
    return action;
}

void TChildWin2::buildCommands()
{
    auto* edit = new QMenu(tr("&Edit"), this);
    auto* view = new QMenu(tr("&View"), this);
    auto* image = new QMenu(tr("&Image"), this);
    auto* color = new QMenu(tr("&Color"), this);
    auto* help = new QMenu(tr("&Help"), this);
    mMenus = {edit, view, image, color, help};
    // op turns an Operation into a menu handler that calls apply(). The default onSelection = true
    // limits the operation to the active selection.
    const auto op = [this](Operation operation, bool onSelection = true) {
        return [this, operation = std::move(operation), onSelection] {
            apply(operation, onSelection);
        };
    };
    // The prompted adjustments: the prompt asks for the values, applyAdjustment() uses them.
    const auto prompted = [this](AdjustMode mode) {
        return [this, mode] {
            adjust(mode);
        };
    };

    // Normal shows the picture at 100 %; ZoomPercent stays for the next Zoom.
    addCommand(
        view, "mnuNormal1", tr("Normal"), "Ctrl+L", [this] { mView->showNormal(100); },
        "TNormalBtn", tr("Normal"));
    addCommand(
        view, "mnuStretched1", tr("Stretched"), "Ctrl+H", [this] { mView->setAutoStretch(true); },
        "TStretchBtn", tr("Stretch"));
    addCommand(
        view, "mnuZoomImage1", tr("Zoom Image"), "Ctrl+Z", [this] { zoomIn(); }, "TZoomBtn",
        tr("Zoom"));
    addCommand(view, "mnuFitImagetoWindow1", tr("Fit Image to Window"), "Ctrl+F",
               [this] { mView->fitOnce(); });
    // The sheet of the pictures beside this one; a picture from the internet has no folder.
    addCommand(view, "mnuViewThumbNails1", tr("View Thumb Nails"), {}, [this] {
        const QFileInfo file(windowTitle());
        if (!mFromInternet && file.isFile())
            mHost.openThumbnails(file.absolutePath());
    });

    // Flip mirrors the picture top to bottom and Reverse mirrors it left to right, both within the
    // selection mask.
    addCommand(image, "mnuFlipImage1", tr("Flip Image"), "Ctrl+F1",
               op([](const QImage& p, const cv::Mat& m) {
                   return flipPicture(p, FlipDirection::Vertical, m);
               }),
               "TFlipBtn", tr("Flip"));
    addCommand(image, "mnuReverseImage1", tr("Reverse Image"), "Ctrl+F2",
               op([](const QImage& p, const cv::Mat& m) {
                   return flipPicture(p, FlipDirection::Horizontal, m);
               }),
               "TReverseBtn", tr("Reverse"));
    addCommand(image, "mnuRotateImage1", tr("Rotate Image"), "Ctrl+F3",
               prompted(AdjustMode::Rotate), "TRotateBtn", tr("Rotate"));
    addCommand(image, "mnuApplyWavetoImage1", tr("Apply Wave to Image"), "Ctrl+F4",
               op([](const QImage& p, const cv::Mat& m) { return applyWave(p, {}, m); }));
    addCommand(
        image, "mnuResizeImage1", tr("Resize Image"), "Ctrl+F5", [this] { resizePicture(); },
        "TResizeBtn", tr("Resize"));
    addCommand(image, "mnuBlur1", tr("Blur"), "Ctrl+F6",
               op([](const QImage& p, const cv::Mat& m) { return blurPicture(p, 2, m); }),
               "TBlurBtn", tr("Blur"));
    addCommand(image, "mnuMedian1", tr("Median"), "Ctrl+F7",
               op([](const QImage& p, const cv::Mat& m) { return medianFilter(p, 5, m); }),
               "TMedianBtn", tr("Median"));
    addCommand(image, "mnuSharpen1", tr("Sharpen"), "Ctrl+F8",
               op([](const QImage& p, const cv::Mat& m) { return sharpenPicture(p, 10, 4, m); }),
               "TSharpenBtn", tr("Sharpen"));
    addCommand(image, "mnuRemoveNoise1", tr("Remove Noise"), "Ctrl+F9",
               op([](const QImage& p, const cv::Mat& m) { return removeNoise(p, 20, m); }));
    addCommand(image, "mnuEdgeDetect1", tr("Edge Detect"), "Ctrl+F10",
               op([](const QImage& p, const cv::Mat& m) { return detectEdges(p, {}, m); }));

    addCommand(color, "mnuFillAreawithSelectedColor1", tr("Fill Area with Selected Color"),
               "Ctrl+F11", [this] { fillArea(); });
    addCommand(color, "mnuCountNumberofUniqueColors1", tr("Count Number of Unique Colors"), {},
               [this] { countColors(); });
    addCommand(color, "mnuRemoveRedEye1", tr("Remove Red Eye"), "Ctrl+F12",
               op([](const QImage& p, const cv::Mat& m) { return removeRedEye(p, m); }),
               "TRedeyeBtn", tr("Red Eye"));
    addCommand(color, "mnuInvertColor1", tr("Invert Color"), {},
               op([](const QImage& p, const cv::Mat& m) { return invertColors(p, m); }));
    addCommand(color, "mnuBrightness1", tr("Brightness"), {},
               op([](const QImage& p, const cv::Mat& m) { return brightenPicture(p, m); }),
               "TBrightness", tr("Brightness"));
    addCommand(color, "mnuContrast1", tr("Contrast"), {}, prompted(AdjustMode::Contrast),
               "TContrastBtn", tr("Contrast"));
    addCommand(color, "mnuHue1", tr("Hue"), {}, prompted(AdjustMode::Hue), "THueBtn", tr("Hue"));
    addCommand(color, "mnuSaturation1", tr("Saturation"), {}, prompted(AdjustMode::Saturation));
    addCommand(color, "mnuLuminosity1", tr("Luminosity"), {}, prompted(AdjustMode::Luminosity));
    addCommand(color, "mnuStretchIntensity1", tr("Stretch Intensity"), {},
               prompted(AdjustMode::StretchIntensity));
    addCommand(color, "mnuGammaCorrect1", tr("Gamma Correct"), {},
               prompted(AdjustMode::GammaCorrect));
    addCommand(color, "mnuGrayScale1", tr("Gray Scale"), {},
               op([](const QImage& p, const cv::Mat& m) { return convertToGray(p, m); }));

    addCommand(edit, "Copy1", tr("Copy"), "Ctrl+C", [this] { copyPicture(); });
    // mWorkCommands is the list setBusy() disables while a job runs: Paste, Undo, Crop and every
    // item of the Image and Color menus. Copy is not in it.
    mWorkCommands << addCommand(edit, "Paste1", tr("Paste"), "Ctrl+V", [this] { pastePicture(); });
    mWorkCommands << addCommand(
        edit, "Undo1", tr("&Undo"), "Ctrl+U", [this] { undo(); }, "TUndoBtn", tr("Undo"));
    mWorkCommands << addCommand(edit, "CropImage1", tr("Crop Image"), "Ctrl+G", [this] { crop(); });
    // Runs only after the Image and Color menus are filled, so every command added above is
    // collected.
    for (const QMenu* menu : {image, color}) {
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator())
                mWorkCommands << action;
        }
    }
    edit->addSeparator();
    // Each entry holds an object name, a caption, a shortcut and a shape, and becomes one Edit
    // command that starts a selection of that shape.
    const std::array shapes{
        std::tuple{"SelectAreaRectangle1", tr("Select Area Rectangle"), "Ctrl+Alt+R",
                   SelectionShape::Rectangle},
        std::tuple{"SelectAreaEllipse1", tr("Select Area Ellipse"), "Ctrl+Alt+E",
                   SelectionShape::Ellipse},
        std::tuple{"SelectAreaRoundedRectangle1", tr("Select Area Rounded Rectangle"), "Ctrl+Alt+S",
                   SelectionShape::RoundedRectangle},
        std::tuple{"SelectAreaUserDraw1", tr("Select Area User Draw"), "Ctrl+Alt+U",
                   SelectionShape::UserDraw},
    };
    for (const auto& [name, caption, key, shape] : shapes)
        addCommand(edit, name, caption, QLatin1String(key),
                   [this, shape = shape] { startSelection(shape); });
    addCommand(edit, "SelectNoneCancelRegion1", tr("Select None / Cancel Region"), "Ctrl+Alt+N",
               [this] { cancelSelection(); });

    // Each help command opens its page through the host.
    const auto helpPage = [this](const char* page) {
        return helpPageCommand(mHost, QLatin1String(page));
    };
    addCommand(help, "HelpTableofContents1", tr("Help Table of Contents"), "F1",
               helpPage("index.htm"));
    addCommand(help, "SearchforHelpTopic1", tr("Search for Help Topic"), {}, [this] {
        mHost.showHelpPage(QStringLiteral("displaying pictures and multimedia files.htm"));
        mHost.toggleHelpTopicFinder();
    });
    addCommand(help, "HelpwithViewingDocumentsandText1", tr("Help with Viewing Pictures"), {},
               helpPage("displaying pictures and multimedia files.htm"));
    // 80 is the same tip topic that FormShow() writes to TipTopic.
    addTipsAndAboutItems(help, mHost, 80, QStringLiteral("Ctrl+Q"));

    // Tool bar only: the album panel and adding this picture to the current album.
    QAction* albums = mToolBar->addAction(tr("Albums"), this, [this] { showAlbums(true); });
    albums->setObjectName(QStringLiteral("TAlbumBtn"));
    // Add opens the album panel first, then adds the shown file (the window title) to it.
    QAction* add = mToolBar->addAction(tr("Add"), this, [this] {
        showAlbums(true);
        mAlbumPanel->addFile(windowTitle());
    });
    add->setObjectName(QStringLiteral("TAddBtn"));
}

// Shows or hides the panel and switches on the splitter handle beside it. The panel may have been
// moved by switchSide(). At index 0 its handle is 1; otherwise the last handle, count() - 1, lies
// before it. With two widgets both cases give handle 1.
void TChildWin2::showAlbums(bool show)
{
    mAlbumPanel->setVisible(show);
    mSplitter->handle(mSplitter->indexOf(mAlbumPanel) == 0 ? 1 : mSplitter->count() - 1)
        ->setEnabled(show);
}

// findChild() searches recursively, so it finds menu actions and tool-bar actions alike by object
// name. It returns nullptr when no action has that name.
QAction* TChildWin2::command(const QString& objectName) const
{
    return findChild<QAction*>(objectName);
}

// mShown keeps FormShow() to the first show; hiding and showing the window again does not reload
// the picture.
void TChildWin2::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!mShown) {
        mShown = true;
        FormShow();
    }
}

// The state is reset before loading starts, so a selection or a zoom level from before cannot
// apply to the new picture. Album panel and tool bar visibility come from the globals.
void TChildWin2::FormShow()
{
    TGlobals& g = mHost.globals();
    mHost.setLastViewedFile(windowTitle());
    cancelSelection();
    mDown = {};
    mZoomPercent = 100;
    mModified = false;
    mAlbumPanel->reload();
    applyColors();
    startLoading();
    showAlbums(g.ShowPhotoAlbums);
    mToolBar->setVisible(g.ShowImageToolbar);
    g.TipTopic = 80;
    if (g.ShowStartUpTips)
        mHost.showTips();
}

void TChildWin2::applyColors()
{
    const TGlobals& g = mHost.globals();
    TColorRule rule(g);
    rule.applyToTree(this);
    // The window and the picture sit on the picture background, not the selection colour.
    const QColor back = rule.color(g.PictureBackColor);
    mView->setBackground(back);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, back);
    setPalette(palette);
    mAlbumPanel->applyColors();
}

// The job's return type picks the watcher type. setBusy(false) runs before done, so done may start
// another job, as adjust() does through apply(). A result that arrives after the window closes is
// dropped. workFinished is emitted only when the window still exists and done started no other
// job.
template <typename Work, typename Done> void TChildWin2::startWork(Work work, Done done)
{
    using Result = std::invoke_result_t<Work>;
    // One job at a time; the commands that start one are disabled meanwhile.
    if (mBusy)
        return;
    setBusy(true);
    auto* watcher = new QFutureWatcher<Result>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, done = std::move(done)] {
        // deleteLater() is used because this slot runs inside the watcher's own signal.
        watcher->deleteLater();
        setBusy(false);
        if (mClosed)
            return;
        const Result result = watcher->result();
        // `done` may ask the user, and the window may be closed while it does.
        const QPointer<TChildWin2> self(this);
        done(result);
        if (self && !mBusy)
            emit workFinished();
    });
    // The job runs on a worker thread of the picture pool, so it may use only what it captured,
    // never the window.
    watcher->setFuture(QtConcurrent::run(&picturePool(), std::move(work)));
}

// Disables the work commands and their tool twins through enabledChanged, and shows a busy cursor
// while a job runs.
void TChildWin2::setBusy(bool busy)
{
    mBusy = busy;
    for (QAction* command : std::as_const(mWorkCommands))
        command->setEnabled(!busy);
    if (busy)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

void TChildWin2::startLoading()
{
    const QString file = windowTitle();
    // A title starting with "http", or a window opened from the internet, is fetched over the
    // network. The fetcher is owned by the window and hands its result to takePicture() directly,
    // without startWork().
    if (file.startsWith(QLatin1String("http")) || mFromInternet) {
        mFetcher = new PictureFetcher(nullptr, this);
        connect(mFetcher, &PictureFetcher::finished, this, &TChildWin2::takePicture);
        mFetcher->fetch(QUrl(file));
        return;
    }
    startWork(fileReading(), [this](const TPictureReadResult& result) { takePicture(result); });
}

// The job captures the window title at the time of the call. Its read limits carry mStopReading as
// their cancel flag, which closeEvent() sets.
std::function<TPictureReadResult()> TChildWin2::fileReading() const
{
    TPictureReadLimits limits;
    limits.cancel = mStopReading;
    return [file = windowTitle(), limits] {
        return readPicture(file, limits);
    };
}

// mOpenedSize and mResizeSize both become the loaded size; the Resize dialog uses them as its
// starting values.
void TChildWin2::takePicture(const TPictureReadResult& result)
{
    // A picture that cannot be read leaves the window empty, without a message.
    mView->setPicture(result.image);
    mOpenedSize = mResizeSize = result.image.size();
    emit pictureLoaded();
}

void TChildWin2::showStatus()
{
    // Five status panels are used. Panel 0 shows the file name, panel 2 the size and panel 3 is
    // cleared, while panel 1 is left unchanged.
    mHost.setStatusPanelWidths({200, 100, 100, 200, 125});
    mHost.setStatusText(0, fileNamePart(windowTitle()));
    // A file without a size empties the panel rather than leave another file's size there.
    mHost.setStatusText(2, mFileSize >= 1 ? fileSizeText(mFileSize) : QString());
    mHost.setStatusText(3, QString());
}

// When the window becomes active it refreshes the status bar, the last viewed file and the album
// panel.
void TChildWin2::activated()
{
    showStatus();
    mHost.setLastViewedFile(windowTitle());
    mAlbumPanel->reload();
}

void TChildWin2::deactivated()
{
    mAlbumPanel->saveOnDeactivate();
}

void TChildWin2::showChangedPicture(const QImage& image)
{
    mView->setPicture(image);
    // A selection does not survive a change of the picture's size (rotate, crop, resize).
    if (!mSelection.empty() && image.size() != QSize(mSelection.cols, mSelection.rows))
        cancelSelection();
}

// A null picture does nothing. The job gets the picture and a mask, which is empty when
// onSelection is false or no selection is on. A failed result shows its error and leaves the
// picture unchanged; a good one replaces the picture and marks it modified.
void TChildWin2::apply(Operation operation, bool onSelection)
{
    if (picture().isNull())
        return;
    const QImage source = picture();
    const cv::Mat mask = onSelection && mSelectionOn ? mSelection : cv::Mat();
    startWork([source, mask, operation = std::move(operation)] { return operation(source, mask); },
              [this](const ImageResult& result) {
                  if (!result.ok()) {
                      showInformation(this, imageErrorText(result.error));
                      return;
                  }
                  showChangedPicture(result.image);
                  mModified = true;
              });
}

void TChildWin2::adjust(AdjustMode mode)
{
    const QPointer<TImagPrmpt1> prompt =
        qobject_cast<TImagPrmpt1*>(mHost.sharedDialog(DialogId::PictureAdjust));
    if (!prompt)
        return;
    const TGlobals& g = mHost.globals();
    const QString preview = g.ProgramFolder + QLatin1String("/a.jpg");
    const QImage source = mSelectionOn && !mImage2.isNull() ? mImage2 : picture();
    const int quality = g.JpegQuality;
    // The prompt shows the picture (or the selected area) from the file; a file that cannot be
    // written leaves its preview empty.
    startWork(
        [source, preview, quality] {
            QFile::remove(preview);
            return writePicture(source, preview, quality).ok();
        },
        [this, prompt, mode, preview](bool) {
            // The shared prompt may have been deleted while the file was being written.
            if (!prompt)
                return;
            const QPointer<TChildWin2> self(this);
            // ask() waits for the user, so both the window and the answer are checked before
            // anything is applied.
            const std::optional<AdjustValues> values = prompt->ask(mode, preview, windowTitle());
            if (!self || !values)
                return;
            // The picture background colour is passed to the adjustment as its fill colour.
            const QColor fill =
                colorFromValue(mHost.globals().PictureBackColor, QApplication::palette());
            apply([mode, values = *values, fill](const QImage& p, const cv::Mat& m) {
                return applyAdjustment(p, mode, values, fill, m);
            });
        });
}

// The dialog starts from the last chosen size and the size as opened. The chosen size is kept as
// the next starting value. Resampling scales the picture, and the other choice changes the canvas,
// filled with the background colour. Both work on the whole picture.
void TChildWin2::resizePicture()
{
    auto* dialog = qobject_cast<TReSize1*>(mHost.sharedDialog(DialogId::Resize));
    if (!dialog)
        return;
    const QPointer<TChildWin2> self(this);
    const std::optional<TResizeChoice> choice = dialog->ask(mResizeSize, mOpenedSize);
    if (!self || !choice)
        return;
    mResizeSize = choice->size;
    const QColor fill = colorFromValue(mHost.globals().PictureBackColor, QApplication::palette());
    apply(
        [choice = *choice, fill](const QImage& p, const cv::Mat&) {
            return choice.resample ? resamplePicture(p, choice.size)
                                   : resizeCanvas(p, choice.size, fill);
        },
        false);
}

void TChildWin2::fillArea()
{
    const QPointer<TChildWin2> self(this);
    // Cancelling the dialog gives an invalid colour, and then nothing is changed.
    const QColor chosen = QColorDialog::getColor(Qt::white, this);
    if (!self || !chosen.isValid())
        return;
    apply([chosen](const QImage& p, const cv::Mat& m) { return fillPicture(p, chosen, m); });
}

void TChildWin2::countColors()
{
    // The count runs on the pool; its text is shown with the program title.
    const QImage source = picture();
    startWork(
        [source] { return colorCountText(source); },
        [this](const QString& text) { showInformation(this, text, mHost.globals().ProgramTitle); });
}

void TChildWin2::copyPicture()
{
    // The cut-out of a finished selection is copied when there is one, otherwise the whole
    // picture.
    const QImage copy = mSelectionOn && !mImage2.isNull() ? mImage2 : picture();
    if (copy.isNull())
        return;
    // The clipboard offers the picture as a bitmap and as PNG to other programs.
    QApplication::clipboard()->setImage(copy);
}

void TChildWin2::pastePicture()
{
    const QImage pasted = QApplication::clipboard()->image();
    if (pasted.isNull())
        return;
    if (!mSelectionOn || mSelection.empty()) {
        // The whole picture is replaced; that alone is no change to save.
        startWork([pasted] { return pasted.convertToFormat(QImage::Format_RGB32); },
                  [this](const QImage& image) { showChangedPicture(image); });
        return;
    }
    const QImage source = picture();
    const cv::Mat mask = mSelection;
    // A paste into a selection fits the clip to the selection's bounds, keeps only the masked
    // pixels and marks the picture modified.
    startWork([source, pasted, mask] { return pasteIntoSelection(source, pasted, mask); },
              [this](const QImage& image) {
                  showChangedPicture(image);
                  mModified = true;
              });
}

void TChildWin2::undo()
{
    // Reads the file as stored; edits are dropped, Modified stays as it was.
    startWork(fileReading(),
              [this](const TPictureReadResult& result) { showChangedPicture(result.image); });
}

void TChildWin2::crop()
{
    // Crop needs a selection. It cuts the picture to the selection's bounding rectangle, so pixels
    // outside an elliptical or drawn shape but inside its bounds stay. The new size then cancels
    // the selection in showChangedPicture().
    if (!mSelectionOn || mSelection.empty())
        return;
    const QRect area = selectionBounds(mSelection);
    apply([area](const QImage& p, const cv::Mat&) { return cropPicture(p, area); }, false);
}

void TChildWin2::zoomIn()
{
    // Each Zoom adds 10 percent: 100, then 110, then 120. Only FormShow() sets it back to 100.
    mZoomPercent += 10;
    mView->showNormal(mZoomPercent);
}

void TChildWin2::startSelection(SelectionShape shape)
{
    // Any earlier selection is cleared first; from now on the left button on the view selects.
    cancelSelection();
    mSelectionOn = true;
    mShape = shape;
    mView->setLeftButtonSelects(true);
}

void TChildWin2::cancelSelection()
{
    mSelectionOn = false;
    mSelection = cv::Mat();
    mImage2 = QImage();
    mView->setSelectionOutline({});
    mView->setLeftButtonSelects(false);
}

// Builds a selection without the mouse, by the same path as a drag: press at down, move to up,
// release.
void TChildWin2::selectArea(SelectionShape shape, QPoint down, QPoint up)
{
    startSelection(shape);
    mousePressed(down, Qt::LeftButton);
    mouseMoved(up);
    mouseReleased(up, Qt::LeftButton);
}

void TChildWin2::mousePressed(QPoint point, Qt::MouseButton)
{
    // The press point is the fixed corner (or start) of the shape; the button is not used here.
    mDown = point;
    mMouseIsDown = true;
}

void TChildWin2::mouseMoved(QPoint point)
{
    // Each move rebuilds the whole mask from the press point to the current point. This happens
    // only while the button is held, a selection is on and there is a picture.
    if (!mMouseIsDown || !mSelectionOn || picture().isNull())
        return;
    updateSelection(::selectionMask(mShape, picture(), mDown, point, kSelectionTolerance));
}

void TChildWin2::updateSelection(const cv::Mat& mask)
{
    mSelection = mask;
    // The mask and its outline are replaced together, so the view always outlines the current
    // mask.
    mView->setSelectionOutline(outlineOf(mask));
}

void TChildWin2::mouseReleased(QPoint, Qt::MouseButton button)
{
    mMouseIsDown = false;
    if (!mSelectionOn)
        return;
    // Releasing the right button drops the selection.
    if (button == Qt::RightButton) {
        cancelSelection();
        return;
    }
    if (mSelection.empty())
        return;
    // Image2: the selected area, the outside of the shape in the background colour.
    const QRect area = selectionBounds(mSelection);
    QImage copy = picture().copy(area).convertToFormat(QImage::Format_RGB32);
    const QRgb back = mView->background().rgb();
    for (int y = 0; y < copy.height(); ++y) {
        const uchar* maskRow = mSelection.ptr<uchar>(area.top() + y) + area.left();
        auto* row = reinterpret_cast<QRgb*>(copy.scanLine(y));
        for (int x = 0; x < copy.width(); ++x) {
            if (!maskRow[x])
                row[x] = back;
        }
    }
    mImage2 = copy;
    // The next Resize dialog starts from the cut-out's size.
    mResizeSize = copy.size();
}

bool TChildWin2::saveAs()
{
    // Overwrite confirmation is turned off because saveTo() asks itself, once the extension has
    // been added.
    QFileDialog dialog(this, tr("Save File As"), QFileInfo(windowTitle()).absolutePath());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = pictureSaveDialogFilters();
    dialog.setNameFilters(filters);
    dialog.selectFile(windowTitle());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    const QString name = dialog.selectedFiles().constFirst();
    if (name.trimmed().isEmpty())
        return false;
    // The format is the index of the chosen filter in the list, or -1 when it is not found.
    return saveTo(name, static_cast<int>(filters.indexOf(dialog.selectedNameFilter())));
}

bool TChildWin2::saveTo(const QString& name, int format)
{
    // The extension comes first so that the question names the file that will be replaced.
    const QString target = withDefaultExtension(name, format);
    if (QFileInfo::exists(target) &&
        !askYesNo(this, QStringLiteral("Do You want to Replace File - %1?").arg(target)))
        return false;
    const TPictureWriteResult written =
        writePicture(picture(), target, mHost.globals().JpegQuality, format);
    if (!written.ok()) {
        showInformation(this, written.error);
        return false;
    }
    // From now on the window shows the file just written: a later close or Undo is about it.
    setWindowTitle(target);
    mHost.setLastViewedFile(target);
    mModified = false;
    mFileSize = FileSizeOf(target);
    // The status bar is refreshed only when this window's frame is the active subwindow, so
    // another window's status is not overwritten.
    const auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (frame && frame->mdiArea() && frame->mdiArea()->activeSubWindow() == frame)
        showStatus();
    return true;
}

// True means the window may close: the picture is unmodified, the user said No, or it was saved.
// Cancel, or a failed or cancelled save, gives false.
bool TChildWin2::offerToSave()
{
    if (!mModified)
        return true;
    switch (askYesNoCancel(this,
                           QStringLiteral("Do You want to Save File - %1?").arg(windowTitle()),
                           mHost.globals().ProgramTitle)) {
    case TAnswer::Yes:
        return saveAs();
    case TAnswer::No:
        return true;
    case TAnswer::Cancel:
        break;
    }
    return false;
}

// The host calls this before the program closes, which is why closeEvent() skips the question
// while Closing is set.
bool TChildWin2::closeQuery()
{
    return offerToSave();
}

void TChildWin2::closeEvent(QCloseEvent* event)
{
    // When the program closes, closeQuery() has asked already.
    if (!mHost.globals().Closing && !offerToSave()) {
        event->ignore();
        return;
    }
    // From here on, finished jobs drop their results, and a read still running sees the stop flag
    // through its limits.
    mClosed = true;
    mStopReading->store(true);
    mAlbumPanel->saveIfUnsaved();
    event->accept();
}
