// The convert control against real clips made by the ffmpeg program and read back with
// libavformat and libavcodec.

#include "components/MediaError.h"
#include "components/TltmmConvertCtrl.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <memory>

namespace
{

// Two minutes in milliseconds, used both for making each clip and for waiting on each conversion.
constexpr int kConversionTimeout = 120000;

// What a written file holds, as libavformat and libavcodec see it.
struct FileFacts {
    QString error; // empty when the file opened
    QString format;
    AVCodecID video = AV_CODEC_ID_NONE;
    AVCodecID audio = AV_CODEC_ID_NONE;
    // The stream's four-character codec tag, compared against MKTAG values.
    uint32_t videoTag = 0;
    // Pictures the decoder returned, including those drained after the last packet.
    int decodedPictures = 0;
    double videoSeconds = 0; // frame slots times the frame time
    double audioSeconds = 0; // samples over the sample rate
    int sampleRate = 0;
};

// Opens the file, records the format name and the best video and audio streams, then reads every
// packet. Video packets go through a decoder to count pictures and push out the video end; audio
// packets only add their size. If the file cannot be opened, only error is set.
FileFacts factsOf(const QString& path)
{
    FileFacts facts;
    AVFormatContext* context = nullptr;
    if (avformat_open_input(&context, QFile::encodeName(path).constData(), nullptr, nullptr) < 0 ||
        avformat_find_stream_info(context, nullptr) < 0) {
        // The closer below is made only after both calls succeed, so a failure must close the
        // context here.
        avformat_close_input(&context);
        facts.error = QStringLiteral("cannot open");
        return facts;
    }
    // The deleter takes its own copy of the pointer because avformat_close_input needs the
    // pointer's address.
    std::unique_ptr<AVFormatContext, void (*)(AVFormatContext*)> closer(
        context, [](AVFormatContext* c) { avformat_close_input(&c); });
    facts.format = QString::fromUtf8(context->iformat->name);
    const int videoIndex = av_find_best_stream(context, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const int audioIndex = av_find_best_stream(context, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    AVCodecContext* decoder = nullptr;
    if (videoIndex >= 0) {
        const AVCodecParameters* video = context->streams[videoIndex]->codecpar;
        facts.video = video->codec_id;
        facts.videoTag = video->codec_tag;
        // The decoder exists only when there is a video stream; audio is measured from packet
        // sizes, never decoded.
        decoder = avcodec_alloc_context3(avcodec_find_decoder(video->codec_id));
        avcodec_parameters_to_context(decoder, video);
        avcodec_open2(decoder, nullptr, nullptr);
    }
    if (audioIndex >= 0) {
        facts.audio = context->streams[audioIndex]->codecpar->codec_id;
        facts.sampleRate = context->streams[audioIndex]->codecpar->sample_rate;
    }
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    int64_t videoEnd = 0;
    int64_t audioBytes = 0;
    while (av_read_frame(context, packet) >= 0) {
        if (packet->stream_index == videoIndex) {
            // A packet with no duration still counts one tick. For example, 125 packets at pts 0
            // to 124 in a 1/25 time base end at 125, which is 5 seconds.
            videoEnd = std::max(videoEnd, packet->pts + std::max<int64_t>(packet->duration, 1));
            if (avcodec_send_packet(decoder, packet) >= 0)
                while (avcodec_receive_frame(decoder, frame) >= 0)
                    ++facts.decodedPictures;
        } else if (packet->stream_index == audioIndex) {
            audioBytes += packet->size;
        }
        // Unreferenced each time so that the same packet can be filled by the next read.
        av_packet_unref(packet);
    }
    if (decoder) {
        // A null packet makes the decoder give up the pictures it still holds back.
        avcodec_send_packet(decoder, nullptr);
        while (avcodec_receive_frame(decoder, frame) >= 0)
            ++facts.decodedPictures;
        facts.videoSeconds = double(videoEnd) * av_q2d(context->streams[videoIndex]->time_base);
    }
    if (audioIndex >= 0) {
        const AVCodecParameters* audio = context->streams[audioIndex]->codecpar;
        // Holds for PCM, where block_align is the bytes of one sample across all channels: 176400
        // bytes with block_align 2 at 44100 Hz are 2 seconds.
        facts.audioSeconds = double(audioBytes) / audio->block_align / audio->sample_rate;
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&decoder);
    return facts;
}

QStringList entriesOf(const QString& folder)
{
    // Hidden entries count too, so a temporary file left in the target folder would show.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

class TestConvertCtrl : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void convertsToAvi_data();
    void convertsToAvi();
    void replacesTheSound_data();
    void replacesTheSound();
    void reportsProgressAndRefusesASecondStart();
    void stopLeavesNoPartialTarget_data();
    void stopLeavesNoPartialTarget();
    void unreadableSourceFails_data();
    void unreadableSourceFails();
    void refusesToStart_data();
    void refusesToStart();

private:
    void makeClip(const QString& name, const QStringList& arguments);
    QString clip(const QString& name) const { return mClips.filePath(name); }
    // Runs a conversion to its end and returns finished()'s arguments.
    std::pair<bool, QString> convert(TltmmConvertCtrl& control);

    // Clips made once in initTestCase and shared by every test.
    QTemporaryDir mClips;
    std::unique_ptr<QTemporaryDir> mOut; // a fresh target folder for each test
};

// The clip's path goes last, as ffmpeg's output; the options before it make ffmpeg print only
// errors, overwrite without asking and leave standard input alone.
void TestConvertCtrl::makeClip(const QString& name, const QStringList& arguments)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 QStringList{QStringLiteral("-nostdin"), QStringLiteral("-v"),
                             QStringLiteral("error"), QStringLiteral("-y")}
                     << arguments << clip(name));
    QVERIFY2(ffmpeg.waitForFinished(kConversionTimeout), qPrintable(name));
    // On failure the message is ffmpeg's own error output.
    QVERIFY2(ffmpeg.exitStatus() == QProcess::NormalExit && ffmpeg.exitCode() == 0,
             ffmpeg.readAllStandardError().constData());
}

void TestConvertCtrl::initTestCase()
{
    // Without the ffmpeg program no clip can be made, so the whole test case is skipped.
    QVERIFY(mClips.isValid());
    if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty())
        QSKIP("the ffmpeg program makes the test clips");
    const QString picture = QStringLiteral("testsrc=size=320x240:rate=25");
    // H.264 and AAC: a source that is always re-encoded.
    makeClip(QStringLiteral("clip.mp4"),
             {"-f", "lavfi", "-i", picture, "-f", "lavfi", "-i", "sine=frequency=440", "-t", "5",
              "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac"});
    // MPEG-4 Part 2 without sound: copied whole into AVI.
    makeClip(QStringLiteral("silent.avi"),
             {"-f", "lavfi", "-i", picture, "-t", "5", "-c:v", "mpeg4", "-q:v", "5"});
    // 8 seconds at 22050 Hz: longer than any picture it dubs, and at a rate that shows whose sound
    // a target carries.
    makeClip(QStringLiteral("tone.wav"),
             {"-f", "lavfi", "-i", "sine=frequency=880:sample_rate=22050", "-t", "8"});
    // Long enough for a conversion still to be running when the test acts on it.
    makeClip(QStringLiteral("long.mp4"),
             {"-f", "lavfi", "-i", "testsrc=size=640x360:rate=25", "-f", "lavfi", "-i",
              "sine=frequency=440", "-t", "30", "-c:v", "libx264", "-preset", "ultrafast",
              "-pix_fmt", "yuv420p", "-c:a", "aac"});

