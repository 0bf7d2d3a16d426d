#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

#include <cstdint>

// The layout of one frame of scanner data, as a scanner interface describes it before sending:
// rows of `bytesPerLine` bytes, each holding `pixelsPerLine` pixels of `depth` bits per sample,
// samples packed from the most significant bit.
struct TScanFrame {
    enum class Kind {
        Gray,  // one sample per pixel; with depth 1 a set bit is black
        Rgb,   // red, green and blue samples interleaved; with depth 1 a set bit is full intensity
        Red,   // one colour channel of a picture sent in three frames
        Green, //
        Blue,  //
    };
    Kind kind = Kind::Gray;
    int depth = 8;        // 1, 8 or 16 bits per sample (16-bit samples in the machine's order)
    int bytesPerLine = 0; // may hold padding after the pixels
    int pixelsPerLine = 0;
    int lines = -1; // -1 when unknown until the data ends (a hand scanner)
    bool last = true;
};

// Puts the frames of one scan together into a picture with 8 bits per sample, as the data comes
// in. A picture sent in red, green and blue frames becomes one colour picture; 16-bit samples
// keep their high byte; 1-bit samples become 0 or 255.
//
// Order of calls: for each frame beginFrame(), append() as often as data comes, endFrame(); then
// take(). Each returns false with a readable reason (in `*error`, when given) when the data
// cannot be used; the builder is then spent. Not thread-safe; one builder per scan.
class TScanImageBuilder
{
public:
    // The most scanner data one picture may hold (all frames together), unless told otherwise.
    static constexpr std::int64_t kMaximumBytes = std::int64_t(1) << 30;

    explicit TScanImageBuilder(std::int64_t maximumBytes = kMaximumBytes)
        : mMaximumBytes(maximumBytes)
    {
    }

    bool beginFrame(const TScanFrame& frame, QString* error = nullptr);
    bool append(const char* data, std::int64_t size, QString* error = nullptr);
    bool endFrame(QString* error = nullptr);
    // The picture of every frame ended so far, or a null picture with the reason.
    QImage take(QString* error = nullptr);

    // Bytes the whole scan is expected to bring, or -1 while that is unknown (a hand scanner,
    // or before the first frame). Grows to three frames for a picture sent in colour frames.
    std::int64_t expectedBytes() const { return mExpectedBytes; }
    // Bytes received so far, all frames together.
    std::int64_t receivedBytes() const { return mReceivedBytes; }

private:
    struct Frame {
        TScanFrame layout;
        QByteArray data;
    };
    bool fail(QString* error, const QString& reason);
    int rowsOf(const Frame& frame) const;
    QImage grayPicture(const Frame& frame, int rows) const;
    QImage rgbPicture(const Frame& frame, int rows) const;
    QImage planesPicture(int rows) const;

    std::int64_t mMaximumBytes;
    QList<Frame> mFrames;
    bool mInFrame = false;
    bool mFailed = false;
    std::int64_t mExpectedBytes = -1;
    std::int64_t mReceivedBytes = 0;
};
