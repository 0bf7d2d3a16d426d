#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

// Which decoder reads a picture, decided from the file's first bytes and never from what the
// file claims to be in any other way. Only kinds with no signature of their own (TGA, raw fax,
// JBIG, WBMP, ...) are recognised by their file name extension, and only when no signature
// matched. A file that matches nothing has no decoder: it is not handed to any library to guess.

enum class TPictureContainer {
    None,       // the bytes are the picture
    EpsPreview, // a DOS EPS file: its TIFF (or WMF) preview is shown, the PostScript is not drawn
    AniFrame,   // a Windows animated cursor: its first frame (an icon or cursor) is shown
};

struct TPictureKind {
    // Qt image format name to try first ("png", "jpeg", ...); empty when Qt has no reader.
    QByteArray qtFormat;
    // Coder name of the fallback decoder, passed to it explicitly; empty when there is none.
    QByteArray magickCoder;
    TPictureContainer container = TPictureContainer::None;
    // A multi-frame coder whose scene number picks something other than a frame (Photo CD
    // resolutions): read it without asking for the first frame.
    bool wholeFile = false;
    // Readable name of the kind for messages ("PCX", "JPEG 2000", ...).
    QString name;

    bool isKnown() const
    {
        return !qtFormat.isEmpty() || !magickCoder.isEmpty() ||
               container != TPictureContainer::None;
    }
};

// How many leading bytes pictureKindOf() looks at (the Photo CD signature sits at 2048).
inline constexpr qsizetype kPictureSignatureBytes = 4096;

// The decoder for a file whose first bytes are `head` (at most kPictureSignatureBytes are
// used; fewer is fine) and whose name ends in `suffix` (without the dot, any letter case; may be
// empty). An unknown kind when nothing matches. Pure function, any thread.
TPictureKind pictureKindOf(const QByteArray& head, const QString& suffix);

// Every coder name pictureKindOf() can return, for the security policy that allows exactly
// these to read.
QByteArrayList pictureDecoderCoders();

// Why a file that matched no decoder cannot be shown, for the few kinds worth naming (PostScript
// without a preview, PDF, SVG); empty for any other content.
QString unreadablePictureReason(const QByteArray& head);
