/*
 * Maps the QImage working formats to cv::Mat element types, and either builds Mat headers directly
 * over a QImage's pixel rows or makes deep copies between the two. readView and writeView share
 * memory with the image, and they depend on the image being in a format matTypeOf knows.
 * matFromImage and imageFromMat copy, swapping R and B for three-channel data so that Mats always
 * hold B, G, R.
 */
#include "pictures/ImageConversion.h"

#include <opencv2/imgproc.hpp>

namespace
{

int matTypeOf(QImage::Format format)
{
    switch (format) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
        return CV_8UC4;
    case QImage::Format_BGR888:
        return CV_8UC3;
    case QImage::Format_Grayscale8:
        return CV_8UC1;
    default:
        // Any other format gives -1, and viewOf then returns an empty Mat.
        return -1;
    }
}

cv::Mat viewOf(const QImage& image, uchar* pixels)
{
    const int type = matTypeOf(image.format());
    if (image.isNull() || type < 0) {
        return {};
    }
    // The stride is passed because QImage pads each row to a multiple of four bytes: a 5-pixel
    // BGR888 row holds 15 bytes but spans 16.
    return cv::Mat(image.height(), image.width(), type, pixels,
                   static_cast<std::size_t>(image.bytesPerLine()));
}

} // namespace

QImage::Format workingFormat(QImage::Format format)
{
    switch (format) {
    case QImage::Format_Invalid:
        return QImage::Format_Invalid;
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_BGR888:
    case QImage::Format_Grayscale8:
        return format;
    case QImage::Format_RGB888:
        return QImage::Format_BGR888;
    case QImage::Format_Grayscale16:
        return QImage::Format_Grayscale8;
    default:
        // Formats without alpha that have no case above, such as indexed or mono, go to RGB32.
        return QImage::toPixelFormat(format).alphaUsage() == QPixelFormat::UsesAlpha
                   ? QImage::Format_ARGB32
                   : QImage::Format_RGB32;
    }
}

QImage toWorkingFormat(const QImage& image)
{
    if (image.isNull()) {
        return {};
    }
    QImage::Format target = workingFormat(image.format());
    // workingFormat looks only at the format. An indexed picture whose colour table has
    // transparent entries reports an alpha channel, so it needs ARGB32.
    if (target == QImage::Format_RGB32 && image.hasAlphaChannel()) {
        target = QImage::Format_ARGB32;
    }
    // Returning `image` itself shares its pixels through QImage's implicit sharing.
    return target == image.format() ? image : image.convertToFormat(target);
}

cv::Mat readView(const QImage& image)
{
    // cv::Mat has no read-only header; the contract above keeps callers from writing.
    return viewOf(image, const_cast<uchar*>(image.constBits()));
}

cv::Mat writeView(QImage& image)
{
    if (image.isNull()) {
        return {};
    }
    // bits() detaches a shared image before the header is made.
    return viewOf(image, image.bits());
}

cv::Mat matFromImage(const QImage& image)
{
    if (image.isNull()) {
        return {};
    }
    // RGB888 is swapped straight into a new B, G, R Mat: one copy, instead of a conversion to
    // BGR888 followed by a clone.
    if (image.format() == QImage::Format_RGB888) {
        cv::Mat bgr;
        const cv::Mat rgb(image.height(), image.width(), CV_8UC3,
                          const_cast<uchar*>(image.constBits()),
                          static_cast<std::size_t>(image.bytesPerLine()));
        cv::cvtColor(rgb, bgr, cv::COLOR_RGB2BGR);
        return bgr;
    }
    const QImage working = toWorkingFormat(image);
    if (working.isNull()) {
        return {};
    }
    // clone makes the Mat own its pixels, so it outlives `working`.
    return readView(working).clone();
}

QImage imageFromMat(const cv::Mat& mat)
{
    if (mat.empty() || mat.dims != 2 || mat.depth() != CV_8U) {
        return {};
    }
    QImage::Format format = QImage::Format_Invalid;
    switch (mat.channels()) {
    case 1:
        format = QImage::Format_Grayscale8;
        break;
    case 3:
        format = QImage::Format_RGB888;
        break;
    case 4:
        format = QImage::Format_ARGB32;
        break;
    default:
        return {};
    }
    QImage image(mat.cols, mat.rows, format);
    if (image.isNull()) {
        return {};
    }
    // A header over the new image, with its padded stride, lets cvtColor or copyTo write straight
    // into it from a Mat of any stride.
    cv::Mat target(image.height(), image.width(), mat.type(), image.bits(),
                   static_cast<std::size_t>(image.bytesPerLine()));
    if (mat.channels() == 3) {
        cv::cvtColor(mat, target, cv::COLOR_BGR2RGB);
    } else {
        mat.copyTo(target);
    }
    return image;
}