    QFile corrupt(clip(QStringLiteral("corrupt.avi")));
    QVERIFY(corrupt.open(QIODevice::WriteOnly));
    // The size 16 is passed because the literal holds zero bytes, which would end it early as a C
    // string; generated bytes follow, and the tests expect the file not to convert.
    QByteArray bytes("RIFF\x10\x00\x00\x00"
                     "AVI LIST",
                     16);
    for (int i = 0; i < 20000; ++i)
        bytes.append(char((i * 7919) % 251));
    corrupt.write(bytes);
    corrupt.close();
    // A file of zero bytes.
    QFile empty(clip(QStringLiteral("empty.avi")));
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    // Lists that would make FFmpeg open other files (which it could read without our guard).
    makeClip(QStringLiteral("clip.ts"), {"-i", clip(QStringLiteral("clip.mp4")), "-c", "copy"});
    QFile playlist(clip(QStringLiteral("list.m3u8")));
    QVERIFY(playlist.open(QIODevice::WriteOnly));
    // The playlist names clip.ts by a relative path, so opening it would make FFmpeg read that
    // file from the clip folder.
    playlist.write("#EXTM3U\n#EXT-X-TARGETDURATION:5\n#EXTINF:5,\nclip.ts\n#EXT-X-ENDLIST\n");
    playlist.close();
    QFile concat(clip(QStringLiteral("list.ffconcat")));
    QVERIFY(concat.open(QIODevice::WriteOnly));
    // The concatenation list names clip.mp4 the same way.
    concat.write("ffconcat version 1.0\nfile 'clip.mp4'\n");
    concat.close();
}

