#pragma once

#include "components/MediaSource.h"
#include "components/PlayOutput.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <initializer_list>

class QTimer;
struct mpv_handle;
struct mpv_event;

// One mpv engine, set up for files that cannot be trusted: no configuration files, scripts,
// key bindings or on-screen controller; no files opened beside the one asked for (subtitles,
// audio tracks, cover pictures); nothing a file refers to is followed (play lists, edit lists,
// ordered chapters, archives, streams inside the file's container that name other files or
// addresses); nothing is remembered between runs. A loaded file stays loaded at its end
// (paused on its last frame) until another is opened.
//
// Threads: create, use and destroy the player on one thread (the interface thread). mpv's own
// threads only post a request to that thread when there are events; the events are then read
// there and reported through the signals below. No call waits for the engine's work (opening,
// seeking, stepping): each one hands it over and returns, and the outcome arrives as a signal.
// Every failing call throws MediaError.
class TMpvPlayer : public QObject
{
    Q_OBJECT
public:
    // Starts the engine. Throws MediaError when mpv cannot be created or set up.
    explicit TMpvPlayer(PlayOutput output, QObject* parent = nullptr);
    // Stops the engine and waits for its threads. A render context made on the handle must have
    // been freed before.
    ~TMpvPlayer() override;

    TMpvPlayer(const TMpvPlayer&) = delete;
    TMpvPlayer& operator=(const TMpvPlayer&) = delete;

    mpv_handle* handle() const { return mHandle; }

    // Starts opening `source` in place of any file, paused or playing, and returns at once. A file
    // loaded before is unloaded now (fileUnloaded() with no error); an opening under way is given
    // up for this one. openFinished() follows once the engine has opened the file or failed, or
    // when `timeout` has passed (the opening is then given up). Throws MediaError, and changes
    // nothing, when the engine refuses to start the opening.
    void open(const MediaSource& source, bool startPaused, std::chrono::milliseconds timeout);
    // Unloads the file, if any, and gives up an opening under way (without openFinished()).
    void close();

    // Whether an opening started by open() has not ended yet.
    bool isOpening() const { return mOpeningEntry >= 0; }
    bool hasFile() const { return mHasFile; }
    // What the engine last reported: the time of the frame shown, the file's length (0 when not
    // known), whether it is paused and whether the end of the file has been reached.
    double timePosition() const { return mTimePosition; }
    double duration() const { return mDuration; }
    bool isPaused() const { return mPaused; }
    bool isEndReached() const { return mEndReached; }

    // Runs an mpv command and waits for it to be accepted (seeks and steps then proceed on their
    // own). Throws MediaError when the engine refuses it.
    void command(std::initializer_list<const char*> arguments);

    // Seeks to `target` with mpv's seek `flags` ("absolute+exact", ...).
    void seek(const char* target, const char* flags);
    // Shows the next or the previous frame and stays paused there. mpv stalls on a step that
    // arrives while it is still settling after a seek or an opening, so such a step waits until
    // the engine has settled, and steps asked for meanwhile follow one another in order.
    void stepFrame(bool forward);
    // Whether a seek, a step back or the start of an opened file is still under way (the frame
    // shown and the time may still change), or steps are waiting for one.
    bool isSettling() const { return mSettling || !mPendingSteps.isEmpty(); }

    double doubleProperty(const char* name) const;
    void setDoubleProperty(const char* name, double value);
    bool flagProperty(const char* name) const;
    void setFlagProperty(const char* name, bool value);
    void setStringProperty(const char* name, const QByteArray& value);

    // The video frame shown now, at the video's own size. Throws MediaError when there is none
    // (no file, or a file without pictures).
    QImage grabFrame();

signals:
    // The opening started by open() ended: `error` is empty when the file is loaded, otherwise
    // the reason for the user ("Cannot open ...: ...") and no file is loaded.
    void openFinished(const QString& error);
    // The engine has settled: isSettling() has become false with a file loaded.
    void settled();
    void timePositionChanged(double seconds);
    void durationChanged(double seconds);
    void pausedChanged(bool paused);
    void endReachedChanged(bool reached);
    // The loaded file was unloaded: closed, replaced, or ended by an error while playing
    // (`error` then says why).
    void fileUnloaded(const QString& error);

private:
    static void onWakeup(void* player);
    void setOption(const char* name, const char* value);
    void readEvents();
    void endOpening(const QString& error);
    void forgetOpening();
    void giveUpOpening();
    void stopEngine();
    void issueStep(bool forward);
    void issuePendingSteps();
    void forgetFile();
    void handleEvent(const mpv_event& event);
    void setEngineState(double& field, double value, void (TMpvPlayer::*changed)(double));
    void setEngineState(bool& field, bool value, void (TMpvPlayer::*changed)(bool));

    mpv_handle* mHandle = nullptr;
    std::atomic_bool mReadPosted{false};

    bool mHasFile = false;
    std::int64_t mLoadedEntry = -1;  // the engine's id of the file that is loaded
    std::int64_t mOpeningEntry = -1; // the id of the file being opened, -1 when none is
    bool mOpeningStarted = false;    // the engine has started on it
    QString mOpeningAddress;
    QTimer* mOpeningDeadline = nullptr;

    bool mSettling = false;    // between a seek or an opening and the engine's restart
    QList<bool> mPendingSteps; // steps waiting for it, true for forward

    double mTimePosition = 0.0;
    double mDuration = 0.0;
    bool mPaused = false;
    bool mEndReached = false;
};
