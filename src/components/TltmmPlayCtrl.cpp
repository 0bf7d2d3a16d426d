#include "components/TltmmPlayCtrl.h"

#include "components/MediaError.h"
#include "components/MediaSource.h"
#include "components/PlayScales.h"
#include "components/TMpvPlayer.h"
#include "components/TMpvVideoView.h"
#include "pictures/PictureWriter.h"

#include <QMouseEvent>
#include <QOpenGLContext>
#include <QVBoxLayout>

#include <chrono>

namespace
{

using namespace std::chrono_literals;

// How long setting `sourcefile` may wait for the engine to open the file.
constexpr auto LocalOpenTimeout = 10s;
constexpr auto WebOpenTimeout = 30s;
// How long a capture waits for a seek under way to show its frame.
constexpr auto SettleTimeout = 5s;

// The JPEG quality setting captures use unless told otherwise (the program's default option).
constexpr int DefaultJpegQualitySetting = 9;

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
    : QWidget(parent), mPlayer(std::make_unique<TMpvPlayer>(output))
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
    if (name.isEmpty()) {
        mPlayer->close();
        mSourcefile.clear();
        mSelectionStart = mSelectionEnd = 0.0;
        updateState();
        return;
    }
    const MediaSourceCheck check = checkMediaSource(name);
    if (!check.source)
        throw MediaError(check.error);

    mSourcefile.clear();
    mStopped = false;
    mSelectionStart = mSelectionEnd = 0.0;
    mReportedPosition = -1;
    const bool local = check.source->kind == MediaSource::Kind::LocalFile;
    try {
        mPlayer->open(*check.source, !mAutoStart, local ? LocalOpenTimeout : WebOpenTimeout);
    } catch (const MediaError&) {
        updateState();
        throw;
    }
    mSourcefile = name;
    mSelectionEnd = mPlayer->duration();
    updateState();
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
    requireFile();
    // At the end a file plays again from its start.
    if (mPlayer->isEndReached())
        mPlayer->seek("0", "absolute+exact");
    mPlayer->setFlagProperty("pause", false);
    mStopped = false;
    updateState();
}

void TltmmPlayCtrl::pause()
{
    requireFile();
    mPlayer->setFlagProperty("pause", true);
    mStopped = false;
    updateState();
}

void TltmmPlayCtrl::stop()
{
    requireFile();
    mPlayer->setFlagProperty("pause", true);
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
    requireFile();
    if (pictureSaveFormatOf(path) < 0)
        throw MediaError(
            QStringLiteral("No picture format is known for the extension of %1").arg(path));
    mPlayer->waitUntilSettled(SettleTimeout);
    const QImage frame = mPlayer->grabFrame();
    const TPictureWriteResult written =
        writePicture(frame, path, flags < 0 ? DefaultJpegQualitySetting : flags);
    if (!written.ok())
        throw MediaError(written.error);
}

void TltmmPlayCtrl::mouseMoveEvent(QMouseEvent* event)
{
    emit OnMouseMove(event->position().toPoint(), event->buttons(), event->modifiers());
    QWidget::mouseMoveEvent(event);
}

void TltmmPlayCtrl::requireFile() const
{
    if (!mPlayer->hasFile())
        throw MediaError(QStringLiteral("No media file is loaded."));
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
