#pragma once

#include "components/FfmpegSupport.h"

#include <QSaveFile>
#include <QString>

// FFmpeg 7 made the bytes of the write callback const.
#if LIBAVFORMAT_VERSION_MAJOR >= 61
using AvioWriteBytes = const uint8_t*;
#else
using AvioWriteBytes = uint8_t*;
#endif

// Writing a media file crash-safely: the streams go to a temporary file beside the target, which
// replaces the target only when finish() succeeds. Destroying the object earlier (an error, a
// stop) removes the temporary file and leaves any earlier target untouched, so a half-written
// file never stands under the target's name. Used by one thread at a time; failures throw
// MediaError.
class SafeFileMuxer
{
public:
    // `format` is an FFmpeg muxer name ("avi").
    SafeFileMuxer(const QString& target, const char* format);
    ~SafeFileMuxer();

    SafeFileMuxer(const SafeFileMuxer&) = delete;
    SafeFileMuxer& operator=(const SafeFileMuxer&) = delete;

    const AVOutputFormat& format() const { return *mContext->oformat; }
    // Whether encoders must put their headers into the stream parameters.
    bool wantsGlobalHeaders() const { return format().flags & AVFMT_GLOBALHEADER; }

    // A stream for the packets of an opened encoder; its time base is the encoder's.
    AVStream* addStream(const AVCodecContext& encoder);
    // A stream for packets copied unchanged from `source`, with timestamps in `timeBase`.
    AVStream* addCopiedStream(const AVStream& source, AVRational timeBase);

    // Writes the file header; call once, after adding every stream.
    void start();
    // Writes one packet (its contents are taken) of `stream`, its timestamps in `timeBase`.
    void write(AVPacket* packet, const AVStream& stream, AVRational timeBase);
    // Packets written so far.
    int64_t packetCount() const { return mPacketCount; }
    // Completes the file and puts it in the target's place.
    void finish();

private:
    static int writeBytes(void* file, AvioWriteBytes bytes, int size);
    static int64_t seekTo(void* file, int64_t offset, int whence);
    QString failure(const QString& what) const;

    QSaveFile mFile;
    AVFormatContext* mContext = nullptr;
    AVIOContext* mIo = nullptr;
    int64_t mPacketCount = 0;
    bool mStarted = false;
};
