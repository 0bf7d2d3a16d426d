#include "media/CdAudioPlayer.h"

#include "components/MediaError.h"

#include <cdio/cdio.h>
#include <mpv/client.h>

#include <QCoreApplication>

#include <algorithm>
#include <memory>

namespace
{

QString tr(const char* text)
{
    return QCoreApplication::translate("CdAudioPlayer", text);
}

// Zero and positive statuses pass; a negative one throws with mpv's own error text appended.
void check(int status, const char* what)
{
    if (status < 0)
        throw MediaError(
            tr("CD audio: %1 failed (%2).")
                .arg(QLatin1String(what), QString::fromUtf8(mpv_error_string(status))));
}

} // namespace

std::optional<CdDisc> findCdDisc()
{
    // The deleters free the device string and close the drive on every return path, including the
    // early nullopt returns.
    std::unique_ptr<char, decltype(&cdio_free)> device(cdio_get_default_device(nullptr),
                                                       &cdio_free);
    if (!device)
        return std::nullopt;
    std::unique_ptr<CdIo_t, decltype(&cdio_destroy)> drive(cdio_open(device.get(), DRIVER_DEVICE),
                                                           &cdio_destroy);
    if (!drive)
        return std::nullopt;
    const track_t count = cdio_get_num_tracks(drive.get());
    const track_t first = cdio_get_first_track_num(drive.get());
    if (count == CDIO_INVALID_TRACK || count == 0 || first == CDIO_INVALID_TRACK)
        return std::nullopt;
    return CdDisc{QString::fromLocal8Bit(device.get()), int(first), int(count)};
}

int trackAfterSteps(const CdDisc& disc, int steps)
{
    // max(trackCount, 1) keeps last at or above firstTrack, so the clamp below always has a valid
    // range even for an empty disc.
    const int last = disc.firstTrack + std::max(disc.trackCount, 1) - 1;
    // Example: firstTrack 1 and 12 tracks; 20 steps gives clamp(21, 1, 12) = 12, and -3 steps
    // gives 1.
    return std::clamp(disc.firstTrack + std::max(steps, 0), disc.firstTrack, last);
}

CdAudioPlayer::~CdAudioPlayer()
{
    if (mMpv)
        mpv_terminate_destroy(mMpv);
}

void CdAudioPlayer::open(const CdDisc& disc, int track)
{
    if (!mMpv) {
        mMpv = mpv_create();
        if (!mMpv)
            throw MediaError(tr("CD audio: the player cannot start."));
        // Sound only; nothing on the disc may load scripts, configuration or other files.
        for (const auto& [name, value] :
             {std::pair{"vo", "null"}, std::pair{"video", "no"}, std::pair{"config", "no"},
              std::pair{"load-scripts", "no"}, std::pair{"ytdl", "no"}, std::pair{"terminal", "no"},
              std::pair{"input-default-bindings", "no"}})
            mpv_set_option_string(mMpv, name, value);
        // On failure the handle is destroyed and nulled before check throws, so isOpen() reports
        // false and a later open starts a fresh instance.
        const int status = mpv_initialize(mMpv);
        if (status < 0) {
            mpv_terminate_destroy(mMpv);
            mMpv = nullptr;
            check(status, "starting the player");
        }
    }
    mDisc = disc;
    check(mpv_set_property_string(mMpv, "cdrom-device", disc.device.toLocal8Bit().constData()),
          "choosing the drive");
    // trackAfterSteps with trackCount steps yields the last track; for tracks 1 to 12, a request
    // for 15 opens 12 and 0 opens 1.
    mTrack = std::clamp(track, disc.firstTrack, trackAfterSteps(disc, disc.trackCount));
    // The track is loaded paused; callers start it with play().
    loadTrack(true);
}

void CdAudioPlayer::loadTrack(bool paused)
{
    const QByteArray address = "cdda://" + QByteArray::number(mTrack);
    // The pause state is set before loadfile so the new track begins already playing or paused.
    check(mpv_set_property_string(mMpv, "pause", paused ? "yes" : "no"), "pausing");
    const char* arguments[] = {"loadfile", address.constData(), nullptr};
    command(arguments);
}

void CdAudioPlayer::command(const char* const* arguments)
{
    if (!mMpv)
        throw MediaError(tr("CD audio: no disc is open."));
    // The command name doubles as the step named in the error message.
    check(mpv_command(mMpv, const_cast<const char**>(arguments)), arguments[0]);
}

void CdAudioPlayer::play()
{
    if (!mMpv)
        throw MediaError(tr("CD audio: no disc is open."));
    // After a stop the track is loaded again.
    int idle = 0;
    // If the property cannot be read, idle stays 0 and play only unpauses.
    mpv_get_property(mMpv, "idle-active", MPV_FORMAT_FLAG, &idle);
    if (idle)
        loadTrack(false);
    else
        check(mpv_set_property_string(mMpv, "pause", "no"), "playing");
}

void CdAudioPlayer::pause()
{
    const char* arguments[] = {"cycle", "pause", nullptr};
    command(arguments);
}

void CdAudioPlayer::stop()
{
    const char* arguments[] = {"stop", nullptr};
    command(arguments);
}

void CdAudioPlayer::previousTrack()
{
    if (!mMpv)
        throw MediaError(tr("CD audio: no disc is open."));
    // Stays on the first track instead of wrapping.
    mTrack = std::max(mDisc.firstTrack, mTrack - 1);
    loadTrack(false);
}

void CdAudioPlayer::nextTrack()
{
    if (!mMpv)
        throw MediaError(tr("CD audio: no disc is open."));
    // The current offset plus one step; for tracks 1 to 12, track 5 moves to 6 and track 12 stays
    // on 12.
    mTrack = trackAfterSteps(mDisc, mTrack - mDisc.firstTrack + 1);
    loadTrack(false);
}
