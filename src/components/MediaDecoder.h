#pragma once

#include "components/FfmpegSupport.h"

// Decoding the packets of one stream into pictures or sound. Damaged packets are skipped, as a
// player would; failures to set up throw MediaError. Used by one thread at a time.
class MediaDecoder
{
public:
    explicit MediaDecoder(const AVStream& stream);

    const AVCodecContext& context() const { return *mContext; }

    // Hands over one packet; nullptr drains the decoder at the end of the stream. Call receive()
    // until it gives false after each call.
    void send(const AVPacket* packet);
    // The next decoded frame into `frame` (unreferenced first); false when more input is needed
    // or the decoder is drained.
    bool receive(AVFrame* frame);

private:
    CodecContextPtr mContext;
    bool mDrained = false;
};
