/*
 * Wraps one FFmpeg decoder opened from a stream's parameters and runs FFmpeg's send-then-receive
 * loop on it. It throws when setup fails or memory runs out, and drops any other decoding failure.
 */
#include "components/MediaDecoder.h"

MediaDecoder::MediaDecoder(const AVStream& stream)
{
    const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
    if (!codec)
        throw MediaError(QStringLiteral("No decoder for the codec %1 of stream %2")
                             .arg(QString::fromUtf8(avcodec_get_name(stream.codecpar->codec_id)))
                             .arg(stream.index));
    mContext = newCodecContext(codec);
    checkFfmpeg(avcodec_parameters_to_context(mContext.get(), stream.codecpar),
                QStringLiteral("Cannot set up the decoder"));
    // Packet timestamps are in the stream's time base. Telling the decoder this keeps
    // best_effort_timestamp in that same base.
    mContext->pkt_timebase = stream.time_base;
    mContext->thread_count = 0; // as many as the machine has
    checkFfmpeg(avcodec_open2(mContext.get(), codec, nullptr),
                QStringLiteral("Cannot open the %1 decoder").arg(QString::fromUtf8(codec->name)));
}

void MediaDecoder::send(const AVPacket* packet)
{
    if (mDrained)
        return;
    // After the first nullptr the decoder is draining, so every later send is ignored, whether or
    // not it carries a packet.
    mDrained = packet == nullptr;
    const int result = avcodec_send_packet(mContext.get(), packet);
    if (result == AVERROR(ENOMEM))
        checkFfmpeg(result, QStringLiteral("Cannot decode"));
    // Anything else is a damaged packet: it is left out.
}

bool MediaDecoder::receive(AVFrame* frame)
{
    av_frame_unref(frame);
    const int result = avcodec_receive_frame(mContext.get(), frame);
    if (result == AVERROR(ENOMEM))
        checkFfmpeg(result, QStringLiteral("Cannot decode"));
    // EAGAIN, end of stream and damaged data all give false, which ends the caller's receive loop.
    return result >= 0;
}
