#pragma once

#include "components/FfmpegSupport.h"

#include <QString>

#include <atomic>

// Reading the packets of one local media file.
//
// Only local files are read: FFmpeg may use its "file" protocol alone, and only for this one
// file, so a playlist or concatenation list that names other files or addresses fails to open
// instead of pulling them in. Each object is used by one thread at a time; every failure throws
// MediaError.
class MediaDemuxer
{
public:
    // Opens `path` (see localMediaPath()) and reads its stream information. When `stop` becomes
    // true, a long open or read gives up with an error.
    explicit MediaDemuxer(const QString& path, const std::atomic<bool>* stop = nullptr);
    ~MediaDemuxer();

    MediaDemuxer(const MediaDemuxer&) = delete;
    MediaDemuxer& operator=(const MediaDemuxer&) = delete;

    // The absolute path of a local file given as `path`; throws MediaError for an empty text or
    // one that names a URL or another FFmpeg protocol ("http://...", "concat:...", "file:...").
    static QString localMediaPath(const QString& path);

    const QString& path() const { return mPath; }
    AVFormatContext* context() const { return mContext; }

    // The main video stream (cover pictures do not count) or sound stream; nullptr when none.
    AVStream* videoStream() const;
    AVStream* audioStream() const;

    // Seconds of the file's first timestamp; positions given to seek() and returned by
    // secondsOf() count from there.
    double startTime() const { return mStartTime; }
    // Length in seconds, 0 when the file does not tell.
    double duration() const;
    // The frame rate of a video stream as FFmpeg guesses it, kept to what AVI and MPEG-4 can
    // store (at most 240 frames a second, a time base within 16 bits); 25 when unknown.
    AVRational frameRate(const AVStream& stream) const;
    // Seconds from the start of the file of a timestamp of `stream`.
    double secondsOf(int64_t timestamp, const AVStream& stream) const;

    // Moves to the key frame at or before `seconds`. A file that cannot seek is read from its
    // start instead (the frames before the selection are then decoded and dropped).
    void seek(double seconds);

    // The next packet into `packet`; false at the end of the file. Throws on a read error.
    bool read(AVPacket* packet);

private:
    static int interrupted(void* stop);
    static int openOnlyThisFile(AVFormatContext* context, AVIOContext** io, const char* url,
                                int flags, AVDictionary** options);

    QString mPath;
    QByteArray mUrl;
    AVFormatContext* mContext = nullptr;
    decltype(AVFormatContext::io_open) mDefaultOpen = nullptr;
    double mStartTime = 0;
};
