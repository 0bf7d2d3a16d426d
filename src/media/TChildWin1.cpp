/*
 * Builds and runs the media player window. The constructor lays the play list panel and the play
 * control side by side in a splitter above a tool bar, then wires the signals of the player and
 * the converter. The first showEvent calls FormShow, which either opens the file in the play
 * control or searches for an audio CD on a one-thread pool and plays the track matching the
 * selected file's index. Tool buttons and menu items run through attempt, which turns a MediaError
 * into an error box, and menu items reach their buttons by object name through command(). Status
 * slot 3 carries AVI conversion progress and results.
 */
#include "media/TChildWin1.h"

#include "base/ChildMenuItems.h"
#include "base/FileSizeOf.h"
#include "base/TChildWindowHost.h"
#include "base/TGlobals.h"
#include "browse/FileNames.h"
#include "components/MediaError.h"
#include "components/Messages.h"
#include "components/TColorRule.h"
#include "components/TImageList.h"
#include "components/TUserDialogs.h"
#include "components/TltmmConvertCtrl.h"
#include "media/CdAudioPlayer.h"
#include "organizer/TOrganizerPanel.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QSlider>
#include <QSplitter>
#include <QStyle>
#include <QThreadPool>
#include <QToolBar>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace
{

// The panel's starting width in pixels; the player starts with 1000 and its stretch factor gives
// it any extra space.
constexpr int kPlayListPanelWidth = 256;
// Main image list entries for the continuous play menu item, with repeat on and off.
constexpr int kContinuousPlayOnImage = 81;
constexpr int kContinuousPlayOffImage = 83;

// The CD drive is looked for here.
QThreadPool& cdSearchPool()
{
    static QThreadPool pool;
    // Runs once because the function-local static is initialized only once; with one thread, a
    // second search waits for the first instead of reaching the drive beside it.
    static const bool configured = [] {
        pool.setMaxThreadCount(1);
        pool.setObjectName(QStringLiteral("vvi-cd-search"));
        return true;
    }();
    Q_UNUSED(configured);
    return pool;
}

} // namespace

