/*
 * Opens one local file through FFmpeg with access limited to that single file, reads its packets,
 * and converts its timestamps to seconds from the file's first timestamp. The constructor replaces
 * the context's io_open with openOnlyThisFile, which finds this object again through the context's
 * opaque pointer. The object can be neither copied nor moved, so that pointer stays valid. The
 * optional stop flag is polled by FFmpeg through interrupted(). Callers pick streams, optionally
 * seek, then call read() until it returns false.
 */
#include "components/MediaDemuxer.h"

#include <QByteArray>
#include <QFileInfo>
#include <QRegularExpression>

extern "C" {
#include <libavutil/dict.h>
}

QString MediaDemuxer::localMediaPath(const QString& path)
{
    if (path.isEmpty())
        throw MediaError(QStringLiteral("No file name given"));
    // "scheme:" at the start names a URL or an FFmpeg protocol; an absolute path never does.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.\\-]*:"));
    // Example: "C:/clip.avi" and "clip:1.avi" match the scheme pattern and are refused, while
    // "/tmp/a:b.avi" starts with a slash and passes.
    if (!path.startsWith(QLatin1Char('/')) && scheme.match(path).hasMatch())
        throw MediaError(QStringLiteral("Only local files can be converted, not ") + path);
    return QFileInfo(path).absoluteFilePath();
}

MediaDemuxer::MediaDemuxer(const QString& path, const std::atomic<bool>* stop)
    : mPath(localMediaPath(path)), mUrl(QByteArrayLiteral("file:") + mPath.toUtf8())
{
    mContext = avformat_alloc_context();
    if (!mContext)
        throw MediaError(QStringLiteral("Out of memory"));
    // openOnlyThisFile gets this object back from here.
    mContext->opaque = this;
    // The default opener is kept so that the one permitted URL still opens the normal way.
    mDefaultOpen = mContext->io_open;
    mContext->io_open = &MediaDemuxer::openOnlyThisFile;
    if (stop) {
        mContext->interrupt_callback.callback = &MediaDemuxer::interrupted;
        mContext->interrupt_callback.opaque = const_cast<void*>(static_cast<const void*>(stop));
    }

    AVDictionary* options = nullptr;
    // The whitelist keeps every other protocol out even when a demuxer asks for one.
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    const int opened = avformat_open_input(&mContext, mUrl.constData(), nullptr, &options);
    av_dict_free(&options);
    // avformat_open_input frees the context when it fails.
    checkFfmpeg(opened, QStringLiteral("Cannot open ") + mPath);
    try {
        // These open the files they list on their own, past the guard on nested opens.
        const QByteArray demuxer(mContext->iformat->name);
        if (demuxer == "concat" || demuxer == "imf")
            throw MediaError(QStringLiteral("Lists of other media files are not converted: ") +
                             mPath);
        checkFfmpeg(avformat_find_stream_info(mContext, nullptr),
                    QStringLiteral("Cannot read the streams of ") + mPath);
    } catch (...) {
        // A throw from the constructor skips the destructor, so the opened context is closed here
        // before rethrowing.
        avformat_close_input(&mContext);
        throw;
    }
    // Without a known start time, mStartTime stays 0 and positions count from timestamp zero.
    if (mContext->start_time != AV_NOPTS_VALUE)
        mStartTime = toSeconds(mContext->start_time, AV_TIME_BASE_Q);
}

MediaDemuxer::~MediaDemuxer()
{
    avformat_close_input(&mContext);
}

int MediaDemuxer::interrupted(void* stop)
{
    // A nonzero return makes FFmpeg abandon the blocking call with an error, which checkFfmpeg
    // turns into MediaError.
    return static_cast<const std::atomic<bool>*>(stop)->load() ? 1 : 0;
}

int MediaDemuxer::openOnlyThisFile(AVFormatContext* context, AVIOContext** io, const char* url,
                                   int flags, AVDictionary** options)
{
    // Nested contexts of a demuxer share the opaque pointer, not the callback's context.
    const auto* self = static_cast<const MediaDemuxer*>(context->opaque);
    // Any URL but the exact "file:" URL built in the constructor is refused with EPERM, such as a
    // second file named inside the first.
    if (!url || self->mUrl != url)
        return AVERROR(EPERM);
    return self->mDefaultOpen(context, io, url, flags, options);
}

AVStream* MediaDemuxer::videoStream() const
{
    const int index = av_find_best_stream(mContext, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0)
        return nullptr;
    AVStream* stream = mContext->streams[index];
    // A cover picture is reported as a video stream, but here it counts as no video.
    return (stream->disposition & AV_DISPOSITION_ATTACHED_PIC) ? nullptr : stream;
}

AVStream* MediaDemuxer::audioStream() const
{
    const int index = av_find_best_stream(mContext, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    return index < 0 ? nullptr : mContext->streams[index];
}

double MediaDemuxer::duration() const
{
    // An unknown, zero or negative duration gives 0.
    return mContext->duration > 0 ? toSeconds(mContext->duration, AV_TIME_BASE_Q) : 0;
}

AVRational MediaDemuxer::frameRate(const AVStream& stream) const
{
    AVRational rate = av_guess_frame_rate(mContext, const_cast<AVStream*>(&stream), nullptr);
    // Example: a guess of 0/0 or 1000/1 falls back to 25/1, while 30000/1001 passes unchanged.
    if (rate.num <= 0 || rate.den <= 0 || av_q2d(rate) > 240)
        return AVRational{25, 1};
    // Example: 90000/3600 reduces to 25/1. Rates whose reduced terms still exceed 65535 are
    // approximated within that bound.
    av_reduce(&rate.num, &rate.den, rate.num, rate.den, 65535);
    return rate;
}

double MediaDemuxer::secondsOf(int64_t timestamp, const AVStream& stream) const
{
    return toSeconds(timestamp, stream.time_base) - mStartTime;
}

void MediaDemuxer::seek(double seconds)
{
    // Positions at or before the file's start need no seek.
    if (seconds <= 0)
        return;
    // Example: 12.5 s in a file starting at 1.4 s gives 13.9 × 1000000 = 13900000. The INT64_MIN
    // lower bound lets FFmpeg land on any earlier key frame.
    const auto target = int64_t((seconds + mStartTime) * AV_TIME_BASE);
    // A failed seek leaves the file at its start, which only costs time.
    avformat_seek_file(mContext, -1, INT64_MIN, target, target, 0);
}

bool MediaDemuxer::read(AVPacket* packet)
{
    const int result = av_read_frame(mContext, packet);
    // Damaged data at the end of a file (a broken download) ends it, as players do.
    if (result == AVERROR_EOF || result == AVERROR_INVALIDDATA)
        return false;
    checkFfmpeg(result, QStringLiteral("Cannot read ") + mPath);
    return true;
}
