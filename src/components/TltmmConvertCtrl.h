#pragma once

#include "components/AviConversion.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

template <typename T> class QFutureWatcher;

// The convert control: writes the selection of a media file as a new file, on a worker thread.
//
// Set sourcefile (and, to replace the sound, AudioSource), TargetFile, TargetFormat and the
// selection, then startConvert(); it returns at once. The work never runs on the object's thread;
// progress() and finished() arrive on it. The target appears only when complete: a failure or
// stopConvert() leaves nothing under its name (an earlier file of that name stays as it was).
//
// Sources and targets are local file paths; URLs and FFmpeg protocol names are refused.
// All members are called on the object's thread.
class TltmmConvertCtrl : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString sourcefile READ sourcefile WRITE setSourcefile)
    Q_PROPERTY(QString TargetFile READ targetFile WRITE setTargetFile)
    Q_PROPERTY(int TargetFormat READ targetFormat WRITE setTargetFormat)
    Q_PROPERTY(double SelectionStart READ selectionStart WRITE setSelectionStart)
    Q_PROPERTY(double SelectionEnd READ selectionEnd WRITE setSelectionEnd)
    Q_PROPERTY(QString AudioSource READ audioSource WRITE setAudioSource)

public:
    // Values of TargetFormat.
    enum Format : int {
        // AVI: MPEG-4 Part 2 video (tag XVID; a whole file's MPEG-4, MS-MPEG-4 or Motion JPEG
        // video is copied unchanged) and 16-bit PCM sound.
        Avi = 0,
    };
    Q_ENUM(Format)

    explicit TltmmConvertCtrl(QObject* parent = nullptr);
    // Stops a conversion still running (without finished()) and waits for it.
    ~TltmmConvertCtrl() override;

    // The file whose picture (and sound, unless AudioSource is set) is converted.
    QString sourcefile() const { return mSourceFile; }
    void setSourcefile(const QString& path) { mSourceFile = path; }
    // An optional second file whose sound replaces that of sourcefile; only as much of it as the
    // picture lasts is used.
    QString audioSource() const { return mAudioSource; }
    void setAudioSource(const QString& path) { mAudioSource = path; }
    QString targetFile() const { return mTargetFile; }
    void setTargetFile(const QString& path) { mTargetFile = path; }
    // One of Format; Avi by default.
    int targetFormat() const { return mTargetFormat; }
    void setTargetFormat(int format) { mTargetFormat = format; }
    // The selection, in seconds from the start of the file (the play control's unit). A start
    // below 0 is the start of the file; an end at or before the start (0/0 among them) means
    // the whole file.
    double selectionStart() const { return mSelectionStart; }
    void setSelectionStart(double seconds) { mSelectionStart = seconds; }
    double selectionEnd() const { return mSelectionEnd; }
    void setSelectionEnd(double seconds) { mSelectionEnd = seconds; }

    // Starts converting with the current settings and returns at once; finished() follows
    // exactly once, later. Throws MediaError, and starts nothing, when a conversion is already
    // running, a source or the target is missing or not a local file, or the format is unknown.
    // A source that exists but cannot be read ends in finished(false, error).
    void startConvert();
    // Stops the conversion under way, if any, and returns when its worker has ended: the
    // partial target is gone and isConverting() is false. finished() is emitted before this
    // returns (false with "The conversion was stopped.", or the real outcome when the work had
    // just completed).
    void stopConvert();
    // Forget the sources (sourcefile and AudioSource), or the target. A running conversion
    // keeps the settings it started with.
    void resetSource();
    void resetTarget();
    // From startConvert() until finished() is emitted.
    bool isConverting() const { return mRun != nullptr; }

signals:
    // Rising percentage of the work done, 0..100.
    void progress(int percent);
    // The conversion ended: `ok`, or not with an English `error` for the user.
    void finished(bool ok, const QString& error);

private:
    struct Run;
    void complete();

    QString mSourceFile;
    QString mAudioSource;
    QString mTargetFile;
    int mTargetFormat = Avi;
    double mSelectionStart = 0;
    double mSelectionEnd = 0;
    std::unique_ptr<Run> mRun;
};
