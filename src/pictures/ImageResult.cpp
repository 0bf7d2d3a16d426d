/*
 * Turns each ImageError into a fixed English sentence for a message or a log line; each listed
 * error has its own text.
 */
#include "pictures/ImageResult.h"

QString imageErrorText(ImageError error)
{
    switch (error) {
    case ImageError::None:
        return QStringLiteral("No error.");
    case ImageError::EmptyPicture:
        return QStringLiteral("There is no picture to work on.");
    case ImageError::BadSize:
        return QStringLiteral("The size asked for is not possible.");
    case ImageError::BadValue:
        return QStringLiteral("A value is out of its range.");
    case ImageError::BadMask:
        return QStringLiteral("The selection does not match the picture.");
    case ImageError::OutOfMemory:
        return QStringLiteral("There is not enough memory for the new picture.");
    case ImageError::Failed:
        return QStringLiteral("The picture could not be processed.");
    }
    // Reached only for a value outside the listed enumerators, such as an integer cast to
    // ImageError.
    return QStringLiteral("Unknown error.");
}
