/*
 * Two ways of filling a target stream from a source stream. TranscodingTrack gives each packet to
 * its decoder, then hands every frame that comes out, with its time in seconds, to the encoder
 * until the encoder is done. CopiedVideoTrack restamps packets in frame units and passes them
 * straight to the muxer.
 */
#include "components/MediaTracks.h"

#include "components/MediaDemuxer.h"
#include "components/SafeFileMuxer.h"

#include <algorithm>

TranscodingTrack::TranscodingTrack(const MediaDemuxer& input, const AVStream& source,
                                   std::unique_ptr<MediaDecoder> decoder,
                                   std::unique_ptr<FrameEncoder> encoder)
    : TrackWriter(source), mInput(input), mDecoder(std::move(decoder)), mEncoder(std::move(encoder))
{
    if (source.codecpar->codec_type == AVMEDIA_TYPE_VIDEO)
        mNominalFrameSeconds = av_q2d(av_inv_q(input.frameRate(source)));
}

void TranscodingTrack::write(const AVPacket& packet)
{
    mDecoder->send(&packet);
    encodeDecodedFrames();
}

void TranscodingTrack::finish()
{
    // Once the encoder has all it needs, draining the decoder would only produce frames that are
    // dropped.
    if (!mEncoder->done()) {
        mDecoder->send(nullptr);
        encodeDecodedFrames();
    }
    mEncoder->flush();
}

void TranscodingTrack::encodeDecodedFrames()
{
    while (!mEncoder->done() && mDecoder->receive(mFrame.get())) {
        const int64_t timestamp = mFrame->best_effort_timestamp;
        // A frame without a timestamp is taken to follow the previous one directly.
        const double time =
            timestamp == AV_NOPTS_VALUE ? mNextTime : mInput.secondsOf(timestamp, source());
        // Example: 1024 samples at 48000 Hz move the next time on by about 0.0213 s, and a video
        // frame at 25 frames a second by 0.04 s.
        mNextTime =
            time + (mFrame->sample_rate > 0 ? double(mFrame->nb_samples) / mFrame->sample_rate
                                            : mNominalFrameSeconds);
        mEncoder->encode(*mFrame, time);
    }
}

CopiedVideoTrack::CopiedVideoTrack(const MediaDemuxer& input, const AVStream& source,
                                   SafeFileMuxer& muxer)
    : TrackWriter(source), mInput(input), mMuxer(muxer),
      mFrameTime(av_inv_q(input.frameRate(source)))
{
    mTarget = muxer.addCopiedStream(source, mFrameTime);
}

int64_t CopiedVideoTrack::frameTimestamp(int64_t timestamp) const
{
    const double seconds = mInput.secondsOf(timestamp, source());
    // Example: at 25 frames a second, a timestamp 2.0 s after the file's start becomes frame 50.
    return std::llround(seconds / av_q2d(mFrameTime));
}

void CopiedVideoTrack::write(const AVPacket& packet)
{
    checkFfmpeg(av_packet_ref(mPacket.get(), &packet), QStringLiteral("Out of memory"));
    // AVI keeps one slot per frame in decoding order: the decoding times must rise.
    int64_t dts = packet.dts == AV_NOPTS_VALUE ? mLastDts + 1 : frameTimestamp(packet.dts);
    // When two packets round to the same frame, or a later one rounds lower, the later packet is
    // pushed to the next free slot.
    dts = std::max(dts, mLastDts + 1);
    const int64_t pts = packet.pts == AV_NOPTS_VALUE ? dts : frameTimestamp(packet.pts);
    mLastDts = dts;
    mPacket->dts = dts;
    // A presentation time before the decoding time is raised to it.
    mPacket->pts = std::max(pts, dts);
    // Each packet covers exactly one frame slot.
    mPacket->duration = 1;
    mMuxer.write(mPacket.get(), *mTarget, mFrameTime);
}
