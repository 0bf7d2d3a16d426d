/*
 * Allocates the owning FFmpeg handles and turns negative FFmpeg return codes into MediaError
 * carrying FFmpeg's own description.
 */
#include "components/FfmpegSupport.h"

extern "C" {
#include <libavutil/error.h>
}

PacketPtr newPacket()
{
    // A null result from the allocator is the only failure, and it becomes a MediaError, so a
    // caller never receives an empty handle.
    PacketPtr packet(av_packet_alloc());
    if (!packet)
        throw MediaError(QStringLiteral("Out of memory"));
    return packet;
}

FramePtr newFrame()
{
    FramePtr frame(av_frame_alloc());
    if (!frame)
        throw MediaError(QStringLiteral("Out of memory"));
    return frame;
}

CodecContextPtr newCodecContext(const AVCodec* codec)
{
    CodecContextPtr context(avcodec_alloc_context3(codec));
    if (!context)
        throw MediaError(QStringLiteral("Out of memory"));
    return context;
}

QString ffmpegErrorText(int code)
{
    // Zero-filled, so the text stays terminated whatever av_strerror writes into it.
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

int checkFfmpeg(int code, const QString& what)
{
    // Only negative codes are errors. Zero and positive values, such as counts, pass through, so a
    // call can be wrapped inline.
    if (code < 0)
        throw MediaError(what + QStringLiteral(": ") + ffmpegErrorText(code));
    return code;
}
