/*
 * convertToAvi() runs AviConversion::run() and turns any exception into a ConvertOutcome. run()
 * opens the picture file and, when given, a separate sound file, then makes one TrackWriter per
 * chosen stream: a copied or re-encoded picture and PCM sound. It groups the writers by input file
 * into Feeds and seeks each feed to the selection start. pump() then keeps reading from whichever
 * feed lags furthest behind until every feed has ended. Progress is measured on the slowest
 * running feed. The muxer is finished only when at least one packet was written.
 */
#include "components/AviConversion.h"

#include "components/MediaDemuxer.h"
#include "components/MediaTracks.h"
#include "components/Mpeg4VideoEncoder.h"
#include "components/PcmAudioEncoder.h"
#include "components/SafeFileMuxer.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <vector>

namespace
{

// Video codecs that AVI players commonly know; such a stream is copied rather than re-encoded
// when the whole file is converted.
bool isAviVideoCodec(AVCodecID codec)
{
    return codec == AV_CODEC_ID_MPEG4 || codec == AV_CODEC_ID_MSMPEG4V2 ||
           codec == AV_CODEC_ID_MSMPEG4V3 || codec == AV_CODEC_ID_MJPEG;
}

// One source file and the tracks it feeds.
struct Feed {
    MediaDemuxer* input = nullptr;
    std::vector<TrackWriter*> tracks;
    double position = 0; // seconds reached
    bool ended = false;

    // Gives null for streams this feed writes no track for; pump() drops their packets.
    TrackWriter* trackOf(int streamIndex) const
    {
        for (TrackWriter* track : tracks)
            if (track->source().index == streamIndex)
                return track;
        return nullptr;
    }
    bool tracksDone() const
    {
        return std::all_of(tracks.begin(), tracks.end(),
                           [](const TrackWriter* track) { return track->done(); });
    }
    void end()
    {
        ended = true;
        for (TrackWriter* track : tracks)
            track->finish();
    }
};

// Holds the job, the stop flag and the progress callback by reference, so they must outlive the
// object; convertToAvi() uses a temporary that lasts one full expression.
class AviConversion
{
public:
    AviConversion(const ConvertJob& job, const std::atomic<bool>& stop,
                  const ConvertProgress& progress)
        : mJob(job), mStop(stop), mProgress(progress)
    {
    }

    void run();

private:
    std::unique_ptr<TrackWriter> videoTrack(const MediaDemuxer& input, const AVStream& stream);
    std::unique_ptr<TrackWriter> audioTrack(const MediaDemuxer& input, const AVStream& stream);
    void pump(std::vector<Feed>& feeds);
    void reportProgress(const std::vector<Feed>& feeds);

