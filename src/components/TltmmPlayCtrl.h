#pragma once

#include "components/PlayOutput.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <chrono>
#include <memory>

class QTimer;
class TMpvPlayer;
class TMpvVideoView;

// The play control: plays one video, music or sound file (a local file or an http or https
// address) in its area, over the mpv engine. Its properties and operations are those the media
// window drives; every failing call throws MediaError (components/MediaError.h) with a text for
// the user, and the control stays usable afterwards.
//
// State (read only):
//   0 NotReady - no file is loaded (none set yet, it is still being opened, or the last one
//                could not be opened)
//   1 Stopped  - stop() was called (the position went back to the start), or the end of the file
//                was reached without repeating
//   2 Paused   - paused, also after a frame step
//   3 Playing  - playing
// VideoWindowSizeMode:
//   0 VideoOwnSize     - the video at its own size, centred; only a video larger than the area is
//                        scaled down to fit
//   2 VideoFitToWindow - the video as large as the area allows, keeping its proportions (the
//                        mode a new control starts in)
// Positions: CurrentTrackingPosition is 0..10000 over the file's length; SelectionStart and
// SelectionEnd are in seconds from the start of the file. Opening a file selects all of it
// (0 to its length; 0 to 0 when the length is not known).
// Volume is in hundredths of a decibel, from -10000 (silent) to 0 (the file's own loudness).
//
// Threads: interface thread only, and no call waits for the engine to open, seek or step, nor for
// a file to be written. Setting `sourcefile` starts the opening and returns at once;
// openingChanged() and sourceOpened() report it. Seeks and frame steps complete in the background
// and show in the position and the state when done; a still picture is written on a worker thread
// and reported by stillPictureSaved(). Nothing is reported once the control is destroyed.
class TltmmPlayCtrl : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString sourcefile READ sourcefile WRITE setSourcefile)
    Q_PROPERTY(int Volume READ volume WRITE setVolume)
    Q_PROPERTY(bool Mute READ mute WRITE setMute)
    Q_PROPERTY(
        int CurrentTrackingPosition READ currentTrackingPosition WRITE setCurrentTrackingPosition)
    Q_PROPERTY(int PlayCount READ playCount WRITE setPlayCount)
    Q_PROPERTY(int VideoWindowSizeMode READ videoWindowSizeMode WRITE setVideoWindowSizeMode)
    Q_PROPERTY(double SelectionStart READ selectionStart WRITE setSelectionStart)
    Q_PROPERTY(double SelectionEnd READ selectionEnd WRITE setSelectionEnd)
    Q_PROPERTY(int State READ state NOTIFY stateChanged)
    Q_PROPERTY(bool AutoStart READ autoStart WRITE setAutoStart)
