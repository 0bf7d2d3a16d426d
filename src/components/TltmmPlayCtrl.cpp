#include "components/TltmmPlayCtrl.h"

#include "components/MediaError.h"
#include "components/MediaSource.h"
#include "components/PlayScales.h"
#include "components/StillPictureFile.h"
#include "components/TMpvPlayer.h"
#include "components/TMpvVideoView.h"

#include <QFutureWatcher>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <chrono>
#include <utility>

namespace
{

using namespace std::chrono_literals;

// How long an opening may take unless set otherwise.
constexpr auto LocalOpenTimeout = 10s;
constexpr auto WebOpenTimeout = 30s;
// How long a capture waits for a seek under way to show its frame.
constexpr auto SettleTimeout = 5s;

// The JPEG quality setting captures use unless told otherwise (the program's default option).
constexpr int DefaultJpegQualitySetting = 9;

// The encoder quality for a JPEG quality setting (1 best .. 99 smallest; -1 the default).
int stillPictureQuality(int flags)
{
    return 100 - std::clamp(flags < 0 ? DefaultJpegQualitySetting : flags, 1, 99);
}

// Still pictures are encoded and written here, one at a time, so two captures to one name
// replace each other in the order they were taken.
QThreadPool& stillPicturePool()
{
    static QThreadPool pool;
    static const bool configured = [] {
        pool.setMaxThreadCount(1);
        pool.setObjectName(QStringLiteral("vvi-still-picture"));
        return true;
    }();
    Q_UNUSED(configured);
    return pool;
}

QString noFileText()
{
    return QStringLiteral("No media file is loaded.");
}

// Whether this desktop can draw through OpenGL. Where it cannot (Qt's offscreen platform, for
// one), an OpenGL view would take the whole window down at its first paint; the video then goes
// nowhere and the sound still plays.
bool canDrawVideo()
{
    static const bool able = [] {
        QOpenGLContext context;
        return context.create();
    }();
    return able;
}

} // namespace

TltmmPlayCtrl::TltmmPlayCtrl(PlayOutput output, QWidget* parent)
    : QWidget(parent), mPlayer(std::make_unique<TMpvPlayer>(output)),
      mLocalOpenTimeout(LocalOpenTimeout), mWebOpenTimeout(WebOpenTimeout),
      mSettleDeadline(new QTimer(this))
{
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);

    if (output == PlayOutput::Screen && canDrawVideo()) {
        mView = new TMpvVideoView(mPlayer->handle(), this);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(mView);
        connect(mView, &TMpvVideoView::frameShown, this, &TltmmPlayCtrl::frameShown);
    }

    connect(mPlayer.get(), &TMpvPlayer::timePositionChanged, this,
            &TltmmPlayCtrl::onTimePositionChanged);
    connect(mPlayer.get(), &TMpvPlayer::pausedChanged, this, &TltmmPlayCtrl::updateState);
    connect(mPlayer.get(), &TMpvPlayer::endReachedChanged, this, &TltmmPlayCtrl::updateState);
    connect(mPlayer.get(), &TMpvPlayer::fileUnloaded, this, &TltmmPlayCtrl::onFileUnloaded);
    connect(mPlayer.get(), &TMpvPlayer::openFinished, this, &TltmmPlayCtrl::onOpenFinished);
    connect(mPlayer.get(), &TMpvPlayer::settled, this, &TltmmPlayCtrl::scheduleStillPictures);
    mSettleDeadline->setSingleShot(true);
    connect(mSettleDeadline, &QTimer::timeout, this, &TltmmPlayCtrl::takeStillPictures);

    setPlayCount(mPlayCount);
    setVideoWindowSizeMode(mVideoWindowSizeMode);
}

TltmmPlayCtrl::~TltmmPlayCtrl()
{
    // The render context goes before the engine.
    delete mView;
    mView = nullptr;
    mPlayer.reset();
}

void TltmmPlayCtrl::setSourcefile(const QString& name)
{
    const bool wasOpening = mPlayer->isOpening();
    if (name.isEmpty()) {
        mPlayer->close();
        mSourcefile.clear();
        mSelectionStart = mSelectionEnd = 0.0;
        failStillPictures(noFileText());
        updateState();
        reportOpening(wasOpening);
        return;
    }
    const MediaSourceCheck check = checkMediaSource(name);
    if (!check.source)
        throw MediaError(check.error);

    const bool local = check.source->kind == MediaSource::Kind::LocalFile;
    try {
        mPlayer->open(*check.source, !mAutoStart, local ? mLocalOpenTimeout : mWebOpenTimeout);
    } catch (const MediaError&) {
        // The engine did not start on it: what was loaded or being opened may still be.
        if (!mPlayer->hasFile() && !mPlayer->isOpening())
            mSourcefile.clear();
        updateState();
        reportOpening(wasOpening);
        throw;
    }
    // Pictures asked of the file before belong to it, not to this one.
    failStillPictures(noFileText());
    mSourcefile = name;
    mStopped = false;
    mSelectionStart = mSelectionEnd = 0.0;
    mReportedPosition = -1;
    updateState();
    reportOpening(wasOpening);
}

