/*
 * Gathers the raw bytes of a scanned picture frame by frame and turns them into a QImage. The
 * calls must run in order: beginFrame, any number of append, endFrame, repeated per frame, then
 * take. Frame layouts are checked and the total bytes are capped at mMaximumBytes. A picture is
 * either one grey or interleaved RGB frame or three planes that take merges into RGB888. Any
 * failure sets mFailed and clears the frames, and take also sets mFailed after success, so one
 * builder yields at most one image.
 */
#include "components/ScanImageBuilder.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstring>

namespace
{

// Plane kinds each carry one colour of an RGB picture in a frame of its own.
bool isPlane(TScanFrame::Kind kind)
{
    return kind == TScanFrame::Kind::Red || kind == TScanFrame::Kind::Green ||
           kind == TScanFrame::Kind::Blue;
}

int samplesPerPixel(TScanFrame::Kind kind)
{
    return kind == TScanFrame::Kind::Rgb ? 3 : 1;
}

// Sample `index` of a row as 8 bits. A set bit of a 1-bit sample is `bitOn`.
uchar sample8(const uchar* row, std::int64_t index, int depth, uchar bitOn)
{
    switch (depth) {
    case 1: {
        // Bits are packed most significant first. Example: index 10 is bit 5 of byte 1.
        const bool set = (row[index / 8] >> (7 - index % 8)) & 1;
        // Grey passes bitOn 0, so a set bit is black (0) and a clear one white (255); colour
        // passes 255, so a set bit is full intensity.
        return set ? bitOn : uchar(255 - bitOn);
    }
    case 16: {
        quint16 value;
        // memcpy avoids a misaligned read. The value is taken in the machine's byte order and its
        // high byte kept.
        std::memcpy(&value, row + index * 2, sizeof value);
        return uchar(value >> 8);
    }
    default:
        return row[index];
    }
}

QString tr(const char* text)
{
    return QCoreApplication::translate("TScanImageBuilder", text);
}

} // namespace

bool TScanImageBuilder::fail(QString* error, const QString& reason)
{
    mFailed = true;
    mFrames.clear();
    if (error)
        *error = reason;
    return false;
}

bool TScanImageBuilder::beginFrame(const TScanFrame& frame, QString* error)
{
    // A frame begun while another is open, or after a failure, breaks the call order.
    if (mFailed || mInFrame)
        return fail(error, tr("The scanner sent its picture out of order."));
    if (frame.depth != 1 && frame.depth != 8 && frame.depth != 16)
        return fail(
            error,
            tr("The scanner sends %1 bits per sample, which cannot be read.").arg(frame.depth));
    // Example: 100 RGB pixels at 16 bits are 4800 bits, or 600 bytes, which must fit in
    // bytesPerLine; padding beyond that is allowed.
    const std::int64_t bitsPerLine =
        std::int64_t(frame.pixelsPerLine) * samplesPerPixel(frame.kind) * frame.depth;
    if (frame.pixelsPerLine <= 0 || frame.bytesPerLine <= 0 || frame.lines < -1 ||
        (bitsPerLine + 7) / 8 > frame.bytesPerLine)
        return fail(error, tr("The scanner described its picture in a way that cannot be read."));

    // A picture is one grey or colour frame, or one frame for each of red, green and blue.
    if (!mFrames.isEmpty()) {
        const TScanFrame& first = mFrames.first().layout;
        // Later frames fit only if all are planes of the same width and each colour comes once.
        bool fits = isPlane(frame.kind) && isPlane(first.kind) &&
                    frame.pixelsPerLine == first.pixelsPerLine;
        for (const Frame& earlier : std::as_const(mFrames))
            fits = fits && earlier.layout.kind != frame.kind;
        if (!fits)
            return fail(error, tr("The scanner sent frames that do not make one picture."));
    }

    // A plane frame stands for a third of the picture, so the size check counts three such frames.
    const int frameCount = isPlane(frame.kind) ? 3 : 1;
    if (frame.lines >= 0) {
        const std::int64_t bytes = std::int64_t(frame.bytesPerLine) * frame.lines;
        // Example: 1000 bytes per line times 2000 lines times 3 planes is 6000000 bytes, compared
        // with the cap before any data arrives.
        if (bytes * frameCount > mMaximumBytes)
            return fail(error, tr("The picture is too large to be scanned in one piece."));
        // The expected total comes from the first frame alone; any frame of unknown length makes
        // it unknown (-1).
        if (mFrames.isEmpty())
            mExpectedBytes = bytes * frameCount;
    } else {
        mExpectedBytes = -1;
    }
    mFrames.append(Frame{frame, {}});
    mInFrame = true;
    return true;
}