void TestConvertCtrl::init()
{
    // A new folder for each test, so each starts with an empty target folder; replacing the
    // pointer removes the previous one.
    mOut = std::make_unique<QTemporaryDir>();
    QVERIFY(mOut->isValid());
}

std::pair<bool, QString> TestConvertCtrl::convert(TltmmConvertCtrl& control)
{
    // Made before the start so that no emission is missed.
    QSignalSpy finished(&control, &TltmmConvertCtrl::finished);
    control.startConvert();
    if (!finished.wait(kConversionTimeout))
        return {false, QStringLiteral("no finished() signal")};
    // Exactly one finished() per conversion; its arguments are success and a message.
    if (finished.count() != 1)
        return {false, QStringLiteral("finished() came %1 times").arg(finished.count())};
    return {finished.at(0).at(0).toBool(), finished.at(0).at(1).toString()};
}

void TestConvertCtrl::convertsToAvi_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<bool>("withSound");
    QTest::addColumn<bool>("copied"); // the source's MPEG-4 stream kept as it is

    // Expected seconds follow the selection: 0/0 or an end before the start means the whole 5 s,
    // an end past the file stops at 5 s (4 to 5 is 1 s), and a start before 0 begins at 0.
    QTest::newRow("2 s selection") << "clip.mp4" << 1.0 << 3.0 << 2.0 << true << false;
    // 0.51 to 2.53 is 2.02 s, within the 0.05 s tolerance of 2.0.
    QTest::newRow("selection off a frame boundary")
        << "clip.mp4" << 0.51 << 2.53 << 2.0 << true << false;
    QTest::newRow("0/0 is the whole file") << "clip.mp4" << 0.0 << 0.0 << 5.0 << true << false;
    QTest::newRow("end before start is the whole file")
        << "clip.mp4" << 3.0 << 1.0 << 5.0 << true << false;
    QTest::newRow("end past the file") << "clip.mp4" << 4.0 << 60.0 << 1.0 << true << false;
    QTest::newRow("start before 0") << "clip.mp4" << -1.0 << 2.0 << 2.0 << true << false;
    // Only the whole silent MPEG-4 clip is copied; a selection of it is re-encoded.
    QTest::newRow("no sound, whole file") << "silent.avi" << 0.0 << 0.0 << 5.0 << false << true;
    QTest::newRow("no sound, selection") << "silent.avi" << 2.0 << 4.0 << 2.0 << false << false;
}

