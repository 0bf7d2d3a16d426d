#pragma once

#include <QColor>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

// Clips for the play control's tests, made by the ffmpeg command from its generated sources.

// Runs ffmpeg with `arguments` (inputs, codecs, output). False and `error` set on failure.
inline bool runFfmpeg(const QStringList& arguments, QString* error)
{
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) {
        *error = QStringLiteral("the ffmpeg command is not installed");
        return false;
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(ffmpeg, QStringList{QStringLiteral("-hide_banner"), QStringLiteral("-nostdin"),
                                      QStringLiteral("-loglevel"), QStringLiteral("error"),
                                      QStringLiteral("-y")} +
                              arguments);
    if (!process.waitForFinished(180000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        *error = QStringLiteral("ffmpeg failed: ") + QString::fromLocal8Bit(process.readAll());
        return false;
    }
    return true;
}

// The moving test pattern at 25 frames a second with a 440 Hz tone, MPEG-4 video and PCM sound
// in Matroska, a key frame every second.
inline bool makeTestPatternClip(const QString& path, const QString& size, int seconds,
                                QString* error)
{
    const QString length = QString::number(seconds);
    return runFfmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                      QStringLiteral("testsrc=size=%1:rate=25:duration=%2").arg(size, length),
                      QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                      QStringLiteral("sine=frequency=440:duration=%1").arg(length),
                      QStringLiteral("-c:v"), QStringLiteral("mpeg4"), QStringLiteral("-q:v"),
                      QStringLiteral("3"), QStringLiteral("-g"), QStringLiteral("25"),
                      QStringLiteral("-c:a"), QStringLiteral("pcm_s16le"), path},
                     error);
}

// Colour blocks: 320 x 240, 25 frames a second, 2 seconds. For the first second its quarters
// are solid red (top left), green (top right), blue (bottom left) and white (bottom right);
// from 1 s on the whole picture is yellow.
struct ColourBlocks {
    static constexpr int Width = 320;
    static constexpr int Height = 240;
    static QColor topLeft() { return QColor(255, 0, 0); }
    static QColor topRight() { return QColor(0, 255, 0); }
    static QColor bottomLeft() { return QColor(0, 0, 255); }
    static QColor bottomRight() { return QColor(255, 255, 255); }
    static QColor later() { return QColor(255, 255, 0); }
};

inline bool makeColourBlocksClip(const QString& path, QString* error)
{
    const QString filter =
        QStringLiteral("color=c=black:s=320x240:r=25:d=2,"
                       "drawbox=x=0:y=0:w=160:h=120:color=0xFF0000:t=fill,"
                       "drawbox=x=160:y=0:w=160:h=120:color=0x00FF00:t=fill,"
                       "drawbox=x=0:y=120:w=160:h=120:color=0x0000FF:t=fill,"
                       "drawbox=x=160:y=120:w=160:h=120:color=0xFFFFFF:t=fill,"
                       "drawbox=x=0:y=0:w=320:h=240:color=0xFFFF00:t=fill:enable='gte(t,1)'");
    return runFfmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), filter,
                      QStringLiteral("-c:v"), QStringLiteral("mpeg4"), QStringLiteral("-q:v"),
                      QStringLiteral("2"), QStringLiteral("-g"), QStringLiteral("25"), path},
                     error);
}

// Whether two colours differ by at most `tolerance` in each channel (video is stored as YUV
// with half-resolution colour, so solid colours come back close, not exact).
inline bool colourNear(const QColor& actual, const QColor& expected, int tolerance = 40)
{
    return qAbs(actual.red() - expected.red()) <= tolerance &&
           qAbs(actual.green() - expected.green()) <= tolerance &&
           qAbs(actual.blue() - expected.blue()) <= tolerance;
}
