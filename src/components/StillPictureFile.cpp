/*
 * Maps a file name's extension to a Qt image writer format and saves a picture by encoding it into
 * memory and handing the bytes to writeDataFile().
 */
#include "components/StillPictureFile.h"

#include "base/DataFileWriter.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>

QByteArray stillPictureFormatOf(const QString& path)
{
    // Only the text after the last dot counts, lowercased: "Frame.JPG" gives "jpg", "a.tar.png"
    // gives "png".
    const QByteArray extension = QFileInfo(path).suffix().toLower().toLatin1();
    if (extension.isEmpty() || !QImageWriter::supportedImageFormats().contains(extension))
        return {};
    return extension;
}

QString writeStillPicture(const QImage& frame, const QString& path, int quality)
{
    const QByteArray format = stillPictureFormatOf(path);
    // The format is checked before the picture, so a bad name is reported even when the frame is
    // null.
    if (format.isEmpty())
        return QStringLiteral("No picture format is known for the extension of %1").arg(path);
    if (frame.isNull())
        return QStringLiteral("There is no picture to save in %1").arg(path);

    // The whole file is encoded in memory first, so a failure leaves nothing half written.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    if (!writer.write(frame))
        return QStringLiteral("The picture cannot be encoded for %1: %2")
            .arg(path, writer.errorString());
    QString error;
    // writeDataFile() may fail without giving a reason; a general one naming the path is returned
    // then.
    if (!writeDataFile(path, bytes, &error))
        return error.isEmpty() ? QStringLiteral("The picture cannot be written to %1").arg(path)
                               : error;
    return {};
}
