/*
 * Turns decoded sound frames into interleaved 16-bit PCM and passes the encoded packets to the
 * muxer. Only the samples of the selection are kept, and silence is added when the sound starts
 * late. Each frame goes through encode, then useResamplerFor and swr_convert into a block from
 * newBlock. keep then cuts the block to the selection, writeSilence pads the start when needed,
 * and send drains the encoder into SafeFileMuxer::write. mKept counts every sample written and is
 * also the pts in the encoder's 1/sample_rate time base, so silence and sound follow on without
 * gaps. flush runs once at the end and pushes out what the resampler still holds, then drains the
 * encoder.
 */
#include "components/PcmAudioEncoder.h"

#include "components/SafeFileMuxer.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{

// Silence is sent in blocks of at most this many samples, so a long gap never needs one huge
// frame.
constexpr int kSilenceBlock = 4096;
// A later start than this (in seconds) is filled with silence.
constexpr double kLateStart = 0.01;

} // namespace

PcmAudioEncoder::PcmAudioEncoder(const AVCodecContext& decoder, const MediaSelection& selection,
                                 SafeFileMuxer& muxer)
    : mSelection(selection), mMuxer(muxer)
{
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
    if (!codec)
        throw MediaError(QStringLiteral("This FFmpeg has no PCM encoder"));
    if (decoder.sample_rate <= 0 || decoder.ch_layout.nb_channels <= 0)
        throw MediaError(QStringLiteral("The sound has no sample rate or channels"));
    mEncoder = newCodecContext(codec);
    mEncoder->sample_fmt = AV_SAMPLE_FMT_S16;
    mEncoder->sample_rate = decoder.sample_rate;
    // With a time base of 1/sample_rate, a pts is a sample count: at 48000 Hz, pts 48000 is one
    // second.
    mEncoder->time_base = AVRational{1, decoder.sample_rate};
    // Six source channels give the default stereo layout and one gives mono; the resampler mixes
    // down to this layout.
    av_channel_layout_default(&mEncoder->ch_layout, std::min(decoder.ch_layout.nb_channels, 2));
    // Formats that keep codec headers in the container need the encoder to put them in extradata.
    if (muxer.wantsGlobalHeaders())
        mEncoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    checkFfmpeg(avcodec_open2(mEncoder.get(), codec, nullptr),
                QStringLiteral("Cannot open the PCM encoder"));
    // The stream is added only after avcodec_open2, so its parameters come from the fully set-up
    // encoder.
    mStream = muxer.addStream(*mEncoder);
}

PcmAudioEncoder::~PcmAudioEncoder()
{
    // The resampler and the input layout are owned here; useResamplerFor replaces both whenever
    // the input format changes.
    swr_free(&mResampler);
    av_channel_layout_uninit(&mInputLayout);
}

void PcmAudioEncoder::encode(AVFrame& frame, double time)
{
    // Once the selection is complete (mDone), later frames are dropped; empty frames would only
    // produce empty blocks.
    if (mDone || frame.nb_samples <= 0)
        return;
    useResamplerFor(frame);
    // swr_get_out_samples gives an upper bound that includes samples the resampler still buffers,
    // so the block is large enough for swr_convert.
    FramePtr block = newBlock(swr_get_out_samples(mResampler, frame.nb_samples));
    const int converted =
        swr_convert(mResampler, block->data, block->nb_samples,
                    const_cast<const uint8_t**>(frame.extended_data), frame.nb_samples);
    checkFfmpeg(converted, QStringLiteral("Cannot convert the sound"));
    // The real output may be shorter than the block allocated; keep must see only the converted
    // samples.
    block->nb_samples = converted;
    keep(std::move(block), time);
}

void PcmAudioEncoder::useResamplerFor(const AVFrame& sound)
{
    // A layout with unspecified order is replaced by the default layout for its channel count, so
    // it can be compared and handed to the resampler.
    AVChannelLayout layout{};
    if (sound.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&layout, sound.ch_layout.nb_channels);
    else
        checkFfmpeg(av_channel_layout_copy(&layout, &sound.ch_layout),
                    QStringLiteral("Out of memory"));
    // The same format, rate and layout keep the current resampler, and its buffered samples carry
    // into the next block; the temporary layout is freed instead.
    if (mResampler && sound.format == mInputFormat && sound.sample_rate == mInputRate &&
        av_channel_layout_compare(&layout, &mInputLayout) == 0) {
        av_channel_layout_uninit(&layout);
        return;
    }
    // First block, or the source changed its sound format midway.
    swr_free(&mResampler);
    av_channel_layout_uninit(&mInputLayout);
    // The layout struct moves into mInputLayout and is not uninitialised here; mInputLayout now
    // owns it.
    mInputLayout = layout;
    mInputFormat = sound.format;
    mInputRate = sound.sample_rate;
    // Output is always the encoder's own layout, format and rate. Only the input side follows the
    // frame.
    checkFfmpeg(swr_alloc_set_opts2(&mResampler, &mEncoder->ch_layout, mEncoder->sample_fmt,
                                    mEncoder->sample_rate, &mInputLayout,
                                    AVSampleFormat(mInputFormat), mInputRate, 0, nullptr),
                QStringLiteral("Cannot convert the sound"));
    checkFfmpeg(swr_init(mResampler), QStringLiteral("Cannot convert the sound"));
}

