#include "components/TMpvPlayer.h"

#include "components/MediaError.h"

#include <QMetaObject>
#include <QTimer>

#include <mpv/client.h>

#include <cstring>
#include <vector>

namespace
{

// Ids of the observed engine properties (reply_userdata of their change events).
enum ObservedProperty : std::uint64_t { TimePos = 1, Duration, Pause, EofReached };

QString errorText(int error)
{
    return QString::fromUtf8(mpv_error_string(error));
}

double doubleOf(const mpv_event_property& property)
{
    return property.format == MPV_FORMAT_DOUBLE ? *static_cast<double*>(property.data) : 0.0;
}

bool flagOf(const mpv_event_property& property)
{
    return property.format == MPV_FORMAT_FLAG && *static_cast<int*>(property.data) != 0;
}

// The value of `key` in an mpv node map, or nullptr.
const mpv_node* mapValue(const mpv_node& map, const char* key)
{
    if (map.format != MPV_FORMAT_NODE_MAP || !map.u.list)
        return nullptr;
    for (int i = 0; i < map.u.list->num; ++i) {
        if (std::strcmp(map.u.list->keys[i], key) == 0)
            return &map.u.list->values[i];
    }
    return nullptr;
}

std::int64_t int64Value(const mpv_node& map, const char* key, std::int64_t fallback)
{
    const mpv_node* value = mapValue(map, key);
    return value && value->format == MPV_FORMAT_INT64 ? value->u.int64 : fallback;
}

// Frees what mpv_command_ret() returned.
class NodeGuard
{
public:
    mpv_node node{};
    NodeGuard() { node.format = MPV_FORMAT_NONE; }
    ~NodeGuard() { mpv_free_node_contents(&node); }
    NodeGuard(const NodeGuard&) = delete;
    NodeGuard& operator=(const NodeGuard&) = delete;
};

} // namespace

TMpvPlayer::TMpvPlayer(PlayOutput output, QObject* parent) : QObject(parent)
{
    mHandle = mpv_create();
    if (!mHandle)
        throw MediaError(QStringLiteral("The media player engine cannot be started."));

    // Nothing from the user's mpv set-up, no scripts, no key bindings, no controller.
    setOption("config", "no");
    setOption("terminal", "no");
    setOption("load-scripts", "no");
    setOption("osc", "no");
    setOption("ytdl", "no");
    setOption("load-stats-overlay", "no");
    setOption("load-osd-console", "no");
    setOption("load-auto-profiles", "no");
    setOption("input-default-bindings", "no");
    setOption("input-builtin-bindings", "no");
    setOption("input-vo-keyboard", "no");
    setOption("osd-level", "0");
    // A file may not open other files or addresses: no files found beside it, no references
    // followed (play lists, edit lists, ordered chapters, archives, nested streams), no state
    // read or written between runs.
    setOption("sub-auto", "no");
    setOption("audio-file-auto", "no");
    setOption("cover-art-auto", "no");
    setOption("access-references", "no");
    setOption("ordered-chapters", "no");
    setOption("load-unsafe-playlists", "no");
    setOption("resume-playback", "no");
    setOption("save-position-on-quit", "no");
    // A play control: a loaded file stays loaded, paused on its last frame, at its end.
    setOption("idle", "yes");
    setOption("keep-open", "yes");
    setOption("keep-open-pause", "yes");
    setOption("hwdec", "no");
    setOption("gpu-hwdec-interop", "no");
    // Pictures are decoded and dropped until a video view gives them somewhere to go.
    setOption("vo", "null");
    // The view draws on the interface thread, so a frame is handed over when it is due rather
    // than ahead of time: drawing it then never blocks that thread waiting for its moment.
    setOption("video-timing-offset", "0");
    if (output == PlayOutput::Headless)
        setOption("ao", "null");

    if (const int error = mpv_initialize(mHandle); error < 0) {
        mpv_terminate_destroy(mHandle);
        mHandle = nullptr;
        throw MediaError(
            QStringLiteral("The media player engine cannot be started: %1").arg(errorText(error)));
    }
    mpv_observe_property(mHandle, TimePos, "time-pos", MPV_FORMAT_DOUBLE);
    mpv_observe_property(mHandle, Duration, "duration", MPV_FORMAT_DOUBLE);
    mpv_observe_property(mHandle, Pause, "pause", MPV_FORMAT_FLAG);
    mpv_observe_property(mHandle, EofReached, "eof-reached", MPV_FORMAT_FLAG);
    mpv_set_wakeup_callback(mHandle, &TMpvPlayer::onWakeup, this);
}

