#pragma once

#include <QImage>
#include <QString>

// Why an image operation gave no picture.
enum class ImageError {
    None,
    EmptyPicture, // the picture is null or has no pixels
    BadSize,      // a requested width, height or rectangle is zero, negative or too large
    BadValue,     // a parameter is outside its range
    BadMask,      // the selection mask is not 8-bit single channel of the picture's size
    OutOfMemory,  // the new picture could not be allocated
    Failed,       // the image library refused the work
};

// What every image operation returns: the new picture, or the reason there is none (then
// `image` is null). The picture given to the operation is never changed.
struct ImageResult {
    QImage image;
    ImageError error = ImageError::None;

    bool ok() const { return error == ImageError::None; }
};

// A short English sentence describing `error`, for a message or a log line.
QString imageErrorText(ImageError error);
