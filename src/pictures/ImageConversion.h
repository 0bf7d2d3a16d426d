#pragma once

#include <QImage>

#include <opencv2/core/mat.hpp>

// The one place where pictures cross between QImage and cv::Mat.
//
// Four QImage formats share their memory layout with a cv::Mat (rows keep the QImage's stride):
//   Format_RGB32, Format_ARGB32   <-> CV_8UC4, bytes B, G, R, A (a 32-bit 0xAARRGGBB word in
//                                     little-endian memory)
//   Format_BGR888                 <-> CV_8UC3, bytes B, G, R
//   Format_Grayscale8             <-> CV_8UC1
// These are the "working formats" the image operations compute in. Format_RGB888 keeps its bytes
// as R, G, B and is always copied into B, G, R order. Format_RGB32 promises an alpha byte of 0xFF;
// code writing through a view of such a picture keeps it so.

// The working format pictures of `format` are processed in: the format itself when it is one of
// the four above, BGR888 for RGB888, Grayscale8 for Grayscale16, ARGB32 for any other format with
// an alpha channel (premultiplied ones included) and RGB32 for the rest (indexed, mono, 16-bit,
// ...). Invalid gives Invalid.
QImage::Format workingFormat(QImage::Format format);

// `image` in its working format: a shallow (shared) copy when it already is, a converted copy
// otherwise. An indexed or mono picture whose colour table has transparency becomes ARGB32. A null
// image gives a null image.
QImage toWorkingFormat(const QImage& image);

// A cv::Mat header over the pixels of `image`, in place, with the image's row stride. `image`
// must be in a working format and not null; otherwise the Mat is empty. The header stays valid as
// long as `image` lives and is neither changed nor assigned. `readView` must only be read through:
// it does not detach a shared image. `writeView` detaches `image` first, so writing through it
// never changes another QImage that shared the pixels.
cv::Mat readView(const QImage& image);
cv::Mat writeView(QImage& image);

// Deep copies. `matFromImage` accepts any format and gives CV_8UC1 for grey pictures, CV_8UC3
// (B, G, R) for BGR888 and RGB888, and CV_8UC4 (B, G, R, A) for everything else; an empty Mat for
// a null image. `imageFromMat` accepts CV_8UC1 (Grayscale8), CV_8UC3 taken as B, G, R (RGB888)
// and CV_8UC4 taken as B, G, R, A (ARGB32), of any stride; anything else, or an allocation
// failure, gives a null image.
cv::Mat matFromImage(const QImage& image);
QImage imageFromMat(const cv::Mat& mat);