TMpvPlayer::~TMpvPlayer()
{
    // After this returns mpv calls nothing of ours; requests already posted die with the object.
    mpv_set_wakeup_callback(mHandle, nullptr, nullptr);
    mpv_terminate_destroy(mHandle);
}

void TMpvPlayer::setOption(const char* name, const char* value)
{
    if (const int error = mpv_set_option_string(mHandle, name, value); error < 0) {
        mpv_terminate_destroy(mHandle);
        mHandle = nullptr;
        throw MediaError(QStringLiteral("The media player engine refuses the setting %1=%2: %3")
                             .arg(QLatin1String(name), QLatin1String(value), errorText(error)));
    }
}

// Runs on one of mpv's threads: only post a request to read the events.
void TMpvPlayer::onWakeup(void* player)
{
    auto* self = static_cast<TMpvPlayer*>(player);
    if (!self->mReadPosted.exchange(true))
        QMetaObject::invokeMethod(self, &TMpvPlayer::readEvents, Qt::QueuedConnection);
}

void TMpvPlayer::readEvents()
{
    mReadPosted = false;
    for (;;) {
        const mpv_event* event = mpv_wait_event(mHandle, 0.0);
        if (event->event_id == MPV_EVENT_NONE)
            return;
        handleEvent(*event);
    }
}

void TMpvPlayer::open(const MediaSource& source, bool startPaused,
                      std::chrono::milliseconds timeout)
{
    // Streams inside a container may only come from where the file itself comes from (the
    // brackets keep the list's commas inside the one value).
    setStringProperty("demuxer-lavf-o",
                      source.kind == MediaSource::Kind::LocalFile
                          ? QByteArrayLiteral("protocol_whitelist=[file]")
                          : QByteArrayLiteral("protocol_whitelist=[http,https,tcp,tls]"));
    setFlagProperty("pause", startPaused);

    // The engine only takes the file on its list here; the opening itself goes on in its own
    // threads.
    const QByteArray address = source.address.toUtf8();
    const char* arguments[] = {"loadfile", address.constData(), "replace", nullptr};
    NodeGuard result;
    if (const int error = mpv_command_ret(mHandle, arguments, &result.node); error < 0)
        throw MediaError(
            QStringLiteral("Cannot open %1: %2").arg(source.address, errorText(error)));

    // The file loaded before is gone for the caller now; the engine's own end event for it is
    // then ignored.
    const bool hadFile = mHasFile;
    forgetFile();
    const std::int64_t entry = int64Value(result.node, "playlist_entry_id", -1);
    if (entry < 0) {
        // An opening the engine gives no id for cannot be followed.
        stopEngine();
        if (hadFile)
            emit fileUnloaded(QString());
        throw MediaError(
            QStringLiteral("Cannot open %1: the player gave no answer.").arg(source.address));
    }
    mOpeningEntry = entry;
    mOpeningStarted = false;
    mOpeningAddress = source.address;
    if (!mOpeningDeadline) {
        mOpeningDeadline = new QTimer(this);
        mOpeningDeadline->setSingleShot(true);
        connect(mOpeningDeadline, &QTimer::timeout, this, &TMpvPlayer::giveUpOpening);
    }
    mOpeningDeadline->start(timeout);
    if (hadFile)
        emit fileUnloaded(QString());
}

// The opening has taken too long: the engine stops trying, and the file counts as not opened.
void TMpvPlayer::giveUpOpening()
{
    if (!isOpening())
        return;
    stopEngine();
    endOpening(QStringLiteral("Cannot open %1: it took too long.").arg(mOpeningAddress));
}

void TMpvPlayer::endOpening(const QString& error)
{
    forgetOpening();
    emit openFinished(error);
}

void TMpvPlayer::forgetOpening()
{
    mOpeningEntry = -1;
    mOpeningStarted = false;
    mOpeningAddress.clear();
    if (mOpeningDeadline)
        mOpeningDeadline->stop();
}