bool TltmmPlayCtrl::isOpening() const
{
    return mPlayer->isOpening();
}

void TltmmPlayCtrl::setOpenTimeouts(std::chrono::milliseconds localFile,
                                    std::chrono::milliseconds webAddress)
{
    mLocalOpenTimeout = localFile;
    mWebOpenTimeout = webAddress;
}

void TltmmPlayCtrl::onOpenFinished(const QString& error)
{
    const bool ok = error.isEmpty();
    if (ok) {
        mSelectionStart = 0.0;
        mSelectionEnd = mPlayer->duration();
        scheduleStillPictures();
    } else {
        mSourcefile.clear();
        failStillPictures(noFileText());
    }
    updateState();
    emit openingChanged(false);
    emit sourceOpened(ok, error);
}

void TltmmPlayCtrl::reportOpening(bool wasOpening)
{
    if (mPlayer->isOpening() != wasOpening)
        emit openingChanged(mPlayer->isOpening());
}

int TltmmPlayCtrl::volume() const
{
    return levelFromMpvVolume(mPlayer->doubleProperty("volume"));
}

void TltmmPlayCtrl::setVolume(int level)
{
    mPlayer->setDoubleProperty("volume", mpvVolumeFromLevel(level));
}

bool TltmmPlayCtrl::mute() const
{
    return mPlayer->flagProperty("mute");
}

void TltmmPlayCtrl::setMute(bool on)
{
    mPlayer->setFlagProperty("mute", on);
}

int TltmmPlayCtrl::currentTrackingPosition() const
{
    return trackingPositionAt(mPlayer->timePosition(), mPlayer->duration());
}

void TltmmPlayCtrl::setCurrentTrackingPosition(int position)
{
    requireFile();
    if (mPlayer->duration() <= 0.0)
        throw MediaError(QStringLiteral("The length of this file is not known, so it cannot be "
                                        "played from another position."));
    const QByteArray seconds =
        QByteArray::number(secondsAtTrackingPosition(position, mPlayer->duration()), 'f', 6);
    seekTo(seconds.constData(), "absolute+exact");
}

void TltmmPlayCtrl::setPlayCount(int count)
{
    const std::optional<QByteArray> loops = loopFileValueFor(count);
    if (!loops)
        throw MediaError(QStringLiteral("The play count cannot be negative."));
    mPlayer->setStringProperty("loop-file", *loops);
    mPlayCount = count;
}

void TltmmPlayCtrl::setVideoWindowSizeMode(int mode)
{
    if (mode != VideoOwnSize && mode != VideoFitToWindow)
        throw MediaError(QStringLiteral("There is no video size mode %1.").arg(mode));
    mPlayer->setStringProperty("video-unscaled", mode == VideoOwnSize
                                                     ? QByteArrayLiteral("downscale-big")
                                                     : QByteArrayLiteral("no"));
    mVideoWindowSizeMode = mode;
}

int TltmmPlayCtrl::state() const
{
    if (!mPlayer->hasFile())
        return NotReady;
    if (mStopped || mPlayer->isEndReached())
        return Stopped;
    return mPlayer->isPaused() ? Paused : Playing;
}

double TltmmPlayCtrl::position() const
{
    return mPlayer->timePosition();
}

double TltmmPlayCtrl::duration() const
{
    return mPlayer->duration();
}

bool TltmmPlayCtrl::seeking() const
{
    return mPlayer->isSettling();
}

void TltmmPlayCtrl::play()
{
    requireFileOrOpening();
    // At the end a file plays again from its start.
    if (mPlayer->hasFile() && mPlayer->isEndReached())
        mPlayer->seek("0", "absolute+exact");
    mPlayer->setFlagProperty("pause", false);
    mStopped = false;
    updateState();
}

void TltmmPlayCtrl::pause()
{
    requireFileOrOpening();
    mPlayer->setFlagProperty("pause", true);
    mStopped = false;
    updateState();
}

void TltmmPlayCtrl::stop()
{
    requireFileOrOpening();
    mPlayer->setFlagProperty("pause", true);
    // A file being opened starts at its start anyway.
    if (mPlayer->hasFile())
        mPlayer->seek("0", "absolute+exact");
    mStopped = true;
    updateState();
}

void TltmmPlayCtrl::nextFrame()
{
    requireFile();
    mPlayer->stepFrame(true);
    mStopped = false;
    updateState();
}

