#include "pictures/TChildWin2.h"

#include "base/ChildMenuItems.h"
#include "base/FileSizeOf.h"
#include "base/TChildWindowHost.h"
#include "base/TGlobals.h"
#include "browse/FileNames.h"
#include "components/ColorValue.h"
#include "components/Messages.h"
#include "components/TColorRule.h"
#include "pictures/ImageOperations.h"
#include "pictures/PictureFetcher.h"
#include "pictures/PictureReader.h"
#include "pictures/PictureWriter.h"
#include "pictures/TPictureView.h"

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
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QtConcurrent/QtConcurrentRun>

namespace
{

constexpr int kSelectionTolerance = kDefaultWandTolerance;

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
            if (x > start)
                path.addRect(start, y, x - start, 1);
        }
    }
    return path.simplified();
}

} // namespace

TChildWin2::TChildWin2(TChildWindowHost& host, const TChildWindowRequest& request,
                       QWidget* parent)
    : QWidget(parent), mHost(host), mView(new TPictureView(this)), mToolBar(new QToolBar(this)),
      mAlbumPanel(new QWidget(this)), mFromInternet(request.fromInternet),
      mFileSize(FileSizeOf(request.file))
{
    setObjectName(QStringLiteral("ChildWin2"));
    setWindowTitle(request.file);
    mToolBar->setObjectName(QStringLiteral("AdvToolBar1"));
    mToolBar->setOrientation(Qt::Vertical);
    mToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);

    // The album panel's place; the albums themselves arrive with the organizer.
    mAlbumPanel->setObjectName(QStringLiteral("Frame1"));
    auto* albumLayout = new QHBoxLayout(mAlbumPanel);
    for (const auto& [name, caption] :
         {std::pair{"TAlbumBtn", "Albums"}, std::pair{"TAddBtn", "Add"}}) {
        auto* button = new QPushButton(QString::fromLatin1(caption), mAlbumPanel);
        button->setObjectName(QLatin1String(name));
        button->setEnabled(false);
        albumLayout->addWidget(button);
    }
    mAlbumPanel->setEnabled(false);
    mAlbumPanel->hide();

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    splitter->setHandleWidth(5);
    splitter->addWidget(mAlbumPanel);
    splitter->addWidget(mView);
    splitter->setStretchFactor(1, 1);
    splitter->handle(1)->setEnabled(false);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(splitter, 1);
    layout->addWidget(mToolBar);

    connect(mView, &TPictureView::pressed, this, &TChildWin2::mousePressed);
    connect(mView, &TPictureView::moved, this, &TChildWin2::mouseMoved);
    connect(mView, &TPictureView::released, this, &TChildWin2::mouseReleased);
    connect(mView, &TPictureView::doubleClicked, this,
            [this] { mView->setAutoFit(!mView->autoFit()); });
    buildCommands();
}

TChildWin2::~TChildWin2() = default;

const QImage& TChildWin2::picture() const
{
    return mView->picture();
}

