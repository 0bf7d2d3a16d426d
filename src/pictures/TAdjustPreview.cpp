/*
 * Paints the adjustment preview and reports resizes and double-clicks. Each paint fills the whole
 * widget with a vertical gradient from kGradientTop to kGradientBottom, then draws the picture, if
 * there is one, centred on it. setPicture() and setFitted() only store their value and ask for a
 * repaint. The box size and the signals let the prompt work out and change what is shown.
 */
#include "pictures/TAdjustPreview.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

TAdjustPreview::TAdjustPreview(QWidget* parent) : QWidget(parent)
{
    // Opaque painting is right here because paintEvent() covers every pixel with the gradient
    // before drawing anything else.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TAdjustPreview::setPicture(const QImage& picture)
{
    mPicture = picture;
    update();
}

void TAdjustPreview::setFitted(bool fitted)
{
    mFitted = fitted;
    update();
}

QSize TAdjustPreview::boxPixels() const
{
    const double ratio = devicePixelRatioF();
    // Logical size times the device pixel ratio, rounded; for example 300 x 200 at a ratio of 1.5
    // gives 450 x 300.
    return QSize(int(std::lround(width() * ratio)), int(std::lround(height() * ratio)));
}

void TAdjustPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, kGradientTop);
    gradient.setColorAt(1, kGradientBottom);
    painter.fillRect(rect(), gradient);
    if (mPicture.isNull())
        return;
    QSizeF size = mPicture.size();
    if (mFitted)
        size.scale(QSizeF(this->size()), Qt::KeepAspectRatio);
    else
        size /= devicePixelRatioF();
    // A picture larger than the box gets a negative offset, so it is cut by the same amount on
    // both sides.
    const QRectF target(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2),
                        size);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, mPicture);
}

void TAdjustPreview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    emit boxResized();
}

void TAdjustPreview::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}
