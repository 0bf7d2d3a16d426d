#pragma once

#include "components/MediaError.h"

#include <QString>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
}

#include <memory>

// Owning handles for the FFmpeg objects the convert control uses, and FFmpeg error texts.
// Everything here throws MediaError; nothing is tied to a thread.

struct PacketDeleter {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FrameDeleter {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct CodecContextDeleter {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};

using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;
using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextDeleter>;

PacketPtr newPacket();
FramePtr newFrame();
CodecContextPtr newCodecContext(const AVCodec* codec);

// FFmpeg's description of an AVERROR code.
QString ffmpegErrorText(int code);

// Returns `code` when it is not negative; otherwise throws MediaError("<what>: <FFmpeg's text>").
int checkFfmpeg(int code, const QString& what);

// Seconds of a timestamp in `timeBase`.
inline double toSeconds(int64_t timestamp, AVRational timeBase)
{
    return double(timestamp) * av_q2d(timeBase);
}
