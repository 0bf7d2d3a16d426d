#pragma once

#include "components/FfmpegSupport.h"
#include "components/FrameEncoder.h"
#include "components/MediaSelection.h"

struct SwsContext;
class SafeFileMuxer;

// Encodes pictures as MPEG-4 Part 2 (FFmpeg's own encoder, fixed quality, no B-frames, tagged
// XVID for the players that go by the tag) into a new stream of the muxer. Each picture in the
// selection gets the frame slot nearest its time at the given frame rate; a second picture for a
// slot already taken is dropped, and the first picture is shown from the selection's start.
// Pictures of another size or pixel format are converted to the first size (rounded down to even
// numbers) in YUV 4:2:0.
class Mpeg4VideoEncoder final : public FrameEncoder
{
public:
    // `decoder` gives the picture size and aspect; `frameRate` the frame slots.
    Mpeg4VideoEncoder(const AVCodecContext& decoder, AVRational frameRate,
                      const MediaSelection& selection, SafeFileMuxer& muxer);
    ~Mpeg4VideoEncoder() override;

    void encode(AVFrame& frame, double time) override;
    void flush() override;
    bool done() const override { return mDone; }

private:
    AVFrame* prepared(const AVFrame& picture);
    void send(AVFrame* frame);

    MediaSelection mSelection;
    SafeFileMuxer& mMuxer;
    CodecContextPtr mEncoder;
    const AVStream* mStream = nullptr;
    double mFrameSeconds = 0.04;
    SwsContext* mScaler = nullptr;
    FramePtr mConverted = newFrame();
    FramePtr mPassed = newFrame();
    PacketPtr mPacket = newPacket();
    int64_t mLastSlot = -1;
    bool mDone = false;
    bool mFlushed = false;
};