void TestConvertCtrl::convertsToAvi()
{
    QFETCH(QString, source);
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(double, seconds);
    QFETCH(bool, withSound);
    QFETCH(bool, copied);

    TltmmConvertCtrl control;
    // AVI is the target format when none is set.
    QCOMPARE(control.targetFormat(), int(TltmmConvertCtrl::Avi));
    const QString target = mOut->filePath(QStringLiteral("saved.avi"));
    control.setSourcefile(clip(source));
    control.setTargetFile(target);
    control.setSelectionStart(start);
    control.setSelectionEnd(end);
    const auto [ok, error] = convert(control);
    QVERIFY2(ok, qPrintable(error));
    QVERIFY(!control.isConverting());
    // Only the target is left in the folder, with no temporary file beside it.
    QCOMPARE(entriesOf(mOut->path()), QStringList{QStringLiteral("saved.avi")});

    const FileFacts facts = factsOf(target);
    QVERIFY2(facts.error.isEmpty(), qPrintable(facts.error));
    QCOMPARE(facts.format, QStringLiteral("avi"));
    QCOMPARE(facts.video, AV_CODEC_ID_MPEG4);
    // Our encoder tags XVID; the ffmpeg program tagged the source FMP4.
    QCOMPARE(facts.videoTag, copied ? MKTAG('F', 'M', 'P', '4') : MKTAG('X', 'V', 'I', 'D'));
    // Seconds to frames at 25 a second, rounded: 2.0 s is 50 frames, and one frame either way is
    // allowed.
    const int frames = int(seconds * 25 + 0.5);
    QVERIFY2(qAbs(facts.decodedPictures - frames) <= 1,
             qPrintable(QString::number(facts.decodedPictures)));
    QVERIFY2(qAbs(facts.videoSeconds - seconds) <= 0.05,
             qPrintable(QString::number(facts.videoSeconds)));
    if (withSound) {
        QCOMPARE(facts.audio, AV_CODEC_ID_PCM_S16LE);
        // With its own sound the target carries 16-bit PCM at 44100 Hz.
        QCOMPARE(facts.sampleRate, 44100);
        QVERIFY2(qAbs(facts.audioSeconds - seconds) <= 0.05,
                 qPrintable(QString::number(facts.audioSeconds)));
    } else {
        QCOMPARE(facts.audio, AV_CODEC_ID_NONE);
    }
}

void TestConvertCtrl::replacesTheSound_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::addColumn<double>("seconds");

    // The tone lasts 8 s: only the picture's length of it is used.
    QTest::newRow("whole silent video") << "silent.avi" << 0.0 << 0.0 << 5.0;
    QTest::newRow("selection of a video with sound") << "clip.mp4" << 1.0 << 3.0 << 2.0;
}

void TestConvertCtrl::replacesTheSound()
{
    QFETCH(QString, source);
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(double, seconds);

    TltmmConvertCtrl control;
    const QString target = mOut->filePath(QStringLiteral("dubbed.avi"));
    control.setSourcefile(clip(source));
    // The tone takes the place of any sound the source has.
    control.setAudioSource(clip(QStringLiteral("tone.wav")));
    control.setTargetFile(target);
    control.setSelectionStart(start);
    control.setSelectionEnd(end);
    const auto [ok, error] = convert(control);
    QVERIFY2(ok, qPrintable(error));

    const FileFacts facts = factsOf(target);
    QVERIFY2(facts.error.isEmpty(), qPrintable(facts.error));
    QCOMPARE(facts.video, AV_CODEC_ID_MPEG4);
    QCOMPARE(facts.audio, AV_CODEC_ID_PCM_S16LE);
    QCOMPARE(facts.sampleRate, 22050); // the tone's, not the clip's 44100
    QVERIFY2(qAbs(facts.videoSeconds - seconds) <= 0.05,
             qPrintable(QString::number(facts.videoSeconds)));
    // The sound is cut to the picture: 8 s of tone under a 5 s video gives 5 s.
    QVERIFY2(qAbs(facts.audioSeconds - seconds) <= 0.05,
             qPrintable(QString::number(facts.audioSeconds)));
}