QAction* TChildWin2::addCommand(QMenu* menu, const char* objectName, const QString& caption,
                                const QString& shortcut, std::function<void()> handler,
                                const char* toolName, const QString& toolCaption)
{
    QAction* action = addMenuItem(menu, objectName, caption, shortcut, std::move(handler));
    if (toolName) {
        QAction* tool = mToolBar->addAction(toolCaption);
        tool->setObjectName(QLatin1String(toolName));
        tool->setEnabled(action->isEnabled());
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
    TGlobals& g = mHost.globals();
    const auto op = [this](Operation operation, bool onSelection = true) {
        return [this, operation = std::move(operation), onSelection] {
            apply(operation, onSelection);
        };
    };

    addCommand(
        view, "mnuNormal1", tr("Normal"), "Ctrl+L", [this] { mView->showNormal(mZoomPercent); },
        "TNormalBtn", tr("Normal"));
    addCommand(
        view, "mnuStretched1", tr("Stretched"), "Ctrl+H", [this] { mView->setAutoStretch(true); },
        "TStretchBtn", tr("Stretch"));
    addCommand(
        view, "mnuZoomImage1", tr("Zoom Image"), "Ctrl+Z", [this] { zoomIn(); }, "TZoomBtn",
        tr("Zoom"));
    addCommand(view, "mnuFitImagetoWindow1", tr("Fit Image to Window"), "Ctrl+F",
               [this] { mView->fitOnce(); });
    addCommand(view, "mnuViewThumbNails1", tr("View Thumb Nails"), {}, nullptr);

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
    addCommand(
        image, "mnuRotateImage1", tr("Rotate Image"), "Ctrl+F3",
        [this, &g] {
            adjust(QStringLiteral("ROTATE"), [this, &g]() -> Operation {
                const QColor fill = colorFromValue(g.PictureBackColor, QApplication::palette());
                const int degrees = g.AdjustValue1;
                return [fill, degrees](const QImage& p, const cv::Mat&) {
                    return rotatePicture(p, degrees, fill);
                };
            });
        },
        "TRotateBtn", tr("Rotate"));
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
    // The prompted adjustments: the prompt stores its values, the operation uses them.
    const auto prompted = [this, &g](const char* kind, auto make) {
        return [this, &g, kind, make] {
            adjust(QLatin1String(kind), [&g, make]() -> Operation { return make(g); });
        };
    };
    addCommand(color, "mnuContrast1", tr("Contrast"), {},
               prompted("CONTRAST",
                        [](const TGlobals& v) -> Operation {
                            return [c = v.AdjustValue1](const QImage& p, const cv::Mat& m) {
                                return adjustContrast(p, c, m);
                            };
                        }),
               "TContrastBtn", tr("Contrast"));
    addCommand(color, "mnuHue1", tr("Hue"), {},
               prompted("HUE",
                        [](const TGlobals& v) -> Operation {
                            return [h = v.AdjustValue1](const QImage& p, const cv::Mat& m) {
                                return adjustHsl(p, h, 0, 0, m);
                            };
                        }),
               "THueBtn", tr("Hue"));
    addCommand(color, "mnuSaturation1", tr("Saturation"), {},
               prompted("SATURATION", [](const TGlobals& v) -> Operation {
                   return [s = v.AdjustValue1](const QImage& p, const cv::Mat& m) {
                       return adjustHsl(p, 0, s, 0, m);
                   };
               }));
    addCommand(color, "mnuLuminosity1", tr("Luminosity"), {},
               prompted("LUMINOSITY", [](const TGlobals& v) -> Operation {
                   return [l = v.AdjustValue1](const QImage& p, const cv::Mat& m) {
                       return adjustHsl(p, 0, 0, l, m);
                   };
               }));
    addCommand(color, "mnuStretchIntensity1", tr("Stretch Intensity"), {},
               prompted("STRETCH INTENSITY", [](const TGlobals& v) -> Operation {
                   return [r = v.AdjustValue1, gr = v.AdjustValue2,
                           b = v.AdjustValue3](const QImage& p, const cv::Mat& m) {
                       return stretchIntensity(p, r, gr, b, m);
                   };
               }));
    addCommand(color, "mnuGammaCorrect1", tr("Gamma Correct"), {},
               prompted("GAMMA CORRECT", [](const TGlobals& v) -> Operation {
                   return [gamma = v.AdjustValue1](const QImage& p, const cv::Mat& m) {
                       return gammaCorrect(p, gamma, m);
                   };
               }));
    addCommand(color, "mnuGrayScale1", tr("Gray Scale"), {},
               op([](const QImage& p, const cv::Mat& m) { return convertToGray(p, m); }));

    addCommand(edit, "Copy1", tr("Copy"), "Ctrl+C", [this] { copyPicture(); });
    addCommand(edit, "Paste1", tr("Paste"), "Ctrl+V", [this] { pastePicture(); });
    addCommand(
        edit, "Undo1", tr("&Undo"), "Ctrl+U", [this] { undo(); }, "TUndoBtn", tr("Undo"));
    addCommand(edit, "CropImage1", tr("Crop Image"), "Ctrl+G", [this] { crop(); });
    edit->addSeparator();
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
    addTipsAndAboutItems(help, mHost, 80, QStringLiteral("Ctrl+Q"));
}

QAction* TChildWin2::command(const QString& objectName) const
{
    return findChild<QAction*>(objectName);
}

void TChildWin2::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!mShown) {
        mShown = true;
        FormShow();
    }
}