    const ConvertJob& mJob;
    const std::atomic<bool>& mStop;
    const ConvertProgress& mProgress;
    // The job's selection, possibly with its end set to the picture's length.
    MediaSelection mSelection;
    std::unique_ptr<SafeFileMuxer> mMuxer;
    double mProgressEnd = 0; // seconds at which the work is complete, 0 when unknown
    // Starts below 0, so the first 0% report goes out.
    int mPercent = -1;
};

void AviConversion::run()
{
    MediaDemuxer source(mJob.source, &mStop);
    std::optional<MediaDemuxer> soundFile;
    if (!mJob.audioSource.isEmpty())
        soundFile.emplace(mJob.audioSource, &mStop);
    // Without a sound file, the sound stream is read from the picture file itself.
    MediaDemuxer& soundInput = soundFile ? *soundFile : source;
    const AVStream* video = source.videoStream();
    const AVStream* audio = soundInput.audioStream();
    // With a sound file, both picture and sound are required; without one, either alone is enough.
    if (soundFile && !audio)
        throw MediaError(QStringLiteral("There is no sound in ") + soundFile->path());
    if (soundFile && !video)
        throw MediaError(QStringLiteral("There is no video in ") + source.path());
    if (!video && !audio)
        throw MediaError(QStringLiteral("There is neither video nor sound in ") + source.path());

    mSelection = mJob.selection;
    // Sound from another file lasts as long as the picture.
    if (soundFile && !mSelection.hasEnd() && source.duration() > mSelection.start)
        mSelection.end = source.duration();
    mProgressEnd = mSelection.hasEnd() ? mSelection.end : source.duration();

    mMuxer = std::make_unique<SafeFileMuxer>(mJob.target, "avi");
    std::vector<std::unique_ptr<TrackWriter>> tracks;
    // The first feed is always the picture file. A second feed exists only for a separate sound
    // file; otherwise the sound track joins feeds[0] through feeds.back().
    std::vector<Feed> feeds(1);
    feeds[0].input = &source;
    if (video) {
        // `tracks` owns the writers, and the feeds keep raw pointers into it. Both live until
        // run() returns, so the pointers stay valid through pump().
        tracks.push_back(videoTrack(source, *video));
        feeds[0].tracks.push_back(tracks.back().get());
    }
    if (audio) {
        tracks.push_back(audioTrack(soundInput, *audio));
        if (soundFile) {
            feeds.push_back(Feed{});
            feeds.back().input = &*soundFile;
        }
        feeds.back().tracks.push_back(tracks.back().get());
    }
    mMuxer->start();
    for (Feed& feed : feeds)
        feed.input->seek(mSelection.start);

    pump(feeds);
    // An empty selection ends in an error, and finish() is not reached.
    if (mMuxer->packetCount() == 0)
        throw MediaError(QStringLiteral("The selection holds no picture or sound"));
    mMuxer->finish();
}

std::unique_ptr<TrackWriter> AviConversion::videoTrack(const MediaDemuxer& input,
                                                       const AVStream& stream)
{
    // Judged on the selection asked for, not the one cut to the picture's length.
    if (mJob.selection.isWholeFile() && isAviVideoCodec(stream.codecpar->codec_id))
        return std::make_unique<CopiedVideoTrack>(input, stream, *mMuxer);
    auto decoder = std::make_unique<MediaDecoder>(stream);
    auto encoder = std::make_unique<Mpeg4VideoEncoder>(decoder->context(), input.frameRate(stream),
                                                       mSelection, *mMuxer);
    return std::make_unique<TranscodingTrack>(input, stream, std::move(decoder),
                                              std::move(encoder));
}

std::unique_ptr<TrackWriter> AviConversion::audioTrack(const MediaDemuxer& input,
                                                       const AVStream& stream)
{
    // Sound is always decoded and re-encoded as PCM, never copied.
    auto decoder = std::make_unique<MediaDecoder>(stream);
    auto encoder = std::make_unique<PcmAudioEncoder>(decoder->context(), mSelection, *mMuxer);
    return std::make_unique<TranscodingTrack>(input, stream, std::move(decoder),
                                              std::move(encoder));
}

// Reads the feeds in step (always the one that is furthest behind), so that the muxer gets
// picture and sound interleaved even when they come from two files.
void AviConversion::pump(std::vector<Feed>& feeds)
{
    PacketPtr packet = newPacket();
    for (;;) {
        Feed* feed = nullptr;
        // Picks the running feed with the smallest position; ties keep the earlier feed. With
        // picture at 4.0 s and sound at 3.5 s, the sound file is read next.
        for (Feed& candidate : feeds)
            if (!candidate.ended && (!feed || candidate.position < feed->position))
                feed = &candidate;
        if (!feed)
            return;
        // Checked once per packet, so a stop takes effect within one read.
        if (mStop)
            throw MediaError(stoppedConversionText());
        // The input is exhausted: its tracks are finished and the loop turns to the other feed.
        if (!feed->input->read(packet.get())) {
            feed->end();
            continue;
        }
        // Packets for a track that is already done are skipped but still released below.
        if (TrackWriter* track = feed->trackOf(packet->stream_index); track && !track->done()) {
            // The position only moves forward, and packets without a DTS leave it as it is.
            if (packet->dts != AV_NOPTS_VALUE)
                feed->position =
                    std::max(feed->position, feed->input->secondsOf(packet->dts, track->source()));
            track->write(*packet);
        }
        // The packet is released so the same packet object can take the next read.
        av_packet_unref(packet.get());
        // A feed ends as soon as all its tracks are done, even if its file has more packets.
        if (feed->tracksDone())
            feed->end();
        reportProgress(feeds);
    }
}

void AviConversion::reportProgress(const std::vector<Feed>& feeds)
{
    // Nothing is reported without a callback or when the end is unknown or not after the start.
    if (!mProgress || mProgressEnd <= mSelection.start)
        return;
    // If every feed has ended, reached stays at the largest double, and the clamp below turns that
    // into 99.
    double reached = std::numeric_limits<double>::max();
    for (const Feed& feed : feeds)
        if (!feed.ended)
            reached = std::min(reached, feed.position);
    const double share = (reached - mSelection.start) / (mProgressEnd - mSelection.start);
    // With a start of 10 s, an end of 60 s and 35 s reached, share is 0.5 and 50 is sent. The
    // clamp keeps reports at 99 or below.
    const int percent = int(std::clamp(share, 0.0, 0.99) * 100);
    if (percent > mPercent) {
        mPercent = percent;
        mProgress(percent);
    }
}

} // namespace

QString stoppedConversionText()
{
    return QStringLiteral("The conversion was stopped.");
}

ConvertOutcome convertToAvi(const ConvertJob& job, const std::atomic<bool>& stop,
                            const ConvertProgress& progress)
{
    ConvertOutcome outcome;
    try {
        AviConversion(job, stop, progress).run();
        outcome.ok = true;
    } catch (const MediaError& error) {
        // Once stop is set, any MediaError that ended the work is reported with the stopped text.
        outcome.error = stop ? stoppedConversionText() : error.message();
    } catch (const std::bad_alloc&) {
        // std::bad_alloc derives from std::exception, so its handler must come first to be
        // reached.
        outcome.error = QStringLiteral("Out of memory");
    } catch (const std::exception& error) {
        outcome.error = QString::fromUtf8(error.what());
    }
    return outcome;
}