void TestConvertCtrl::reportsProgressAndRefusesASecondStart()
{
    TltmmConvertCtrl control;
    control.setSourcefile(clip(QStringLiteral("long.mp4")));
    control.setTargetFile(mOut->filePath(QStringLiteral("long.avi")));
    QSignalSpy progress(&control, &TltmmConvertCtrl::progress);
    QSignalSpy finished(&control, &TltmmConvertCtrl::finished);
    control.startConvert();
    // startConvert returns while the conversion is still running.
    QVERIFY(control.isConverting());
    // A second start while one runs throws MediaError and must not end the first, which still
    // finishes with success.
    QVERIFY_THROWS_EXCEPTION(MediaError, control.startConvert());
    QVERIFY(finished.wait(kConversionTimeout));
    QCOMPARE(finished.count(), 1);
    QVERIFY2(finished.at(0).at(0).toBool(), qPrintable(finished.at(0).at(1).toString()));

    QList<int> values;
    for (const QList<QVariant>& signal : std::as_const(progress))
        values.append(signal.at(0).toInt());
    QVERIFY(!values.isEmpty());
    QCOMPARE(values.last(), 100);
    // Progress never goes back, ends at 100 and passes at least one value strictly between 0 and
    // 100.
    QVERIFY(std::is_sorted(values.begin(), values.end()));
    QVERIFY2(std::any_of(values.begin(), values.end(), [](int v) { return v > 0 && v < 100; }),
             "no progress between start and end");
}

void TestConvertCtrl::stopLeavesNoPartialTarget_data()
{
    QTest::addColumn<bool>("earlierTarget");
    QTest::newRow("new target") << false;
    QTest::newRow("earlier file of that name") << true;
}

void TestConvertCtrl::stopLeavesNoPartialTarget()
{
    QFETCH(bool, earlierTarget);
    const QString target = mOut->filePath(QStringLiteral("stopped.avi"));
    const QByteArray earlier("an earlier file");
    if (earlierTarget) {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(earlier);
    }
    // Listed after any earlier file is written, so the list includes it.
    const QStringList before = entriesOf(mOut->path());

    TltmmConvertCtrl control;
    control.setSourcefile(clip(QStringLiteral("long.mp4")));
    control.setTargetFile(target);
    QSignalSpy progress(&control, &TltmmConvertCtrl::progress);
    QSignalSpy finished(&control, &TltmmConvertCtrl::finished);
    control.startConvert();
    // Stop once part of the target has been written.
    QTRY_VERIFY_WITH_TIMEOUT(!progress.isEmpty() && progress.last().at(0).toInt() >= 1,
                             kConversionTimeout);
    QVERIFY(control.isConverting());
    // stopConvert finishes at once: right after it the control is idle and finished() has come
    // once, with failure and a message.
    control.stopConvert();

    QVERIFY(!control.isConverting());
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    QVERIFY(!finished.at(0).at(1).toString().isEmpty());
    // No partial target or temporary file remains, and an earlier file of the target's name keeps
    // its content.
    QCOMPARE(entriesOf(mOut->path()), before);
    if (earlierTarget) {
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), earlier);
    }
    // Nothing more arrives later.
    QTest::qWait(200);
    QCOMPARE(finished.count(), 1);

    // The control can be used again after a stop.
    control.setSourcefile(clip(QStringLiteral("clip.mp4")));
    const auto [ok, error] = convert(control);
    QVERIFY2(ok, qPrintable(error));
}

void TestConvertCtrl::unreadableSourceFails_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("audioSource");

    // Each of these starts but finishes with failure, because the picture or the sound cannot be
    // read, including lists that would lead FFmpeg to other files.
    QTest::newRow("corrupt") << "corrupt.avi"
                             << "";
    QTest::newRow("empty") << "empty.avi"
                           << "";
    QTest::newRow("playlist naming another file") << "list.m3u8"
                                                  << "";
    QTest::newRow("concatenation list") << "list.ffconcat"
                                        << "";
    // silent.avi as the sound source has no audio stream to take.
    QTest::newRow("sound file without sound") << "silent.avi"
                                              << "silent.avi";
    QTest::newRow("corrupt sound file") << "clip.mp4"
                                        << "corrupt.avi";
}