void TMpvPlayer::close()
{
    command({"stop"});
    // The file is gone for the caller now; the engine's own end event for it is then ignored.
    const bool hadFile = mHasFile;
    forgetFile();
    forgetOpening();
    if (hadFile)
        emit fileUnloaded(QString());
}

// Stops the engine without reporting: used where the caller reports the outcome itself.
void TMpvPlayer::stopEngine()
{
    try {
        command({"stop"});
    } catch (const MediaError& error) {
        qWarning("%s", error.what());
    }
}

void TMpvPlayer::forgetFile()
{
    mHasFile = false;
    mLoadedEntry = -1;
    mSettling = false;
    mPendingSteps.clear();
}

void TMpvPlayer::handleEvent(const mpv_event& event)
{
    switch (event.event_id) {
    case MPV_EVENT_PROPERTY_CHANGE: {
        const auto& property = *static_cast<const mpv_event_property*>(event.data);
        switch (event.reply_userdata) {
        case TimePos:
            setEngineState(mTimePosition, doubleOf(property), &TMpvPlayer::timePositionChanged);
            break;
        case Duration:
            setEngineState(mDuration, doubleOf(property), &TMpvPlayer::durationChanged);
            break;
        case Pause:
            setEngineState(mPaused, flagOf(property), &TMpvPlayer::pausedChanged);
            break;
        case EofReached:
            setEngineState(mEndReached, flagOf(property), &TMpvPlayer::endReachedChanged);
            break;
        default:
            break;
        }
        break;
    }
    case MPV_EVENT_SEEK:
        mSettling = true;
        break;
    case MPV_EVENT_PLAYBACK_RESTART:
        mSettling = false;
        issuePendingSteps();
        if (mHasFile && !isSettling())
            emit settled();
        break;
    case MPV_EVENT_START_FILE: {
        const auto& start = *static_cast<const mpv_event_start_file*>(event.data);
        if (isOpening() && start.playlist_entry_id == mOpeningEntry)
            mOpeningStarted = true;
        break;
    }
    case MPV_EVENT_FILE_LOADED:
        // It carries no id: it belongs to the file started last.
        if (isOpening() && mOpeningStarted) {
            mHasFile = true;
            mLoadedEntry = mOpeningEntry;
            mSettling = true; // until playback of the new file has started
            // The length is known once the file is open; its change event may still be on its
            // way.
            double length = 0.0;
            if (mpv_get_property(mHandle, "duration", MPV_FORMAT_DOUBLE, &length) >= 0)
                setEngineState(mDuration, length, &TMpvPlayer::durationChanged);
            endOpening(QString());
        }
        break;
    case MPV_EVENT_END_FILE: {
        const auto& end = *static_cast<const mpv_event_end_file*>(event.data);
        const QString reason = end.reason == MPV_END_FILE_REASON_ERROR
                                   ? errorText(end.error)
                                   : QStringLiteral("it holds nothing that can be played");
        if (isOpening() && end.playlist_entry_id == mOpeningEntry) {
            endOpening(QStringLiteral("Cannot open %1: %2").arg(mOpeningAddress, reason));
        } else if (mHasFile && end.playlist_entry_id == mLoadedEntry) {
            forgetFile();
            emit fileUnloaded(end.reason == MPV_END_FILE_REASON_ERROR ? reason : QString());
        }
        break;
    }
    default:
        break;
    }
}

void TMpvPlayer::setEngineState(double& field, double value, void (TMpvPlayer::*changed)(double))
{
    if (field == value)
        return;
    field = value;
    emit(this->*changed)(value);
}

void TMpvPlayer::setEngineState(bool& field, bool value, void (TMpvPlayer::*changed)(bool))
{
    if (field == value)
        return;
    field = value;
    emit(this->*changed)(value);
}

void TMpvPlayer::command(std::initializer_list<const char*> arguments)
{
    std::vector<const char*> list(arguments);
    list.push_back(nullptr);
    if (const int error = mpv_command(mHandle, list.data()); error < 0)
        throw MediaError(QStringLiteral("The player cannot carry out \"%1\": %2")
                             .arg(QLatin1String(list.front()), errorText(error)));
}

void TMpvPlayer::seek(const char* target, const char* flags)
{
    command({"seek", target, flags});
    mSettling = true;
}

