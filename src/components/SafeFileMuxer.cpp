/*
 * Writes a media file through libavformat into a QSaveFile, using a custom AVIO context whose
 * write and seek callbacks go to that file. The calls must run in order: streams are added with
 * addStream or addCopiedStream, start writes the header, write sends each packet, and finish
 * writes the trailer, flushes AVIO, checks its error and commits the file. Without finish, the
 * destructor frees the contexts and cancels the save file.
 */
#include "components/SafeFileMuxer.h"

extern "C" {
#include <libavutil/mem.h>
}

#include <cstdio>

namespace
{

// A 64 KiB buffer; libavformat collects writes here before calling writeBytes.
constexpr int kIoBufferSize = 1 << 16;

} // namespace

SafeFileMuxer::SafeFileMuxer(const QString& target, const char* format) : mFile(target)
{
    checkFfmpeg(avformat_alloc_output_context2(&mContext, nullptr, format, nullptr),
                QStringLiteral("Cannot write the format %1").arg(QString::fromUtf8(format)));
    // A constructor that throws gets no destructor call, so the format context is freed here by
    // hand.
    if (!mFile.open(QIODevice::WriteOnly)) {
        const QString error = failure(QStringLiteral("Cannot create"));
        avformat_free_context(mContext);
        throw MediaError(error);
    }
    // On success, the buffer from av_malloc belongs to the AVIO context. If that context cannot be
    // made, the buffer is freed below.
    auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferSize));
    // The write flag is set and &mFile is passed as the opaque pointer to both callbacks. There is
    // no read callback.
    mIo = buffer ? avio_alloc_context(buffer, kIoBufferSize, 1, &mFile, nullptr,
                                      &SafeFileMuxer::writeBytes, &SafeFileMuxer::seekTo)
                 : nullptr;
    if (!mIo) {
        av_free(buffer);
        avformat_free_context(mContext);
        throw MediaError(QStringLiteral("Out of memory"));
    }
    mContext->pb = mIo;
    // Marks pb as supplied by the caller; the destructor frees it apart from the format context.
    mContext->flags |= AVFMT_FLAG_CUSTOM_IO;
}

SafeFileMuxer::~SafeFileMuxer()
{
    // The format context goes first; it still points to mIo through pb.
    avformat_free_context(mContext);
    if (mIo)
        av_freep(&mIo->buffer);
    avio_context_free(&mIo);
    // An uncommitted QSaveFile removes its temporary file; this makes the intent explicit.
    mFile.cancelWriting();
}

QString SafeFileMuxer::failure(const QString& what) const
{
    return what + QLatin1Char(' ') + mFile.fileName() + QStringLiteral(": ") + mFile.errorString();
}

int SafeFileMuxer::writeBytes(void* file, AvioWriteBytes bytes, int size)
{
    auto* device = static_cast<QSaveFile*>(file);
    // A short write becomes EIO, which libavformat records in the AVIO error that finish checks.
    return device->write(reinterpret_cast<const char*>(bytes), size) == size ? size : AVERROR(EIO);
}

int64_t SafeFileMuxer::seekTo(void* file, int64_t offset, int whence)
{
    auto* device = static_cast<QSaveFile*>(file);
    int64_t position = offset;
    // AVSEEK_FORCE is only a hint and is masked off. AVSEEK_SIZE asks for the size without moving.
    switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE:
        return device->size();
    case SEEK_SET:
        break;
    case SEEK_CUR:
        position += device->pos();
        break;
    case SEEK_END:
        position += device->size();
        break;
    default:
        return AVERROR(EINVAL);
    }
    // Example: SEEK_CUR with offset -8 at position 100 gives 92. Negative targets and failed seeks
    // give EIO.
    return position >= 0 && device->seek(position) ? position : AVERROR(EIO);
}

AVStream* SafeFileMuxer::addStream(const AVCodecContext& encoder)
{
    AVStream* stream = avformat_new_stream(mContext, nullptr);
    if (!stream)
        throw MediaError(QStringLiteral("Out of memory"));
    checkFfmpeg(avcodec_parameters_from_context(stream->codecpar, &encoder),
                QStringLiteral("Cannot set up an output stream"));
    // write rescales packets into stream.time_base as it stands when the packet is written, so any
    // change the muxer makes to this base in start is honoured.
    stream->time_base = encoder.time_base;
    stream->avg_frame_rate = encoder.framerate;
    stream->sample_aspect_ratio = encoder.sample_aspect_ratio;
    return stream;
}

AVStream* SafeFileMuxer::addCopiedStream(const AVStream& source, AVRational timeBase)
{
    AVStream* stream = avformat_new_stream(mContext, nullptr);
    if (!stream)
        throw MediaError(QStringLiteral("Out of memory"));
    checkFfmpeg(avcodec_parameters_copy(stream->codecpar, source.codecpar),
                QStringLiteral("Cannot set up an output stream"));
    // The source's four-character code is kept only when it means the same codec here.
    const AVCodecParameters& parameters = *source.codecpar;
    // The output format's tag tables decide whether the tag names the same codec; a tag of 0 lets
    // the muxer choose its own.
    if (av_codec_get_id(format().codec_tag, parameters.codec_tag) != parameters.codec_id)
        stream->codecpar->codec_tag = 0;
    stream->time_base = timeBase;
    stream->avg_frame_rate = source.avg_frame_rate;
    stream->sample_aspect_ratio = source.sample_aspect_ratio;
    return stream;
}

void SafeFileMuxer::start()
{
    checkFfmpeg(avformat_write_header(mContext, nullptr),
                QStringLiteral("Cannot write the header of ") + mFile.fileName());
    mStarted = true;
}

void SafeFileMuxer::write(AVPacket* packet, const AVStream& stream, AVRational timeBase)
{
    packet->stream_index = stream.index;
    // Example: pts 48000 in 1/48000 becomes 1000 in 1/1000.
    av_packet_rescale_ts(packet, timeBase, stream.time_base);
    checkFfmpeg(av_interleaved_write_frame(mContext, packet),
                QStringLiteral("Cannot write ") + mFile.fileName());
    ++mPacketCount;
}

void SafeFileMuxer::finish()
{
    // Without a header there is no valid file. The save file stays uncommitted and the destructor
    // discards it.
    if (!mStarted)
        throw MediaError(QStringLiteral("Nothing was written to ") + mFile.fileName());
    checkFfmpeg(av_write_trailer(mContext), QStringLiteral("Cannot complete ") + mFile.fileName());
    // Write errors show up only in mIo->error through writeBytes, so the buffer is flushed before
    // that error is checked.
    avio_flush(mIo);
    if (mIo->error < 0)
        checkFfmpeg(mIo->error, QStringLiteral("Cannot write ") + mFile.fileName());
    // Only a successful commit puts the temporary file in the target's place.
    if (!mFile.commit())
        throw MediaError(failure(QStringLiteral("Cannot save")));
}
