#pragma once

#include "pictures/DecodeBudget.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>
#include <chrono>
#include <memory>

// Reading pictures from files and from bytes in memory (a download). Untrusted input is the
// normal case: the decoder is chosen by our own signature table from the file's first bytes
// (PictureSignatures.h), Qt's readers are tried first and the picture library (MagickCodec.h,
// under the policy of MagickPolicy.h) only for kinds Qt cannot read. Nothing in a file can make
// the reader open another file, fetch an address or start a program; a file that cannot be read
// gives a null picture and an error text, never a crash.
//
// Thread contract: readPicture() and readPictureData() are one-shot jobs meant for a worker
// thread (they take everything by value and touch no widget); they may run in several threads at
// once. preparePictureReading() belongs in main() before any thread starts.

struct TPictureReadResult {
    QImage image;      // upright by its EXIF orientation; null when the picture could not be read
    QString error;     // why it could not be read; empty on success
    QString note;      // something worth knowing about a picture that was read (an EPS preview)
    QString decodedBy; // which decoder read it ("Qt tga", "picture library PCX", ...)
    QString format;    // the file's picture format by its content ("JPEG", "PCX", "EPS", ...)
    QSize sourceSize;  // the picture's own size, upright, when the decoder told it

    bool ok() const { return !image.isNull(); }
};

struct TPictureReadLimits {
    // Pictures with more pixels are decoded scaled down when the decoder can do that on the fly
    // (JPEG), scaled down after decoding by the picture library, and refused otherwise. 256 Mi
    // pixels: every picture of 250 megapixels opens.
    qint64 maxPixels = qint64(256) * 1024 * 1024;
    // The memory one decode may fill with pixels (DecodeBudget.h), checked against the size the
    // file declares before decoding starts.
    qint64 maxDecodeBytes = kDecodeBudgetBytes;
    // Files larger than this are not read by the decoders that need the whole file in memory.
    qint64 maxFileBytes = qint64(1) << 30;
    std::chrono::milliseconds timeLimit{30000};
    // When above 0, the picture comes back scaled down to fit a square of this side (never
    // scaled up), as thumbnails want it: JPEG decodes at reduced size (the DCT scaling of
    // libjpeg, through QImageReader::setScaledSize), other kinds are scaled after decoding.
    int fitSide = 0;
    // When set and it becomes true, the picture library stops at its next progress report; Qt's
    // decoders, bounded by the budget, run to their end. Either way the read then fails.
    std::shared_ptr<const std::atomic_bool> cancel;
};

// Sets Qt's image allocation limit from the decode budget, and
// starts the picture library under our policy. Safe to call more than once; readPicture() calls
// it too, but main() should call it before starting any other thread.
void preparePictureReading();

// Reads the picture file at `path`.
TPictureReadResult readPicture(const QString& path, const TPictureReadLimits& limits = {});

// Reads a picture from `bytes`; `fileName` (a name or a web address's last part) only serves to
// recognise the few kinds that have no signature (TGA, ...).
TPictureReadResult readPictureData(const QByteArray& bytes, const QString& fileName,
                                   const TPictureReadLimits& limits = {});
