#pragma once

#include "pictures/DecodeBudget.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <atomic>
#include <chrono>
#include <memory>

// The one place where pictures pass to and from the picture library (Magick++). The library
// only ever gets bytes and a coder name chosen by us, never a file name, so neither a name nor
// the content can pick another coder; every exception it throws is caught here and becomes an
// error text. It runs under the policy of MagickPolicy.h and refuses to work when that policy
// is not in force.
//
// Thread contract: callable from any thread, also from several at once (see MagickPolicy.h).
// The library starts on first use; main() should start it first (installMagickPolicy()).

struct TMagickDecodeOptions {
    // Read only the first frame of a multi-frame file (off for kinds whose scene number picks
    // something else, such as Photo CD resolutions).
    bool firstFrameOnly = true;
    // A decoded picture with more pixels is scaled down to fit.
    qint64 maxPixels = 0;
    // The decoder is asked to stop once this much time has passed. The coders check it as they
    // report their progress (row by row for most of them); a coder that reports no progress
    // cannot be stopped.
    std::chrono::milliseconds timeLimit{30000};
    // The pixels the decode may hold (DecodeBudget.h): the size the file declares is checked
    // before its pixels are decoded.
    qint64 maxDecodeBytes = kDecodeBudgetBytes;
    // When set and it becomes true, the decoder stops at its next progress report.
    std::shared_ptr<const std::atomic_bool> cancel;
};

// Decodes `bytes` with the coder named `coder` (which must be one the policy lets read) into an
// upright sRGB picture (Format_RGB32, or Format_ARGB32 when it has transparency). A null image
// and `error` set when it cannot.
QImage magickDecode(const QByteArray& bytes, const QByteArray& coder,
                    const TMagickDecodeOptions& options, QString* error);

// Encodes `image` with the coder named `coder` (which must be one the policy lets write). Empty
// and `error` set on failure.
QByteArray magickEncode(const QImage& image, const QByteArray& coder, QString* error);
