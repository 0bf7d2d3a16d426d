#pragma once

#include <QString>

#include <optional>

struct mpv_handle;

// Audio CD tracks: finding the drive and its disc (libcdio) and playing one track at a time
// (libmpv's CD reader). Widget-free. The player is used on the interface thread only.

// The machine's CD drive and the audio disc in it.
struct CdDisc {
    QString device;     // "/dev/sr0"
    int firstTrack = 1; // track numbers run from firstTrack to firstTrack + trackCount - 1
    int trackCount = 0;
};

// The drive and its disc; std::nullopt when the machine has no CD drive or it holds no disc.
// Blocking (a drive may first spin its disc up); callable from any thread.
std::optional<CdDisc> findCdDisc();

// The track reached by starting on the disc's first track and stepping to the next track `steps`
// times, as a CD player's "next track" button does: it stops on the last track. A negative count
// stays on the first track.
int trackAfterSteps(const CdDisc& disc, int steps);

// Plays the tracks of one audio CD, as a CD player's buttons do.
class CdAudioPlayer
{
public:
    CdAudioPlayer() = default;
    ~CdAudioPlayer();
    CdAudioPlayer(const CdAudioPlayer&) = delete;
    CdAudioPlayer& operator=(const CdAudioPlayer&) = delete;

    // Opens the drive on `track`. Throws MediaError when there is no drive or disc, or the
    // player cannot start.
    void open(const CdDisc& disc, int track);
    bool isOpen() const { return mMpv != nullptr; }
    int track() const { return mTrack; }

    // Each throws MediaError when the player is not open or refuses.
    void play();
    void pause(); // pauses while playing, resumes while paused
    void stop();
    void previousTrack();
    void nextTrack();

private:
    void loadTrack(bool paused);
    void command(const char* const* arguments);

    mpv_handle* mMpv = nullptr;
    CdDisc mDisc;
    int mTrack = 0;
};