public:
    enum PlayState { NotReady = 0, Stopped = 1, Paused = 2, Playing = 3 };
    Q_ENUM(PlayState)
    enum VideoSize { VideoOwnSize = 0, VideoFitToWindow = 2 };
    Q_ENUM(VideoSize)

    // Throws MediaError when the engine cannot be started.
    explicit TltmmPlayCtrl(PlayOutput output = PlayOutput::Screen, QWidget* parent = nullptr);
    ~TltmmPlayCtrl() override;

    // The file or address to play, as it was set. Setting it starts opening the file in place of
    // the one loaded, or of one being opened, and returns at once; sourceOpened() follows when the
    // file is open or could not be opened (sourcefile is then empty again). An empty text unloads
    // the file, or gives up an opening (nothing is reported for it). Only local files and http or
    // https addresses are accepted: another name throws MediaError at once and leaves the loaded
    // file as it was.
    QString sourcefile() const { return mSourcefile; }
    void setSourcefile(const QString& name);
    // Whether a file is being opened.
    bool isOpening() const;
    // How long an opening may take before it is given up and reported as failed: 10 s for a local
    // file and 30 s for a web address unless set otherwise.
    void setOpenTimeouts(std::chrono::milliseconds localFile, std::chrono::milliseconds webAddress);

    // Whether a file starts playing as soon as it is opened (on by default).
    bool autoStart() const { return mAutoStart; }
    void setAutoStart(bool on) { mAutoStart = on; }

    // Hundredths of a decibel; values outside -10000..0 are taken as the nearest end. Reading it
    // gives the engine's volume back on the same scale.
    int volume() const;
    void setVolume(int level);

    bool mute() const;
    void setMute(bool on);

    // 0..10000 over the file's length, at the frame shown. Setting it seeks there (exactly);
    // throws MediaError when no file is loaded or its length is not known.
    int currentTrackingPosition() const;
    void setCurrentTrackingPosition(int position);

    // 0 repeats without end, 1 plays once, n plays n times. Throws MediaError when negative.
    int playCount() const { return mPlayCount; }
    void setPlayCount(int count);

    // VideoOwnSize or VideoFitToWindow; throws MediaError for any other value.
    int videoWindowSizeMode() const { return mVideoWindowSizeMode; }
    void setVideoWindowSizeMode(int mode);

    double selectionStart() const { return mSelectionStart; }
    void setSelectionStart(double seconds) { mSelectionStart = seconds; }
    double selectionEnd() const { return mSelectionEnd; }
    void setSelectionEnd(double seconds) { mSelectionEnd = seconds; }

    // One of PlayState.
    int state() const;

    // The time of the frame shown and the file's length, in seconds (0 when not known).
    double position() const;
    double duration() const;
    // Whether a seek or a frame step is still under way: position() is then the time asked for,
    // not yet that of a frame shown.
    bool seeking() const;

    // The operations. Each throws MediaError when no file is loaded or the engine refuses it.
    // While a file is being opened, play, pause and stop choose how it starts (playing, paused,
    // or stopped at its start); the others throw MediaError until it is open.
    void play();
    void pause();
    void stop();
    void nextFrame();
    void previousFrame();
    void markSelectionStart();
    void markSelectionEnd();
    void seekStart();
    void seekEnd();
    // Writes the frame shown, at the video's own size, to `path` in the picture format its
    // extension names ("a.Bmp" is a BMP file), replacing any file there, and returns at once:
    // stillPictureSaved() follows for each call. The frame is taken once the engine has settled,
    // so right after a seek it is the frame sought (waiting a few seconds at most), and while
    // the file is being opened it is its first frame. `flags`: -1 for the program's default JPEG
    // quality, otherwise the JPEG quality setting (1 best .. 99 smallest). Throws MediaError at
    // once when no file is loaded or being opened, or the extension names no known format.
    void saveStillPicture(const QString& path, int flags = -1);

signals:
    // The tracking position (0..10000) while the file plays.
    void OnTrackingPositionChanged(int position);
    // The mouse moved over the video area (position in the control's coordinates).
    void OnMouseMove(QPoint position, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    void stateChanged(int state);
    // A new video frame is on the screen (Screen output only).
    void frameShown();
    // The file stopped being loaded on its own, by an error while playing.
    void playbackFailed(const QString& error);
    // An opening started or ended (isOpening() changed).
    void openingChanged(bool opening);
    // The file set last is open (`ok`), or could not be opened: `error` says why, for the user.
    void sourceOpened(bool ok, const QString& error);
    // A still picture asked for by saveStillPicture() is written to `path` (`error` empty), or
    // could not be taken or written (`error` says why; an earlier file there stays as it was).
    void stillPictureSaved(const QString& path, const QString& error);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    struct StillPictureRequest {
        QString path;
        int quality = 0;
    };

    void requireFile() const;
    void requireFileOrOpening() const;
    void seekTo(const char* target, const char* flags);
    void onTimePositionChanged(double seconds);
    void onFileUnloaded(const QString& error);
    void onOpenFinished(const QString& error);
    void updateState();
    void reportOpening(bool wasOpening);
    void scheduleStillPictures();
    void takeStillPictures();
    void failStillPictures(const QString& error);

    std::unique_ptr<TMpvPlayer> mPlayer;
    TMpvVideoView* mView = nullptr; // Screen output only
    QString mSourcefile;
    bool mAutoStart = true;
    bool mStopped = false;
    int mPlayCount = 1;
    int mVideoWindowSizeMode = VideoFitToWindow;
    double mSelectionStart = 0.0;
    double mSelectionEnd = 0.0;
    int mReportedState = NotReady;
    int mReportedPosition = -1;
    std::chrono::milliseconds mLocalOpenTimeout;
    std::chrono::milliseconds mWebOpenTimeout;
    QList<StillPictureRequest> mStillPictures; // waiting for the engine to settle
    QTimer* mSettleDeadline = nullptr;
};