void TChildWin2::FormShow()
{
    TGlobals& g = mHost.globals();
    mHost.setLastViewedFile(windowTitle());
    cancelSelection();
    mDown = {};
    mZoomPercent = 100;
    mModified = false;
    applyColors();
    startLoading();
    mAlbumPanel->setVisible(false);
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
}

void TChildWin2::startLoading()
{
    const QString file = windowTitle();
    if (file.startsWith(QLatin1String("http")) || mFromInternet) {
        mFetcher = new PictureFetcher(nullptr, this);
        connect(mFetcher, &PictureFetcher::finished, this, &TChildWin2::takePicture);
        mFetcher->fetch(QUrl(file));
        return;
    }
    auto* watcher = new QFutureWatcher<TPictureReadResult>(this);
    connect(watcher, &QFutureWatcher<TPictureReadResult>::finished, this, [this, watcher] {
        takePicture(watcher->result());
        watcher->deleteLater();
    });
    watcher->setFuture(QtConcurrent::run([file] { return readPicture(file); }));
}

void TChildWin2::takePicture(const TPictureReadResult& result)
{
    // A picture that cannot be read leaves the window empty, without a message.
    mView->setPicture(result.image);
    TGlobals& g = mHost.globals();
    g.ResizeHeight = g.ResizePictureHeight = result.image.height();
    g.ResizeWidth = g.ResizePictureWidth = result.image.width();
    emit pictureLoaded();
}

void TChildWin2::activated()
{
    mHost.setStatusPanelWidths({200, 100, 100, 200, 125});
    mHost.setStatusText(0, fileNamePart(windowTitle()));
    if (mFileSize >= 1)
        mHost.setStatusText(2, fileSizeText(mFileSize));
    mHost.setLastViewedFile(windowTitle());
}

void TChildWin2::apply(const Operation& operation, bool onSelection)
{
    if (picture().isNull())
        return;
    const cv::Mat mask = onSelection && mSelectionOn ? mSelection : cv::Mat();
    const ImageResult result = operation(picture(), mask);
    if (!result.ok()) {
        showInformation(this, imageErrorText(result.error));
        return;
    }
    mView->setPicture(result.image);
    // A selection does not survive a change of the picture's size (rotate, crop, resize).
    if (!mSelection.empty() && result.image.size() != QSize(mSelection.cols, mSelection.rows))
        cancelSelection();
    mModified = true;
}

void TChildWin2::adjust(const QString& kind, const std::function<Operation()>& operationFromValues)
{
    TGlobals& g = mHost.globals();
    g.AdjustKind = kind;
    const QString preview = g.ProgramFolder + QLatin1String("/a.jpg");
    QFile::remove(preview);
    const QImage source = mSelectionOn && !mImage2.isNull() ? mImage2 : picture();
    writePicture(source, preview, g.JpegQuality);
    g.CurrentFile = windowTitle();
    if (!mHost.execDialog(DialogId::PictureAdjust) || g.Cancelled)
        return;
    apply(operationFromValues());
}

void TChildWin2::resizePicture()
{
    TGlobals& g = mHost.globals();
    if (!mHost.execDialog(DialogId::Resize) || g.Cancelled)
        return;
    const QSize size(g.ResizeWidth, g.ResizeHeight);
    const QColor fill = colorFromValue(g.PictureBackColor, QApplication::palette());
    const bool resample = g.ResizeResample;
    apply(
        [size, fill, resample](const QImage& p, const cv::Mat&) {
            return resample ? resamplePicture(p, size) : resizeCanvas(p, size, fill);
        },
        false);
}

