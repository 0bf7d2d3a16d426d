/*
 * Cuts a picture down for live previews: fitted mode scales the whole picture into the box,
 * actual-size mode copies the centred part the box shows, widened to the box's diagonal when the
 * preview turns.
 */
#include "pictures/PreviewSource.h"

#include <QRect>

#include <algorithm>
#include <cmath>

QImage previewSource(const QImage& picture, QSize box, PreviewScale scale, bool turning)
{
    if (picture.isNull())
        return {};
    box = box.expandedTo(QSize(1, 1));
    if (scale == PreviewScale::Fitted) {
        if (picture.width() <= box.width() && picture.height() <= box.height())
            return picture;
        return picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    QSize part = box;
    if (turning) {
        // A 300 by 400 box gives a 500 by 500 square.
        const int diagonal = int(std::ceil(std::hypot(double(box.width()), double(box.height()))));
        part = QSize(diagonal, diagonal);
    }
    part = part.boundedTo(picture.size());
    // Integer halving centres the part; an odd leftover pixel goes right or below.
    const QRect middle((picture.width() - part.width()) / 2, (picture.height() - part.height()) / 2,
                       part.width(), part.height());
    // When the part covers the whole picture, it is returned without copying.
    if (middle.size() == picture.size())
        return picture;
    return picture.copy(middle);
}