void TltmmPlayCtrl::previousFrame()
{
    requireFile();
    mPlayer->stepFrame(false);
    mStopped = false;
    updateState();
}

void TltmmPlayCtrl::markSelectionStart()
{
    requireFile();
    mSelectionStart = mPlayer->timePosition();
}

void TltmmPlayCtrl::markSelectionEnd()
{
    requireFile();
    mSelectionEnd = mPlayer->timePosition();
}

void TltmmPlayCtrl::seekStart()
{
    seekTo("0", "absolute+exact");
}

void TltmmPlayCtrl::seekEnd()
{
    seekTo("100", "absolute-percent+exact");
}

void TltmmPlayCtrl::saveStillPicture(const QString& path, int flags)
{
    requireFileOrOpening();
    if (stillPictureFormatOf(path).isEmpty())
        throw MediaError(
            QStringLiteral("No picture format is known for the extension of %1").arg(path));
    mStillPictures.append({path, stillPictureQuality(flags)});
    scheduleStillPictures();
}

// Takes the waiting pictures once the engine shows the frame asked for: after the opening, and
// once a seek has settled (or has taken too long, when the frame then shown is taken).
void TltmmPlayCtrl::scheduleStillPictures()
{
    if (mStillPictures.isEmpty() || mPlayer->isOpening())
        return;
    if (mPlayer->hasFile() && mPlayer->isSettling()) {
        if (!mSettleDeadline->isActive())
            mSettleDeadline->start(SettleTimeout);
        return;
    }
    // Never while the caller is still in saveStillPicture().
    QMetaObject::invokeMethod(this, &TltmmPlayCtrl::takeStillPictures, Qt::QueuedConnection);
}

void TltmmPlayCtrl::takeStillPictures()
{
    mSettleDeadline->stop();
    const QList<StillPictureRequest> requests = std::exchange(mStillPictures, {});
    if (requests.isEmpty())
        return;
    QImage frame;
    QString error;
    if (!mPlayer->hasFile()) {
        error = noFileText();
    } else {
        try {
            frame = mPlayer->grabFrame();
        } catch (const MediaError& grabError) {
            error = grabError.message();
        }
    }
    for (const StillPictureRequest& request : requests) {
        if (!error.isEmpty()) {
            emit stillPictureSaved(request.path, error);
            continue;
        }
        // The worker gets copies only; a result arriving after the control is gone is dropped
        // with the watcher.
        auto* watcher = new QFutureWatcher<QString>(this);
        connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, path = request.path] {
            watcher->deleteLater();
            emit stillPictureSaved(path, watcher->result());
        });
        watcher->setFuture(QtConcurrent::run(&stillPicturePool(), &writeStillPicture, frame,
                                             request.path, request.quality));
    }
}

// The waiting pictures cannot be taken: each is reported later, as if it had been tried.
void TltmmPlayCtrl::failStillPictures(const QString& error)
{
    mSettleDeadline->stop();
    for (const StillPictureRequest& request : std::exchange(mStillPictures, {}))
        QMetaObject::invokeMethod(
            this, [this, path = request.path, error] { emit stillPictureSaved(path, error); },
            Qt::QueuedConnection);
}

void TltmmPlayCtrl::mouseMoveEvent(QMouseEvent* event)
{
    emit OnMouseMove(event->position().toPoint(), event->buttons(), event->modifiers());
    QWidget::mouseMoveEvent(event);
}

void TltmmPlayCtrl::requireFile() const
{
    if (mPlayer->isOpening())
        throw MediaError(QStringLiteral("The media file is still being opened."));
    if (!mPlayer->hasFile())
        throw MediaError(noFileText());
}

void TltmmPlayCtrl::requireFileOrOpening() const
{
    if (!mPlayer->hasFile() && !mPlayer->isOpening())
        throw MediaError(noFileText());
}

void TltmmPlayCtrl::seekTo(const char* target, const char* flags)
{
    requireFile();
    mPlayer->seek(target, flags);
    mStopped = false;
    updateState();
}

void TltmmPlayCtrl::onTimePositionChanged(double seconds)
{
    if (state() != Playing)
        return;
    const int position = trackingPositionAt(seconds, mPlayer->duration());
    if (position == mReportedPosition)
        return;
    mReportedPosition = position;
    emit OnTrackingPositionChanged(position);
}

void TltmmPlayCtrl::onFileUnloaded(const QString& error)
{
    // A file replaced by another one being opened is reported by setSourcefile().
    if (!mPlayer->isOpening())
        failStillPictures(noFileText());
    updateState();
    if (!error.isEmpty())
        emit playbackFailed(error);
}

void TltmmPlayCtrl::updateState()
{
    const int now = state();
    if (now == mReportedState)
        return;
    mReportedState = now;
    emit stateChanged(now);
}