void TChildWin2::fillArea()
{
    const QColor chosen = QColorDialog::getColor(Qt::white, this);
    if (!chosen.isValid())
        return;
    apply([chosen](const QImage& p, const cv::Mat& m) { return fillPicture(p, chosen, m); });
}

void TChildWin2::countColors()
{
    showInformation(this, colorCountText(picture()), mHost.globals().ProgramTitle);
}

void TChildWin2::copyPicture()
{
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
        mView->setPicture(pasted.convertToFormat(QImage::Format_RGB32));
        return;
    }
    const QRect area = selectionBounds(mSelection);
    const QImage scaled =
        pasted.scaled(area.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB32);
    QImage result = picture().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < area.height(); ++y) {
        const uchar* maskRow = mSelection.ptr<uchar>(area.top() + y);
        for (int x = 0; x < area.width(); ++x) {
            if (maskRow[area.left() + x])
                result.setPixel(area.left() + x, area.top() + y, scaled.pixel(x, y));
        }
    }
    mView->setPicture(result);
    mModified = true;
}

void TChildWin2::undo()
{
    // Reloads the file as stored; edits are dropped, Modified stays as it was.
    const TPictureReadResult result = readPicture(windowTitle());
    mView->setPicture(result.image);
}

void TChildWin2::crop()
{
    if (!mSelectionOn || mSelection.empty())
        return;
    const QRect area = selectionBounds(mSelection);
    apply([area](const QImage& p, const cv::Mat&) { return cropPicture(p, area); }, false);
}

void TChildWin2::zoomIn()
{
    mZoomPercent += 10;
    mView->showNormal(mZoomPercent);
}

void TChildWin2::startSelection(SelectionShape shape)
{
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

void TChildWin2::selectArea(SelectionShape shape, QPoint down, QPoint up)
{
    startSelection(shape);
    mousePressed(down, Qt::LeftButton);
    mouseMoved(up);
    mouseReleased(up, Qt::LeftButton);
}

void TChildWin2::mousePressed(QPoint point, Qt::MouseButton)
{
    mDown = point;
    mMouseIsDown = true;
}

void TChildWin2::mouseMoved(QPoint point)
{
    if (!mMouseIsDown || !mSelectionOn || picture().isNull())
        return;
    updateSelection(::selectionMask(mShape, picture(), mDown, point, kSelectionTolerance));
}

void TChildWin2::updateSelection(const cv::Mat& mask)
{
    mSelection = mask;
    mView->setSelectionOutline(outlineOf(mask));
}

void TChildWin2::mouseReleased(QPoint, Qt::MouseButton button)
{
    mMouseIsDown = false;
    if (!mSelectionOn)
        return;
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
        const uchar* maskRow = mSelection.ptr<uchar>(area.top() + y);
        for (int x = 0; x < copy.width(); ++x) {
            if (!maskRow[area.left() + x])
                copy.setPixel(x, y, back);
        }
    }
    mImage2 = copy;
    TGlobals& g = mHost.globals();
    g.ResizeHeight = copy.height();
    g.ResizeWidth = copy.width();
}

void TChildWin2::saveAs()
{
    QFileDialog dialog(this, tr("Save File As"), QFileInfo(windowTitle()).absolutePath());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = pictureSaveDialogFilters();
    dialog.setNameFilters(filters);
    dialog.selectFile(windowTitle());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString name = dialog.selectedFiles().constFirst();
    if (name.trimmed().isEmpty())
        return;
    saveTo(name, static_cast<int>(filters.indexOf(dialog.selectedNameFilter())));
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
    return true;
}

void TChildWin2::closeEvent(QCloseEvent* event)
{
    if (mModified &&
        askYesNo(this, QStringLiteral("Do You want to Save File - %1?").arg(windowTitle())))
        saveAs();
    event->accept();
}
