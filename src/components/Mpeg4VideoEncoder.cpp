/*
 * Encodes the decoded pictures of the selection as MPEG-4 into a stream added to the muxer.
 * encode() decides whether a picture lies in the selection and which frame slot it takes.
 * prepared() then hands the picture on unchanged or converts it to the encoder's size and format.
 * send() pushes it through the encoder and writes every packet that comes out. flush() drains the
 * encoder once at the end.
 */
#include "components/Mpeg4VideoEncoder.h"

#include "components/SafeFileMuxer.h"

extern "C" {
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>

namespace
{

// MPEG-4 quantiser: 2 is near lossless, 31 the coarsest; 4 keeps detail at a moderate size.
constexpr int kQuantiser = 4;

} // namespace

Mpeg4VideoEncoder::Mpeg4VideoEncoder(const AVCodecContext& decoder, AVRational frameRate,
                                     const MediaSelection& selection, SafeFileMuxer& muxer)
    : mSelection(selection), mMuxer(muxer), mFrameSeconds(av_q2d(av_inv_q(frameRate)))
{
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!codec)
        throw MediaError(QStringLiteral("This FFmpeg has no MPEG-4 encoder"));
    if (decoder.width < 2 || decoder.height < 2)
        throw MediaError(QStringLiteral("The video has no picture size"));
    mEncoder = newCodecContext(codec);
    // Example: a 721x405 source encodes as 720x404, since YUV 4:2:0 halves the colour planes in
    // both directions.
    mEncoder->width = decoder.width & ~1;
    mEncoder->height = decoder.height & ~1;
    mEncoder->pix_fmt = AV_PIX_FMT_YUV420P;
    mEncoder->sample_aspect_ratio = decoder.sample_aspect_ratio;
    mEncoder->framerate = frameRate;
    // With a time base one frame long, a picture's pts is simply its slot number.
    mEncoder->time_base = av_inv_q(frameRate);
    // QSCALE together with global_quality fixes the quantiser instead of aiming at a bit rate.
    mEncoder->flags |= AV_CODEC_FLAG_QSCALE;
    mEncoder->global_quality = FF_QP2LAMBDA * kQuantiser;
    mEncoder->codec_tag = MKTAG('X', 'V', 'I', 'D');
    mEncoder->thread_count = 0;
    // When the muxer asks for it, the encoder puts its codec headers in extradata rather than in
    // the stream.
    if (muxer.wantsGlobalHeaders())
        mEncoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    checkFfmpeg(avcodec_open2(mEncoder.get(), codec, nullptr),
                QStringLiteral("Cannot open the MPEG-4 encoder"));
    mStream = muxer.addStream(*mEncoder);

    // Converted pictures go into this frame, whose buffer is allocated once at the encoder's size.
    mConverted->format = AV_PIX_FMT_YUV420P;
    mConverted->width = mEncoder->width;
    mConverted->height = mEncoder->height;
    checkFfmpeg(av_frame_get_buffer(mConverted.get(), 0), QStringLiteral("Out of memory"));
}

Mpeg4VideoEncoder::~Mpeg4VideoEncoder()
{
    sws_freeContext(mScaler);
}

void Mpeg4VideoEncoder::encode(AVFrame& frame, double time)
{
    const double halfFrame = mFrameSeconds / 2;
    // Half a frame of tolerance applies. Example: at 25 frames a second, a picture at 9.99 s still
    // counts for a start of 10 s, since 9.99 ≥ 10 − 0.02.
    if (mDone || time < mSelection.start - halfFrame)
        return;
    // Reaching the end marks the encoder done, and that stops the track from decoding any further.
    if (mSelection.hasEnd() && time >= mSelection.end - halfFrame) {
        mDone = true;
        return;
    }
    // The first kept picture takes slot 0 whatever its time; later pictures round to the nearest
    // slot. Example: at 25 frames a second with a start of 10 s, 10.13 s gives llround(3.25) = 3.
    const int64_t slot =
        mLastSlot < 0 ? 0 : std::llround((time - mSelection.start) / mFrameSeconds);
    // A slot already filled drops this picture, and slots that no picture reaches stay empty.
    if (slot <= mLastSlot)
        return;
    mLastSlot = slot;

    AVFrame* picture = prepared(frame);
    picture->pts = slot;
    // Let the encoder choose frame types and use our quality, not the decoder's.
    picture->pict_type = AV_PICTURE_TYPE_NONE;
    picture->quality = mEncoder->global_quality;
    send(picture);
}

AVFrame* Mpeg4VideoEncoder::prepared(const AVFrame& picture)
{
    if (picture.format == AV_PIX_FMT_YUV420P && picture.width == mEncoder->width &&
        picture.height == mEncoder->height) {
        // Referencing rather than copying reuses the decoder's buffer. The previous reference is
        // released first.
        av_frame_unref(mPassed.get());
        checkFfmpeg(av_frame_ref(mPassed.get(), &picture), QStringLiteral("Out of memory"));
        return mPassed.get();
    }
    // The scaler is reused while the source size and format stay the same; otherwise a new one
    // replaces it.
    mScaler = sws_getCachedContext(mScaler, picture.width, picture.height,
                                   AVPixelFormat(picture.format), mEncoder->width, mEncoder->height,
                                   AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (!mScaler)
        throw MediaError(
            QStringLiteral("Cannot convert pictures of the format %1")
                .arg(QString::fromUtf8(av_get_pix_fmt_name(AVPixelFormat(picture.format)))));
    // The encoder may still hold the previous picture's buffer.
    checkFfmpeg(av_frame_make_writable(mConverted.get()), QStringLiteral("Out of memory"));
    sws_scale(mScaler, picture.data, picture.linesize, 0, picture.height, mConverted->data,
              mConverted->linesize);
    mConverted->sample_aspect_ratio = picture.sample_aspect_ratio;
    return mConverted.get();
}

void Mpeg4VideoEncoder::send(AVFrame* frame)
{
    checkFfmpeg(avcodec_send_frame(mEncoder.get(), frame),
                QStringLiteral("Cannot encode the video"));
    for (;;) {
        const int result = avcodec_receive_packet(mEncoder.get(), mPacket.get());
        // EAGAIN means the encoder wants more input, and EOF follows the final drain.
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return;
        checkFfmpeg(result, QStringLiteral("Cannot encode the video"));
        mMuxer.write(mPacket.get(), *mStream, mEncoder->time_base);
    }
}

void Mpeg4VideoEncoder::flush()
{
    // A second nullptr would return AVERROR_EOF, which send() would throw, so later calls do
    // nothing.
    if (mFlushed)
        return;
    mFlushed = true;
    send(nullptr);
}