FramePtr PcmAudioEncoder::newBlock(int samples) const
{
    FramePtr block = newFrame();
    block->format = mEncoder->sample_fmt;
    block->sample_rate = mEncoder->sample_rate;
    // At least one sample, so av_frame_get_buffer is never asked for a zero-sized buffer; callers
    // set nb_samples to the real count afterwards.
    block->nb_samples = std::max(samples, 1);
    checkFfmpeg(av_channel_layout_copy(&block->ch_layout, &mEncoder->ch_layout),
                QStringLiteral("Out of memory"));
    checkFfmpeg(av_frame_get_buffer(block.get(), 0), QStringLiteral("Out of memory"));
    return block;
}

void PcmAudioEncoder::keep(FramePtr block, double time)
{
    const int rate = mEncoder->sample_rate;
    // span.first is the offset of the first selected sample in the block and span.count the number
    // kept; mKept is passed so the result depends on what was already written.
    SampleSpan span = selectedSamples(mSelection, time, block->nb_samples, rate, mKept);
    // Silence is added only before anything has been kept. Example: selection start 2.0 s, first
    // sound at 2.5 s, 48000 Hz gives llround(0.5 * 48000) = 24000 silent samples. The span is then
    // worked out again because mKept changed.
    if (mKept == 0 && span.count > 0 && time > mSelection.start + kLateStart) {
        writeSilence(std::llround((time - mSelection.start) * rate));
        span = selectedSamples(mSelection, time, block->nb_samples, rate, mKept);
    }
    // Done once the selection's length in samples is reached, for example 10 s at 44100 Hz is
    // 441000. The check is also made before the early return, so a block past the end still marks
    // the encoder done.
    if (mSelection.hasEnd() && mKept >= std::llround(mSelection.length() * rate))
        mDone = true;
    if (span.count <= 0)
        return;
    // Interleaved 16-bit samples: one plane.
    const int sampleBytes = mEncoder->ch_layout.nb_channels * 2;
    // The source and target ranges overlap, so memmove is used to shift the kept samples to the
    // start of the block.
    if (span.first > 0)
        std::memmove(block->data[0], block->data[0] + span.first * sampleBytes,
                     size_t(span.count) * sampleBytes);
    block->nb_samples = int(span.count);
    block->pts = mKept;
    mKept += span.count;
    send(block.get());
    if (mSelection.hasEnd() && mKept >= std::llround(mSelection.length() * rate))
        mDone = true;
}

void PcmAudioEncoder::writeSilence(int64_t samples)
{
    // Silence never runs beyond the selection's length.
    if (mSelection.hasEnd())
        samples =
            std::min<int64_t>(samples, std::llround(mSelection.length() * mEncoder->sample_rate));
    while (samples > 0) {
        // For example, 10000 samples go out as 4096, 4096 and 1808.
        const int count = int(std::min<int64_t>(samples, kSilenceBlock));
        FramePtr block = newBlock(count);
        block->nb_samples = count;
        av_samples_set_silence(block->data, 0, count, mEncoder->ch_layout.nb_channels,
                               mEncoder->sample_fmt);
        block->pts = mKept;
        mKept += count;
        samples -= count;
        send(block.get());
    }
}

void PcmAudioEncoder::send(AVFrame* block)
{
    checkFfmpeg(avcodec_send_frame(mEncoder.get(), block),
                QStringLiteral("Cannot encode the sound"));
    // Drains every packet the encoder has ready. EAGAIN means it wants more input, and EOF comes
    // after the null frame from flush.
    for (;;) {
        const int result = avcodec_receive_packet(mEncoder.get(), mPacket.get());
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return;
        checkFfmpeg(result, QStringLiteral("Cannot encode the sound"));
        // The packet's timestamps are in the encoder's 1/sample_rate base; the muxer rescales them
        // to the stream's base.
        mMuxer.write(mPacket.get(), *mStream, mEncoder->time_base);
    }
}

void PcmAudioEncoder::flush()
{
    // A second flush is ignored, because the encoder takes only one null frame.
    if (mFlushed)
        return;
    mFlushed = true;
    // Samples the resampler still holds (only when it changes the rate) follow the last block.
    if (mResampler && !mDone && mKept > 0) {
        FramePtr block = newBlock(swr_get_out_samples(mResampler, 0));
        const int converted = swr_convert(mResampler, block->data, block->nb_samples, nullptr, 0);
        if (converted > 0) {
            block->nb_samples = converted;
            keep(std::move(block), mSelection.start + double(mKept) / mEncoder->sample_rate);
        }
    }
    // A null frame puts the encoder into draining mode; send then writes the rest until EOF.
    send(nullptr);
}