bool TScanImageBuilder::append(const char* data, std::int64_t size, QString* error)
{
    if (mFailed || !mInFrame)
        return fail(error, tr("The scanner sent its picture out of order."));
    if (size <= 0)
        return true;
    Frame& frame = mFrames.last();
    // Data past the announced lines belongs to no row.
    std::int64_t keep = size;
    if (frame.layout.lines >= 0) {
        // Example: 1000 bytes per line, 10 lines and 9500 bytes held leave room for 500, so a
        // chunk of 800 keeps 500.
        const std::int64_t room =
            std::int64_t(frame.layout.bytesPerLine) * frame.layout.lines - frame.data.size();
        keep = std::clamp<std::int64_t>(room, 0, size);
    }
    // The cap covers the bytes of all frames together, so unknown-length frames are bounded too.
    if (mReceivedBytes + keep > mMaximumBytes)
        return fail(error, tr("The picture is too large to be scanned in one piece."));
    frame.data.append(data, qsizetype(keep));
    mReceivedBytes += keep;
    return true;
}

bool TScanImageBuilder::endFrame(QString* error)
{
    if (mFailed || !mInFrame)
        return fail(error, tr("The scanner sent its picture out of order."));
    mInFrame = false;
    return true;
}

int TScanImageBuilder::rowsOf(const Frame& frame) const
{
    // Only whole rows count; a scan that ended early keeps the rows it brought.
    const std::int64_t rows = frame.data.size() / frame.layout.bytesPerLine;
    return int(frame.layout.lines >= 0 ? std::min<std::int64_t>(rows, frame.layout.lines) : rows);
}

QImage TScanImageBuilder::take(QString* error)
{
    if (mFailed || mInFrame || mFrames.isEmpty()) {
        fail(error, tr("The scanner sent no picture."));
        return {};
    }
    const TScanFrame& first = mFrames.first().layout;
    QImage picture;
    if (isPlane(first.kind)) {
        if (mFrames.size() != 3) {
            fail(error, tr("The scanner sent only part of a colour picture."));
            return {};
        }
        int rows = rowsOf(mFrames[0]);
        for (const Frame& frame : std::as_const(mFrames))
            rows = std::min(rows, rowsOf(frame));
        if (rows > 0)
            picture = planesPicture(rows);
    } else if (const int rows = rowsOf(mFrames.first()); rows > 0) {
        picture = first.kind == TScanFrame::Kind::Gray ? grayPicture(mFrames.first(), rows)
                                                       : rgbPicture(mFrames.first(), rows);
    } else {
        fail(error, tr("The scanner sent no picture."));
        return {};
    }
    if (picture.isNull()) {
        fail(error, tr("There is not enough memory for the scanned picture."));
        return {};
    }
    // Marking the builder failed after handing out the image stops it from being reused.
    mFrames.clear();
    mFailed = true;
    return picture;
}

QImage TScanImageBuilder::grayPicture(const Frame& frame, int rows) const
{
    const TScanFrame& layout = frame.layout;
    QImage picture(layout.pixelsPerLine, rows, QImage::Format_Grayscale8);
    if (picture.isNull())
        return picture;
    const auto* data = reinterpret_cast<const uchar*>(frame.data.constData());
    for (int y = 0; y < rows; ++y) {
        const uchar* source = data + std::int64_t(y) * layout.bytesPerLine;
        uchar* target = picture.scanLine(y);
        for (int x = 0; x < layout.pixelsPerLine; ++x)
            target[x] = sample8(source, x, layout.depth, 0);
    }
    return picture;
}

QImage TScanImageBuilder::rgbPicture(const Frame& frame, int rows) const
{
    const TScanFrame& layout = frame.layout;
    QImage picture(layout.pixelsPerLine, rows, QImage::Format_RGB888);
    if (picture.isNull())
        return picture;
    const auto* data = reinterpret_cast<const uchar*>(frame.data.constData());
    // Interleaved RGB has three samples per pixel, read one after another.
    const std::int64_t samples = std::int64_t(layout.pixelsPerLine) * 3;
    for (int y = 0; y < rows; ++y) {
        const uchar* source = data + std::int64_t(y) * layout.bytesPerLine;
        uchar* target = picture.scanLine(y);
        for (std::int64_t i = 0; i < samples; ++i)
            target[i] = sample8(source, i, layout.depth, 255);
    }
    return picture;
}

QImage TScanImageBuilder::planesPicture(int rows) const
{
    const int width = mFrames.first().layout.pixelsPerLine;
    QImage picture(width, rows, QImage::Format_RGB888);
    if (picture.isNull())
        return picture;
    for (const Frame& frame : mFrames) {
        const TScanFrame& layout = frame.layout;
        const int channel = layout.kind == TScanFrame::Kind::Red     ? 0
                            : layout.kind == TScanFrame::Kind::Green ? 1
                                                                     : 2;
        const auto* data = reinterpret_cast<const uchar*>(frame.data.constData());
        for (int y = 0; y < rows; ++y) {
            const uchar* source = data + std::int64_t(y) * layout.bytesPerLine;
            // Each plane writes its channel at a stride of 3 bytes in the RGB888 row.
            uchar* target = picture.scanLine(y) + channel;
            for (int x = 0; x < width; ++x)
                target[std::int64_t(x) * 3] = sample8(source, x, layout.depth, 255);
        }
    }
    return picture;
}
