#pragma once

#include "components/FfmpegSupport.h"
#include "components/FrameEncoder.h"
#include "components/MediaSelection.h"

struct SwrContext;
class SafeFileMuxer;

// Writes sound as 16-bit PCM (mono, or stereo for two channels and more, at the source's sample
// rate) into a new stream of the muxer. Exactly the samples of the selection are kept; when the
// source's sound starts after the selection's start, silence fills the gap so that picture and
// sound stay in step.
class PcmAudioEncoder final : public FrameEncoder
{
public:
    // `decoder` gives the sample rate and channels.
    PcmAudioEncoder(const AVCodecContext& decoder, const MediaSelection& selection,
                    SafeFileMuxer& muxer);
    ~PcmAudioEncoder() override;

    void encode(AVFrame& frame, double time) override;
    void flush() override;
    bool done() const override { return mDone; }

private:
    void useResamplerFor(const AVFrame& sound);
    FramePtr newBlock(int samples) const;
    void keep(FramePtr block, double time);
    void writeSilence(int64_t samples);
    void send(AVFrame* block);

    MediaSelection mSelection;
    SafeFileMuxer& mMuxer;
    CodecContextPtr mEncoder;
    const AVStream* mStream = nullptr;
    SwrContext* mResampler = nullptr;
    AVChannelLayout mInputLayout{};
    int mInputFormat = -1;
    int mInputRate = 0;
    PacketPtr mPacket = newPacket();
    int64_t mKept = 0; // samples written
    bool mDone = false;
    bool mFlushed = false;
};