TChildWin1::TChildWin1(TChildWindowHost& host, const TChildWindowRequest& request,
                       PlayOutput output, QWidget* parent)
    : QWidget(parent), mHost(host), mFile(request.file), mPlayer(new TltmmPlayCtrl(output, this)),
      mConverter(std::make_unique<TltmmConvertCtrl>()),
      mSplitter(new QSplitter(Qt::Horizontal, this)),
      mPlayListPanel(new TOrganizerPanel(TPanelKind::PlayLists, host, this)),
      mToolBar(new QToolBar(this))
{
    setObjectName(QStringLiteral("ChildWin1"));
    setWindowTitle(mFile);
    setMouseTracking(true);
    // Chooses the CD path or the file path for the window's whole life; runCommand and
    // positionChanged read it.
    mCdAudio = request.cdAudio;
    // The size is read once here; UpdateMediaStatus shows it.
    mFileSize = FileSizeOf(mFile);

    mPlayListPanel->hide();
    mPlayer->setObjectName(QStringLiteral("ltmmPlayCtrl1"));
    mSplitter->setObjectName(QStringLiteral("Splitter1"));
    mSplitter->setHandleWidth(5);
    mSplitter->addWidget(mPlayListPanel);
    mSplitter->addWidget(mPlayer);
    mSplitter->setStretchFactor(1, 1);
    mSplitter->setSizes({kPlayListPanelWidth, 1000});
    connect(mPlayListPanel, &TOrganizerPanel::exitRequested, this,
            [this] { showPlayLists(false); });
    connect(mPlayListPanel, &TOrganizerPanel::switchRequested, this, [this] {
        // The side returned is stored in the globals, so FormShow opens later media windows with
        // the panel on that same side.
        mHost.globals().PlayListPanelRight = TOrganizerPanel::switchSide(mSplitter, mPlayListPanel);
        restoreVideoArea();
    });

    mToolBar->setObjectName(QStringLiteral("ToolBar1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(mSplitter, 1);
    layout->addWidget(mToolBar);

    buildToolBar();
    buildMenus();
    connect(mPlayer, &TltmmPlayCtrl::OnTrackingPositionChanged, this,
            &TChildWin1::trackingPositionChanged);
    connect(mPlayer, &TltmmPlayCtrl::OnMouseMove, this, &TChildWin1::restoreVideoArea);
    connect(mPlayer, &TltmmPlayCtrl::openingChanged, this, [this](bool opening) {
        if (opening)
            setCursor(Qt::BusyCursor);
        else
            unsetCursor();
    });
    // The error box comes from the event loop, never from inside the player's event handling.
    connect(
        mPlayer, &TltmmPlayCtrl::sourceOpened, this,
        [this](bool ok, const QString& error) {
            if (!ok)
                showError(this, error);
        },
        Qt::QueuedConnection);
    connect(mPlayer, &TltmmPlayCtrl::stillPictureSaved, this, &TChildWin1::stillPictureSaved);
    connect(mConverter.get(), &TltmmConvertCtrl::progress, this, [this](int percent) {
        mHost.setStatusText(3, tr("Saving AVI File - %1 %").arg(percent));
    });
    connect(mConverter.get(), &TltmmConvertCtrl::finished, this, &TChildWin1::conversionEnded);
}

TChildWin1::~TChildWin1()
{
    // The converter is destroyed with the window, so a running conversion is stopped and the
    // status bar says why.
    if (mConverter->isConverting()) {
        mConverter->stopConvert();
        mHost.setStatusText(3, tr("AVI File Not Saved - the player was closed"));
    }
}

QAction* TChildWin1::addTool(const char* objectName, const QString& hint, const QIcon& icon,
                             std::function<void()> handler)
{
    QAction* tool = mToolBar->addAction(icon, hint);
    tool->setObjectName(QLatin1String(objectName));
    tool->setToolTip(hint);
    // A tool without a handler stays visible but disabled.
    if (handler)
        connect(tool, &QAction::triggered, this, std::move(handler));
    else
        tool->setEnabled(false);
    return tool;
}

void TChildWin1::buildToolBar()
{
    QStyle* s = style();
    // The handler chooses the play control or the CD player at click time through runCommand, not
    // when the tool bar is built.
    const auto run = [this](void (TltmmPlayCtrl::*onPlayer)(), void (CdAudioPlayer::*onCd)()) {
        return [this, onPlayer, onCd] {
            runCommand(onPlayer, onCd);
        };
    };
    // Tools that work only on the play control's file.
    const auto playerOnly = [this](void (TltmmPlayCtrl::*onPlayer)()) {
        return [this, onPlayer] {
            attempt([this, onPlayer] { (mPlayer->*onPlayer)(); });
        };
    };
    addTool("PlayBtn", tr("Play Music or Video"), s->standardIcon(QStyle::SP_MediaPlay),
            run(&TltmmPlayCtrl::play, &CdAudioPlayer::play));
    addTool("PauseBtn", tr("Pause Media File Play"), s->standardIcon(QStyle::SP_MediaPause),
            run(&TltmmPlayCtrl::pause, &CdAudioPlayer::pause));
    addTool("StopBtn", tr("Stop Media File Play"), s->standardIcon(QStyle::SP_MediaStop),
            run(&TltmmPlayCtrl::stop, &CdAudioPlayer::stop));
    mToolBar->addSeparator();
    // With a CD, skip backward and skip forward step through the tracks.
    addTool("MedStrtBtn", tr("Go to Begining of File"),
            s->standardIcon(QStyle::SP_MediaSkipBackward),
            run(&TltmmPlayCtrl::seekStart, &CdAudioPlayer::previousTrack));
    addTool("PrevBtn", tr("Start Video Selection"), s->standardIcon(QStyle::SP_ArrowLeft),
            playerOnly(&TltmmPlayCtrl::markSelectionStart));
    addTool("NextBtn", tr("End Video Selection"), s->standardIcon(QStyle::SP_ArrowRight),
            playerOnly(&TltmmPlayCtrl::markSelectionEnd));
    addTool("MedLastBtn", tr("Go to the end of File"), s->standardIcon(QStyle::SP_MediaSkipForward),
            run(&TltmmPlayCtrl::seekEnd, &CdAudioPlayer::nextTrack));
    mToolBar->addSeparator();
    addTool("CaptureBtn", tr("Capture Picture Frame"),
            TImageList::toolIcon(QStringLiteral("picture")), [this] { capture(); });
    addTool("ReptBtn", tr("Repeat Video"), QIcon(), [this] { toggleRepeat(); });
    addTool("MedMaxBtn", tr("View Video at Maximum"), QIcon(), [this] { toggleSize(); });
    mToolBar->addSeparator();

    mTrackBar1 = new QSlider(Qt::Horizontal, mToolBar);
    mTrackBar1->setObjectName(QStringLiteral("TrackBar1"));
    mTrackBar1->setToolTip(tr("Volume Control"));
    // The volume bar's value goes straight to setVolume, and the position bar's to
    // setCurrentTrackingPosition.
    mTrackBar1->setRange(-10000, 0);
    mTrackBar1->setTickInterval(1000);
    mTrackBar1->setTickPosition(QSlider::TicksBelow);
    mTrackBar1->setFixedWidth(120);
    connect(mTrackBar1, &QSlider::valueChanged, this, &TChildWin1::volumeChanged);
    mToolBar->addWidget(mTrackBar1)->setObjectName(QStringLiteral("TrackBar1Action"));
    mToolBar->addSeparator();

    addTool("MuteBtn", tr("Mute Sound"), QIcon(), [this] { toggleMute(); });
    mToolBar->addSeparator();
    addTool("PrevFrameBtn", tr("Show Previous Frame When Stopped."),
            s->standardIcon(QStyle::SP_MediaSeekBackward), [this] {
                // Stepping back is best effort: some files cannot, and nothing is said.
                try {
                    mPlayer->previousFrame();
                } catch (const MediaError&) {
                }
            });
    mTrackBar2 = new QSlider(Qt::Horizontal, mToolBar);
    mTrackBar2->setObjectName(QStringLiteral("TrackBar2"));
    mTrackBar2->setToolTip(tr("Track Media File Playing"));
    mTrackBar2->setRange(0, 10000);
    mTrackBar2->setTickInterval(10);
    mTrackBar2->setMinimumWidth(160);
    connect(mTrackBar2, &QSlider::valueChanged, this, &TChildWin1::positionChanged);
    mToolBar->addWidget(mTrackBar2)->setObjectName(QStringLiteral("TrackBar2Action"));
    // Unlike stepping back, a failed forward step shows an error box.
    addTool("NextFrameBtn", tr("Show Next Frame When Stopped."),
            s->standardIcon(QStyle::SP_MediaSeekForward), playerOnly(&TltmmPlayCtrl::nextFrame));
    mToolBar->addSeparator();
    addTool("MedBtnSave", tr("Save Video File"), TImageList::toolIcon(QStringLiteral("save")),
            [this] { chooseAviTarget(); });
    mToolBar->addSeparator();
    addTool("AddMedBtn", tr("Add Video, Music, or Sound File to Play List"),
            TImageList::toolIcon(QStringLiteral("add")), [this] {
                showPlayLists(true);
                // The caption is the file, so the file itself is what joins the play list.
                mPlayListPanel->addFile(windowTitle());
            });
    addTool("HelpBtn", tr("Help with Multimedia Files"),
            TImageList::toolIcon(QStringLiteral("help")),
            [this] { mHost.showHelpPage(QStringLiteral("playing multimedia files.htm")); });
}

void TChildWin1::buildMenus()
{
    auto* view = new QMenu(tr("&View"), this);
    auto* help = new QMenu(tr("&Help"), this);
    mMenus = {view, help};
    const auto item = [](QMenu* menu, const char* objectName, const QString& caption,
                         const char* shortcut, std::function<void()> handler) {
        return addMenuItem(menu, objectName, caption, QLatin1String(shortcut), std::move(handler));
    };
    // A menu item triggers the tool with that object name only while it is enabled, so tools
    // disabled for a CD also silence their menu items.
    const auto tool = [this](const char* name) {
        return [this, name] {
            if (QAction* action = command(QLatin1String(name)); action && action->isEnabled())
                action->trigger();
        };
    };
    item(view, "MaximizePlayerSize1", tr("Maximize Player Size"), "Shift+F1",
         [this] { attempt([this] { setSizeMode(2); }); });
    item(view, "ReducePlayerSize1", tr("Reduce Player Size"), "Shift+F2",
         [this] { attempt([this] { setSizeMode(0); }); });
    item(view, "TogglePlayListView1", tr("Toggle Play List View"), nullptr,
         [this] { showPlayLists(!mPlayListPanel->isVisible()); });
    // toggleRepeat keeps this item's text, check mark and icon in line with mRepeatOn.
    mContinuousPlayItem =
        item(view, "ContinousPlay1", tr("Continous Play"), "Shift+F5", tool("ReptBtn"));
    mContinuousPlayItem->setCheckable(true);
    mContinuousPlayItem->setIcon(TImageList::mainImage(kContinuousPlayOffImage));
    item(view, "Stop1", tr("Stop"), "Shift+F6", tool("StopBtn"));
    item(view, "Pause1", tr("Pause"), "Shift+F7", tool("PauseBtn"));
    item(view, "CaptureStillPicture1", tr("Capture Still Picture"), "Shift+F8", tool("CaptureBtn"));
    // The two video tools arrive with their own dialogs.
    item(view, "AddVideoClips1", tr("Add Video Clips"), "Shift+F9", nullptr);
    QAction* audio = item(view, "ChangeBackgroundAudioforVideo1",
                          tr("Change Background Audio for Video"), "Shift+F10", nullptr);
    audio->setVisible(false);

    item(help, "HelpTableofContents1", tr("Help Table of Contents"), "F1",
         helpPageCommand(mHost, QStringLiteral("index.htm")));
    item(help, "SearchforHelpTopic1", tr("Search for Help Topic"), nullptr, nullptr);
    item(help, "HelpwtihMultimediaPlayer1", tr("Help wtih Multimedia Player"), nullptr,
         helpPageCommand(mHost, QStringLiteral("playing multimedia files.htm")));
    addTipsAndAboutItems(help, mHost, 77, QString());
}

QAction* TChildWin1::command(const QString& objectName) const
{
    // findChild searches recursively, so it finds tool bar actions and menu actions alike; it
    // returns nullptr for an unknown name.
    return findChild<QAction*>(objectName);
}

void TChildWin1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // mShown makes FormShow run on the first show only; later shows skip it.
    if (!mShown) {
        mShown = true;
        FormShow();
    }
}

void TChildWin1::FormShow()
{
    // The player takes the whole of the main window's window area.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->showMaximized();
    TGlobals& g = mHost.globals();
    mMuted = false;
    mFitToWindow = false;
    g.ActiveChildTagged = false;
    mExtension = fileExtension(mFile).toUpper();
    // Each picture comes from the resource folder; a missing one reports an error and leaves the
    // icon unchanged.
    setButtonPicture(command(QStringLiteral("MuteBtn")), QStringLiteral("Sound.Bmp"));
    setButtonPicture(command(QStringLiteral("ReptBtn")), QStringLiteral("Undo3.Bmp"));
    setButtonPicture(command(QStringLiteral("MedMaxBtn")), QStringLiteral("ETIRER.BMP"));
    if (mCdAudio)
        playCdTrack();
    else
        showFile();
    // The panel is hidden first, so it is shown only when the globals ask for it.
    mPlayListPanel->editor().startNew();
    showPlayLists(false);
    if (g.ShowPlayLists) {
        // The panel stands on the side it was last moved to in any media window.
        if (g.PlayListPanelRight != (mSplitter->indexOf(mPlayListPanel) != 0))
            TOrganizerPanel::switchSide(mSplitter, mPlayListPanel);
        showPlayLists(true);
    }
    applyColors();
    UpdateMediaStatus();
    g.TipTopic = 77;
    if (g.ShowStartUpTips)
        mHost.showTips();
}

void TChildWin1::showFile()
{
    TGlobals& g = mHost.globals();
    // A failure thrown while setting the source shows at once; a later failed opening arrives
    // through sourceOpened.
    attempt([this] { mPlayer->setSourcefile(mFile); });
    mPlayer->show();
    attempt([this, &g] { mPlayer->setVolume(g.MediaVolume); });
    // The blocker keeps volumeChanged from firing and writing the value back to the player and the
    // globals.
    const QSignalBlocker blocker(mTrackBar1);
    mTrackBar1->setValue(g.MediaVolume);
}

void TChildWin1::playCdTrack()
{
    // Each name was added in buildToolBar, so command() finds it.
    for (const char* name :
         {"PrevBtn", "NextBtn", "CaptureBtn", "MedMaxBtn", "MedBtnSave", "ReptBtn", "MuteBtn"})
        command(QLatin1String(name))->setEnabled(false);
    mTrackBar1->setEnabled(false);
    mTrackBar2->setEnabled(false);
    mPlayer->hide();
    // A drive may take seconds to spin its disc up: it is asked away from the interface thread.
    // The track is the file's place in the file list, whatever its name.
    setCursor(Qt::BusyCursor);
    // trackAfterSteps clamps the index: 0 plays the first track, and an index past the end plays
    // the last.
    const int steps = mHost.selectedFileIndex();
    // The watcher is a child of the window, and the connection's context is the window, so a
    // window closed mid-search deletes the watcher and its handler never runs.
    auto* search = new QFutureWatcher<std::optional<CdDisc>>(this);
    connect(search, &QFutureWatcherBase::finished, this, [this, search, steps] {
        // deleteLater lets the watcher be read here before it goes.
        search->deleteLater();
        unsetCursor();
        const std::optional<CdDisc> disc = search->result();
        attempt([this, &disc, steps] {
            if (!disc)
                throw MediaError(tr("No audio CD was found: the machine has no CD drive, or it "
                                    "holds no disc."));
            // A new player replaces any earlier one, whose destructor ends its mpv instance.
            mCdPlayer = std::make_unique<CdAudioPlayer>();
            mCdPlayer->open(*disc, trackAfterSteps(*disc, steps));
            // open leaves the track paused; play starts it.
            mCdPlayer->play();
        });
    });
    // The search runs on the one-thread pool, off the interface thread.
    search->setFuture(QtConcurrent::run(&cdSearchPool(), &findCdDisc));
}

void TChildWin1::closeCdAudio()
{
    if (!mCdPlayer)
        return;
    try {
        // A failed stop is ignored so that reset always follows.
        mCdPlayer->stop();
    } catch (const MediaError&) {
        // Closing goes on whatever the player says.
    }
    mCdPlayer.reset();
}

void TChildWin1::applyColors()
{
    TColorRule(mHost.globals()).applyToTree(this);
    mPlayListPanel->applyColors();
}

void TChildWin1::showPlayLists(bool show)
{
    mPlayListPanel->setVisible(show);
    // Handle 0 of a QSplitter is never shown, so the loop starts at 1.
    for (int i = 1; i < mSplitter->count(); ++i)
        mSplitter->handle(i)->setEnabled(show);
}

void TChildWin1::deactivated()
{
    mPlayListPanel->saveOnDeactivate();
}

void TChildWin1::closeEvent(QCloseEvent* event)
{
    mPlayListPanel->saveIfUnsaved();
    QWidget::closeEvent(event);
}

void TChildWin1::activated()
{
    UpdateMediaStatus();
}

void TChildWin1::UpdateMediaStatus()
{
    mHost.setStatusText(0, fileNamePart(windowTitle()));
    // Widths of the five status bar slots; this method fills slots 0, 2 and 3.
    mHost.setStatusPanelWidths({200, 100, 100, 200, 125});
    // A file without a readable size shows none, rather than the last window's.
    mHost.setStatusText(2, mFileSize >= 1 ? fileSizeText(mFileSize) : QString());
    mHost.setLastViewedFile(windowTitle());
    // Slot 3 keeps its conversion progress while a conversion runs.
    if (!mConverter->isConverting())
        mHost.setStatusText(3, QString());
    mPlayListPanel->reload();
    mPlayer->update();
}

void TChildWin1::attempt(const std::function<void()>& work)
{
    try {
        // Only MediaError is caught; any other exception goes on to the caller.
        work();
    } catch (const MediaError& error) {
        showError(this, error.message());
    }
}

void TChildWin1::runCommand(void (TltmmPlayCtrl::*onPlayer)(), void (CdAudioPlayer::*onCd)())
{
    attempt([this, onPlayer, onCd] {
        // With a CD but no player yet, or after a failed search, the command fails with an error
        // box.
        if (!mCdAudio)
            (mPlayer->*onPlayer)();
        else if (mCdPlayer)
            ((*mCdPlayer).*onCd)();
        else
            throw MediaError(tr("No audio CD is open."));
    });
}

void TChildWin1::volumeChanged(int position)
{
    attempt([this, position] {
        mPlayer->setVolume(position);
        // The volume is read back from the player, so the globals hold the value the player
        // actually took.
        mHost.globals().MediaVolume = mPlayer->volume();
    });
}

void TChildWin1::positionChanged(int position)
{
    // While the file plays the bar follows the player and never seeks.
    if (mCdAudio || mPlayer->state() == 3)
        return;
    attempt([this, position] { mPlayer->setCurrentTrackingPosition(position); });
}

void TChildWin1::trackingPositionChanged(int position)
{
    // The blocker keeps positionChanged from seeking back to the position the player just
    // reported.
    const QSignalBlocker blocker(mTrackBar2);
    mTrackBar2->setValue(position);
}

void TChildWin1::toggleMute()
{
    attempt([this] {
        // mMuted flips only when setMute succeeds; the picture below always shows the resulting
        // state.
        mPlayer->setMute(!mMuted);
        mMuted = !mMuted;
    });
    setButtonPicture(command(QStringLiteral("MuteBtn")),
                     mMuted ? QStringLiteral("Undo.Bmp") : QStringLiteral("Sound.Bmp"));
}

void TChildWin1::toggleRepeat()
{
    attempt([this] {
        // The count is chosen before mRepeatOn flips: turning repeat on passes 0 and turning it
        // off passes 1.
        mPlayer->setPlayCount(mRepeatOn ? 1 : 0);
        mRepeatOn = !mRepeatOn;
    });
    mContinuousPlayItem->setText(mRepeatOn ? tr("Do Not Play Continously") : tr("Continous Play"));
    mContinuousPlayItem->setChecked(mRepeatOn);
    mContinuousPlayItem->setIcon(
        TImageList::mainImage(mRepeatOn ? kContinuousPlayOnImage : kContinuousPlayOffImage));
    setButtonPicture(command(QStringLiteral("ReptBtn")),
                     mRepeatOn ? QStringLiteral("Undo.Bmp") : QStringLiteral("Undo3.Bmp"));
}

void TChildWin1::toggleSize()
{
    // mFitToWindow true chooses mode 2, and false chooses mode 0.
    attempt([this] { setSizeMode(mFitToWindow ? 2 : 0); });
}

void TChildWin1::setSizeMode(int mode)
{
    mPlayer->setVideoWindowSizeMode(mode);
    // Mode 2 leaves the next press to choose mode 0, and the other way round.
    mFitToWindow = mode != 2;
    setButtonPicture(command(QStringLiteral("MedMaxBtn")),
                     mode == 2 ? QStringLiteral("ETIRER.BMP") : QStringLiteral("Video.BMP"));
}

void TChildWin1::setButtonPicture(QAction* tool, const QString& name)
{
    const QIcon picture =
        TImageList::bmpsPictureOrReport(this, mHost.globals().ResourceFolder, name);
    // A null picture leaves the tool's icon as it was.
    if (!picture.isNull())
        tool->setIcon(picture);
}

void TChildWin1::capture()
{
    const QString pictures = mHost.globals().ProgramFolder + QLatin1String("/Pictures");
    // Every capture writes the same file, replacing the last one.
    const QString target = pictures + QLatin1String("/a.Bmp");
    attempt([this, &pictures, &target] {
        if (!QDir().mkpath(pictures))
            throw MediaError(tr("Cannot make the folder %1.").arg(pictures));
        // Written on a worker thread; stillPictureSaved() then shows it.
        mPlayer->saveStillPicture(target, -1);
    });
    // Shows the player again in case it was hidden.
    mPlayer->show();
}

void TChildWin1::stillPictureSaved(const QString& path, const QString& error)
{
    if (!error.isEmpty()) {
        showError(this, error);
        return;
    }
    // The saved picture opens through the host.
    mHost.openFile(path);
}

void TChildWin1::chooseAviTarget()
{
    const QString target = TQtUserDialogs().saveFileName(
        this, tr("Save Video File with AVI Format"), QFileInfo(mFile).absolutePath(),
        {tr("AVI Format (*.AVI *.avi)")}, QStringLiteral("AVI"));
    // An empty name means the dialog was cancelled.
    if (!target.isEmpty())
        saveAsAvi(target);
}

void TChildWin1::saveAsAvi(const QString& target)
{
    attempt([this, &target] {
        // Playback stops before the converter takes the play control's source and selection marks.
        mPlayer->stop();
        mConverter->setSourcefile(mPlayer->sourcefile());
        mConverter->setTargetFile(target);
        mConverter->setSelectionStart(mPlayer->selectionStart());
        mConverter->setSelectionEnd(mPlayer->selectionEnd());
        mConverter->startConvert();
        // The first progress text starts at 0 %; the progress signal updates it.
        mHost.setStatusText(3, tr("Saving AVI File - %1 %").arg(0));
    });
}

void TChildWin1::conversionEnded(bool ok, const QString& error)
{
    const QString name = fileNamePart(mConverter->targetFile());
    // Slot 3 keeps this result until UpdateMediaStatus clears it after the conversion.
    mHost.setStatusText(3, ok ? tr("AVI File Saved - %1").arg(name)
                              : tr("AVI File Not Saved - %1").arg(error));
    emit conversionFinished(ok);
}

void TChildWin1::mouseMoveEvent(QMouseEvent* event)
{
    restoreVideoArea();
    QWidget::mouseMoveEvent(event);
}

void TChildWin1::restoreVideoArea()
{
    TGlobals& g = mHost.globals();
    // Acts only while the flag is set, then clears it, so repeated mouse moves restore the video
    // area just once.
    if (!g.ActiveChildTagged)
        return;
    mPlayer->show();
    mSplitter->refresh();
    g.ActiveChildTagged = false;
}