void TMpvPlayer::stepFrame(bool forward)
{
    if (mSettling || !mPendingSteps.isEmpty()) {
        mPendingSteps.append(forward);
        return;
    }
    issueStep(forward);
}

void TMpvPlayer::issueStep(bool forward)
{
    command({forward ? "frame-step" : "frame-back-step"});
    // Stepping back is a seek of its own.
    if (!forward)
        mSettling = true;
}

void TMpvPlayer::issuePendingSteps()
{
    while (!mSettling && !mPendingSteps.isEmpty()) {
        try {
            issueStep(mPendingSteps.takeFirst());
        } catch (const MediaError& error) {
            // Nobody waits for a deferred step; the position simply stays.
            qWarning("%s", error.what());
        }
    }
}

double TMpvPlayer::doubleProperty(const char* name) const
{
    double value = 0.0;
    if (const int error = mpv_get_property(mHandle, name, MPV_FORMAT_DOUBLE, &value); error < 0)
        throw MediaError(QStringLiteral("The player cannot tell its %1: %2")
                             .arg(QLatin1String(name), errorText(error)));
    return value;
}

void TMpvPlayer::setDoubleProperty(const char* name, double value)
{
    if (const int error = mpv_set_property(mHandle, name, MPV_FORMAT_DOUBLE, &value); error < 0)
        throw MediaError(QStringLiteral("The player cannot set its %1: %2")
                             .arg(QLatin1String(name), errorText(error)));
}

bool TMpvPlayer::flagProperty(const char* name) const
{
    int value = 0;
    if (const int error = mpv_get_property(mHandle, name, MPV_FORMAT_FLAG, &value); error < 0)
        throw MediaError(QStringLiteral("The player cannot tell its %1: %2")
                             .arg(QLatin1String(name), errorText(error)));
    return value != 0;
}

void TMpvPlayer::setFlagProperty(const char* name, bool value)
{
    int flag = value ? 1 : 0;
    if (const int error = mpv_set_property(mHandle, name, MPV_FORMAT_FLAG, &flag); error < 0)
        throw MediaError(QStringLiteral("The player cannot set its %1: %2")
                             .arg(QLatin1String(name), errorText(error)));
}

void TMpvPlayer::setStringProperty(const char* name, const QByteArray& value)
{
    if (const int error = mpv_set_property_string(mHandle, name, value.constData()); error < 0)
        throw MediaError(QStringLiteral("The player cannot set its %1: %2")
                             .arg(QLatin1String(name), errorText(error)));
}

QImage TMpvPlayer::grabFrame()
{
    // "subtitles": the video frame as decoded, with any subtitles shown over it, without the
    // scaling and borders of the window.
    const char* arguments[] = {"screenshot-raw", "subtitles", nullptr};
    NodeGuard result;
    if (const int error = mpv_command_ret(mHandle, arguments, &result.node); error < 0)
        throw MediaError(
            QStringLiteral("There is no picture to capture: %1").arg(errorText(error)));

    const std::int64_t width = int64Value(result.node, "w", 0);
    const std::int64_t height = int64Value(result.node, "h", 0);
    const std::int64_t stride = int64Value(result.node, "stride", 0);
    const mpv_node* format = mapValue(result.node, "format");
    const mpv_node* data = mapValue(result.node, "data");
    const bool isBgr0 =
        format && format->format == MPV_FORMAT_STRING && std::strcmp(format->u.string, "bgr0") == 0;
    if (!isBgr0 || !data || data->format != MPV_FORMAT_BYTE_ARRAY || width <= 0 || height <= 0 ||
        width > 32768 || height > 32768 || stride < width * 4 ||
        data->u.ba->size < static_cast<std::size_t>(stride * height))
        throw MediaError(QStringLiteral("The player gave a picture that cannot be read."));

    // "bgr0" is B, G, R, unused in memory: QImage's RGB32 on a little-endian machine. The unused
    // byte is not necessarily 0xff, so the picture is converted to plain RGB.
    const QImage frame(static_cast<const uchar*>(data->u.ba->data), int(width), int(height),
                       qsizetype(stride), QImage::Format_RGB32);
    return frame.convertToFormat(QImage::Format_RGB888);
}
