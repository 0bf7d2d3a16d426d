#pragma once

#include <QByteArray>

// Pictures kept inside files of another kind. Each function only slices the given bytes: every
// offset and length read from the file is checked against the data, so damaged or hostile input
// gives an empty result, never a read outside it.

struct TEpsPreview {
    QByteArray tiff; // the TIFF preview, empty when there is none
    QByteArray wmf;  // the metafile preview, empty when there is none
};

// The previews of a DOS EPS file (the binary header starting C5 D0 D3 C6 that bundles the
// PostScript with a TIFF or metafile preview). Both empty when `eps` is not such a file.
TEpsPreview epsPreview(const QByteArray& eps);

// The first frame (an icon or cursor file) of a Windows animated cursor (a RIFF "ACON" file);
// empty when there is none.
QByteArray aniFirstFrame(const QByteArray& ani);
