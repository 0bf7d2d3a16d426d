#pragma once

#include "components/FfmpegSupport.h"
#include "components/FrameEncoder.h"
#include "components/MediaDecoder.h"

#include <memory>

class MediaDemuxer;
class SafeFileMuxer;

// One stream of the target, fed with the packets of one source stream in file order. Used by one
// thread at a time; failures throw MediaError.
class TrackWriter
{
public:
    explicit TrackWriter(const AVStream& source) : mSource(source) {}
    virtual ~TrackWriter() = default;

    const AVStream& source() const { return mSource; }

    virtual void write(const AVPacket& packet) = 0;
    // The source ended or is no longer read: completes the track. Called once.
    virtual void finish() = 0;
    // Whether later packets of the source are not needed.
    virtual bool done() const = 0;

private:
    const AVStream& mSource;
};

// Decodes a source stream and hands its frames, with their times, to an encoder.
class TranscodingTrack final : public TrackWriter
{
public:
    // `decoder` decodes `source` of `input`; `encoder` was made for that decoder.
    TranscodingTrack(const MediaDemuxer& input, const AVStream& source,
                     std::unique_ptr<MediaDecoder> decoder, std::unique_ptr<FrameEncoder> encoder);

    void write(const AVPacket& packet) override;
    void finish() override;
    bool done() const override { return mEncoder->done(); }

private:
    void encodeDecodedFrames();

    const MediaDemuxer& mInput;
    std::unique_ptr<MediaDecoder> mDecoder;
    std::unique_ptr<FrameEncoder> mEncoder;
    FramePtr mFrame = newFrame();
    double mNominalFrameSeconds = 0;
    double mNextTime = 0; // for frames without a timestamp
};

// Copies the packets of a video stream unchanged, from the start of the file to its end, with
// timestamps counted in frames from the file's start (the way AVI stores them).
class CopiedVideoTrack final : public TrackWriter
{
public:
    CopiedVideoTrack(const MediaDemuxer& input, const AVStream& source, SafeFileMuxer& muxer);

    void write(const AVPacket& packet) override;
    void finish() override {}
    bool done() const override { return false; }

private:
    int64_t frameTimestamp(int64_t timestamp) const;

    const MediaDemuxer& mInput;
    SafeFileMuxer& mMuxer;
    const AVStream* mTarget = nullptr;
    AVRational mFrameTime{};
    PacketPtr mPacket = newPacket();
    int64_t mLastDts = -1;
};