void TestConvertCtrl::unreadableSourceFails()
{
    QFETCH(QString, source);
    QFETCH(QString, audioSource);

    TltmmConvertCtrl control;
    control.setSourcefile(clip(source));
    if (!audioSource.isEmpty())
        control.setAudioSource(clip(audioSource));
    control.setTargetFile(mOut->filePath(QStringLiteral("never.avi")));
    const auto [ok, error] = convert(control);
    QVERIFY(!ok);
    QVERIFY(!error.isEmpty());
    QVERIFY(!control.isConverting());
    // Nothing at all is written to the target folder.
    QCOMPARE(entriesOf(mOut->path()), QStringList());
}

void TestConvertCtrl::refusesToStart_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("audioSource");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("format");

    const QString clipPath = clip(QStringLiteral("clip.mp4"));
    const QString target = QStringLiteral("out.avi");
    const int avi = TltmmConvertCtrl::Avi;
    // Each row must be refused by startConvert itself: empty or missing files, URLs or FFmpeg
    // protocol prefixes instead of plain paths, and an unknown format.
    QTest::newRow("no source") << ""
                               << "" << target << avi;
    QTest::newRow("missing source") << clip(QStringLiteral("missing.avi")) << "" << target << avi;
    QTest::newRow("http source") << "http://127.0.0.1:9/clip.mp4"
                                 << "" << target << avi;
    // A file URL is refused even though it names the existing clip.
    QTest::newRow("file URL source") << "file://" + clipPath << "" << target << avi;
    QTest::newRow("concat protocol")
        << "concat:" + clipPath + "|" + clipPath << "" << target << avi;
    QTest::newRow("subfile protocol")
        << "subfile,,start,0,end,100,,:" + clipPath << "" << target << avi;
    QTest::newRow("URL sound") << clipPath << "http://127.0.0.1:9/tone.wav" << target << avi;
    QTest::newRow("missing sound")
        << clipPath << clip(QStringLiteral("missing.wav")) << target << avi;
    QTest::newRow("no target") << clipPath << ""
                               << "" << avi;
    QTest::newRow("URL target") << clipPath << ""
                                << "ftp://127.0.0.1/out.avi" << avi;
    // 12 is not one of the control's formats.
    QTest::newRow("unknown format") << clipPath << "" << target << 12;
}

void TestConvertCtrl::refusesToStart()
{
    QFETCH(QString, source);
    QFETCH(QString, audioSource);
    QFETCH(QString, target);
    QFETCH(int, format);

    TltmmConvertCtrl control;
    control.setSourcefile(source);
    control.setAudioSource(audioSource);
    // A plain target name goes into the fresh folder; an empty name, or one with a colon as in a
    // URL, is passed as it is.
    control.setTargetFile(
        target.isEmpty() || target.contains(QLatin1Char(':')) ? target : mOut->filePath(target));
    control.setTargetFormat(format);
    QSignalSpy finished(&control, &TltmmConvertCtrl::finished);
    // Refusal is a MediaError thrown from startConvert, not a finished() with failure.
    QVERIFY_THROWS_EXCEPTION(MediaError, control.startConvert());
    QVERIFY(!control.isConverting());
    // A short wait lets any queued finished() arrive before checking that none came.
    QTest::qWait(50);
    QCOMPARE(finished.count(), 0);
    QCOMPARE(entriesOf(mOut->path()), QStringList());
}

// The tests use no widgets, so a non-GUI application is enough.
QTEST_GUILESS_MAIN(TestConvertCtrl)
#include "tst_convertctrl.moc"
